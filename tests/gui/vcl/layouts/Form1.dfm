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
      4C000000020F0000A8230000000102030405060708090A0B0C0D0E0F1011121314151617
      18191A1B1C1D1E1F202122232425262728292A2B2C2D2E2F303132333435363738393A3B
      3C3D3E3F404142434445464748494A4B4C4D4E4F505152535455565758595A5B5C5D5E5F
      606162636465666768696A6B6C6D6E6F707172737475767778797A7B7C7D7E7F80818283
      8485868788898A8B8C8D8E8F}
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
      #9'TO = window.setTimeout( '
      'value="OFF" checked onClick="'
      utf8 '   "> '#20851
      wide ''
      '</html>')
    TabOrder = 2
  end
end
