//---------------------------------------------------------------------------
// The main window: a browser pane, a text box holding HTML, and a button that loads the one
// into the other.
#ifndef Unit1H
#define Unit1H
//---------------------------------------------------------------------------
#include <vcl.h>
#include <Buttons.hpp>
#include <OleCtrls.hpp>
#include <SHDocVw.hpp>
//---------------------------------------------------------------------------
class TForm1 : public TForm
{
__published:
    TWebBrowser* WebBrowser1;
    TBitBtn* BitBtn1;
    TMemo* Memo1;
    void __fastcall BitBtn1Click(TObject* Sender);

public:
    __fastcall TForm1(TComponent* Owner);
    static const TPublishedTable& Published();
};
//---------------------------------------------------------------------------
extern PACKAGE TForm1* Form1;

void NavigateBrowser(TWebBrowser* WebBrowser, const AnsiString& URL);
void LoadHtmlIntoBrowser(TWebBrowser* WebBrowser, const AnsiString& HTMLCode);
//---------------------------------------------------------------------------
#endif
