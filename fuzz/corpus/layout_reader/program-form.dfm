object Form1: TForm1
  Left = 192
  Top = 107
  Width = 544
  Height = 375
  Caption = 'Form1'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object WebBrowser1: TWebBrowser
    Left = 0
    Top = 0
    Width = 300
    Height = 345
    TabOrder = 0
    ControlData = {
      4C000000021F0000A82300000000000000000000000000000000000000000000
      000000004C000000000000000000000001000000E0D057007335CF11AE690800
      2B2E126208000000000000004C0000000114020000000000C000000000000046
      8000000000000000000000000000000000000000000000000000000000000000
      00000000000000000100000000000000000000000000000000000000}
  end
  object BitBtn1: TBitBtn
    Left = 376
    Top = 240
    Width = 105
    Height = 41
    Caption = 'BitBtn1'
    TabOrder = 1
    OnClick = BitBtn1Click
  end
  object Memo1: TMemo
    Left = 312
    Top = 0
    Width = 209
    Height = 177
    Lines.Strings = (
      '<html>'
      '<body  >'
      '<script language="JavaScript"><!--'
      'var enabled = 0;    '
      'function TOfunc() {       '
      #9'TO = window.setTimeout( '
      '"TOfunc()", 1000 );       '
      #9'var today = new Date();       '
      #9'document.clock.disp.value = '
      'today.toLocaleString();}'
      '--></script>'
      '<form name="clock">'
      '<input type="text" name="disp" value="" '
      'size=20 onFocus="this.blur()">'
      '<br>'
      '<input type="radio" name="rad" '
      'value="OFF" checked onClick="'
      '  if( enabled==1 ) '
      '    {document.clock.disp.value='''';'
      '     clearTimeout( TO ); '
      '     enabled = 0;}'
      utf8 '   "> '#20851
      '<input type="radio" name="rad" '
      'value="on"  onClick="'
      '     if( enabled == 0 ) {'
      '        TO = setTimeout( ''TOfunc()'', 1000 '
      ');'
      utf8 '        enabled = 1;     }" > '#24320
      '</form>'
      wide ''
      '</body>'
      '</html>')
    TabOrder = 2
  end
end
