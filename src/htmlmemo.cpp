//---------------------------------------------------------------------------
// The program's entry: create the main window and run until it is closed.
#include <vcl.h>
#include "Unit1.h"
//---------------------------------------------------------------------------
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    Application->Initialize();
    Application->CreateForm(__classid(TForm1), &Form1);
    Application->Run();
    return 0;
}
//---------------------------------------------------------------------------
