object A: TForm
  Left = 'unterminated
end
