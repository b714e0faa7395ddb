object Form1: TBrokenForm
  Left = 192
  Top = 107
  Width 5
end
