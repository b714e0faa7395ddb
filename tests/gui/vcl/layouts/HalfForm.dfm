object HalfForm: THalfForm
  Caption = 'Half'
  object WebBrowser1: TWebBrowser
    Width = 200
    Height = 100
  end
  object BitBtn1: TBitBtn
    OnClick = NoSuchHandler
  end
end
