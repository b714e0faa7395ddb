// The message loop and its error report, form creation, the title and the icon.
#include "vcl/components/Application.h"
#include "kernel/CodePages.h"
#include "rtl/ErrorReports.h"
#include "rtl/ExitProcs.h"
#include "rtl/ProgramName.h"
#include "vcl/rules/ApplicationTitle.h"
#include "vcl/components/Dialogs.h"
#include "vcl/startup/CallbackGuard.h"
#include "vcl/startup/LifeEvents.h"
#include "vcl/startup/StartupInfo.h"
#include "vcl/components/Toolkit.h"

#include <cstring>

TApplication* Application = nullptr;

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
    SetTitle(AnsiString(Platform::ApplicationTitleInAnsi(
        Platform::ApplicationTitleFromFileName(Platform::ExecutableFileName()))));
    Platform::LoadApplicationIcon("MAINICON");
    Platform::SetFormHost(this);
}

TApplication::~TApplication() {
    DestroyComponents();
    Platform::SetFormHost(nullptr);
    Platform::ReleaseApplicationWindow();
}

void TApplication::SetTitle(const AnsiString& title) {
    title_ = title;
    Platform::SetProgramDisplayName(title);
}

void TApplication::CreateForm(TComponentClass InstanceClass, void* Reference) {
    // Layouts may name form classes too, once a form of the class has been made.
    RegisterClass(InstanceClass);
    TComponent* instance = nullptr;
    try {
        instance = InstanceClass->Create(this);
        void* typed = InstanceClass->Cast(instance);
        std::memcpy(Reference, &typed, sizeof typed);
        if (auto* form = dynamic_cast<TCustomForm*>(instance)) {
            Platform::ReadFormLayout(*form, *InstanceClass);
            if (mainForm_ == nullptr) {
                mainForm_ = dynamic_cast<TForm*>(form);
            }
            form->DoCreate();
            if (form->GetVisible()) {
                form->Show();
            }
        }
    } catch (...) {
        void* none = nullptr;
        std::memcpy(Reference, &none, sizeof none);
        if (instance != nullptr) {
            if (mainForm_ == instance) {
                mainForm_ = nullptr;
            }
            // Destroyed now, not at shutdown: a half-made form must not linger.
            std::unique_ptr<TComponent> partial(instance);
        }
        throw;
    }
}

void TApplication::Run() {
    if (!teardownRegistered_) {
        teardownRegistered_ = true;
        Platform::AddExitProc([this] { DestroyComponents(); });
    }
    if (mainForm_ == nullptr) {
        return;
    }
    // A request to end that came during start-up closes the main form before it shows.
    if (Platform::ProgramLifeEvent(Platform::LifeEvent::LoopStarting).closeMainForm) {
        return;
    }
    // A failure to show the main form ends start-up; it is not the loop's to report.
    mainForm_->ShowWithState(Platform::StartupShowCommand());
    while (!terminated_) {
        try {
            HandleMessage();
        } catch (...) {
            HandleException(this);
        }
    }
}

void TApplication::HandleMessage() {
    // One that is already waiting goes first, rather than after a wait for a new message.
    RaisePending();
    if (Platform::HandleToolkitMessage(true)) {
        terminated_ = true;
    }
    RaisePending();
}

void TApplication::ProcessMessages() {
    // The quit message ends the run once the handling of the messages waiting returns.
    while (Platform::ToolkitMessagePending()) {
        if (Platform::HandleToolkitMessage(false)) {
            terminated_ = true;
        }
    }
    RaisePending();
}

void TApplication::RaisePending() {
    if (std::exception_ptr pending = Platform::TakePendingException()) {
        std::rethrow_exception(pending);
    }
}

void TApplication::Terminate() {
    // The loop ends when it takes the quit message, as it would one posted from elsewhere.
    Platform::PostQuit();
}

void TApplication::HandleException(TObject*) {
    if (!std::current_exception()) {
        return;
    }
    try {
        throw;
    } catch (Exception& e) {
        ShowException(&e);
    } catch (const std::exception& e) {
        Exception wrapped(e.what());
        ShowException(&wrapped);
    } catch (...) {
        Exception wrapped("Unknown exception");
        ShowException(&wrapped);
    }
}

void TApplication::ShowException(Exception* E) {
    // Once the program is asked to end, nobody is left to answer a box.
    if (Platform::ProgramLifeEvent(Platform::LifeEvent::MessageBoxOpening).skipMessageBox) {
        return;
    }
    const HWND owner = mainForm_ != nullptr ? mainForm_->GetControlWindow()->Handle() : nullptr;
    Platform::ShowMessageBox(owner, title_, MessageLoopReportText(E->Message),
                             MB_OK | MB_ICONERROR);
}

bool TApplication::IsMainForm(const TCustomForm* form) const {
    return form != nullptr && static_cast<const TCustomForm*>(mainForm_) == form;
}

void TApplication::FormDestroyed(TCustomForm* form) {
    if (mainForm_ != nullptr && static_cast<TCustomForm*>(mainForm_) == form) {
        mainForm_ = nullptr;
    }
}
