//---------------------------------------------------------------------------
// The main window's click, the two browser routines it uses, and the unit's OLE start-up
// and shutdown.
#include "Unit1.h"

#include <cstring>
//---------------------------------------------------------------------------
TForm1* Form1;
//---------------------------------------------------------------------------
__fastcall TForm1::TForm1(TComponent* Owner) : TForm(Owner) {}
//---------------------------------------------------------------------------
const TPublishedTable& TForm1::Published()
{
    static const TPublishedTable table = TPublishedTable()
        .Field("WebBrowser1", &TForm1::WebBrowser1)
        .Field("BitBtn1", &TForm1::BitBtn1)
        .Field("Memo1", &TForm1::Memo1)
        .Method("BitBtn1Click", &TForm1::BitBtn1Click);
    return table;
}
//---------------------------------------------------------------------------
void __fastcall TForm1::BitBtn1Click(TObject* /*Sender*/)
{
    NavigateBrowser(WebBrowser1, "about:blank");
    // The navigation is not waited for: the text goes into whatever document the pane
    // holds right now.
    AnsiString HTMLCode;
    const int Length = Memo1->GetTextLen();
    HTMLCode.SetLength(Length);
    if (Length != 0)
        Memo1->GetTextBuf(HTMLCode.c_str(), Length + 1);
    LoadHtmlIntoBrowser(WebBrowser1, HTMLCode);
}
//---------------------------------------------------------------------------
void NavigateBrowser(TWebBrowser* WebBrowser, const AnsiString& URL)
{
    WebBrowser->Navigate(WideString(URL));
}
//---------------------------------------------------------------------------
void LoadHtmlIntoBrowser(TWebBrowser* WebBrowser, const AnsiString& HTMLCode)
{
    _di_IDispatch Document = WebBrowser->Document;
    if (!Document)
        return;

    const int Length = HTMLCode.Length();
    HGLOBAL Block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, Length + 1);
    if (!Block)
        RaiseLastOSError();
    // A fixed block's handle is its address; the block's last byte stays zero.
    std::memcpy(Block, HTMLCode.c_str(), Length);

    _di_IStream Stream;
    const HRESULT Created = CreateStreamOnHGlobal(Block, TRUE, &Stream);
    if (FAILED(Created)) {
        // No stream owns the block, so it is still ours to free.
        GlobalFree(Block);
        OleCheck(Created);
    }

    _di_IPersistStreamInit PersistStreamInit;
    OleCheck(Document->QueryInterface(IID_IPersistStreamInit,
                                      reinterpret_cast<void**>(&PersistStreamInit)));
    OleCheck(PersistStreamInit->InitNew());
    OleCheck(PersistStreamInit->Load(Stream));
    // PersistStreamInit, Stream and Document are released here, in that order.
}
//---------------------------------------------------------------------------
// The unit joins the program's thread to OLE before any window exists and leaves it after
// the last window and control are gone.
static void Unit1Initialization()
{
    OleInitialize(nullptr);
}

static void Unit1Finalization()
{
    try {
        OleUninitialize();
    }
    catch (...) {
        // Nothing is left to report to at this point of shutdown.
    }
}

static UnitSections Unit1Sections("Unit1", Unit1Initialization, Unit1Finalization);
//---------------------------------------------------------------------------
