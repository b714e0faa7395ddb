// The application object: it owns the forms, runs the message loop, and reports the
// exceptions that reach the loop.
#pragma once

#include "vcl/components/Component.h"
#include "vcl/components/Forms.h"
#include "vcl/components/MetaClass.h"

class TApplication : public TComponent, private Platform::FormHost {
public:
    explicit __fastcall TApplication(TComponent* AOwner);
    ~TApplication() override;

    void __fastcall Initialize() {}
    // Makes a form of the class, owned by the application, and reads its stored layout. The
    // form is stored in *Reference (a pointer to the class's own pointer type) before its
    // layout is read; if anything fails, the form is destroyed at once, *Reference becomes
    // null and the exception goes on. The first form made becomes the main form.
    void __fastcall CreateForm(TComponentClass InstanceClass, void* Reference);
    // Shows the main form as start-up asked, then handles messages until Terminate.
    // Exceptions that reach the loop are reported and the loop goes on.
    void __fastcall Run();
    // Handles one message, waiting for one if there is none; then raises an exception that a
    // toolkit callback left pending (CallbackGuard.h).
    void __fastcall HandleMessage();
    // Handles the messages waiting, without waiting for more; then raises a pending exception.
    void __fastcall ProcessMessages();
    // Posts the quit message; the loop ends once it takes it.
    void __fastcall Terminate();
    // Whether the loop has taken the quit message.
    bool GetTerminated() const { return terminated_; }

    // Reports the exception being handled (call it inside a catch block).
    void __fastcall HandleException(TObject* Sender);
    // The message-loop error report: a modal error box over the main form, titled with the
    // application's title.
    void __fastcall ShowException(Exception* E);

    TForm* GetMainForm() const { return mainForm_; }
    // From the executable's file name; see Platform::ApplicationTitleFromFileName.
    const AnsiString& GetTitle() const { return title_; }
    void SetTitle(const AnsiString& title);

private:
    bool IsMainForm(const TCustomForm* form) const override;
    void FormDestroyed(TCustomForm* form) override;
    void MainFormClosed() override { Terminate(); }
    void RaisePending();

    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool teardownRegistered_ = false;
    AnsiString title_;
};

// The program's one application object, which start-up makes before the program's own code
// runs.
extern TApplication* Application;
