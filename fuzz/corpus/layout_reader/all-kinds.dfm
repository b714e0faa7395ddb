object A: TForm
  Caption = 'It''s '#9'here' + 'x'
  Font.Style = [fsBold, fsItalic]
  Data = {00 ff 7E}
  object B: TMemo
    Lines.Strings = (
      utf8 'a'#20851
      wide ''
      'b')
  end
end
