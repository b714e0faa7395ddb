// The texts of the pane's notices about a page.
#include "browser/PageNotices.h"

#include "browser/PageMessageLine.h"

namespace Platform {

namespace {

std::string Begin(std::string_view program) {
    return std::string(program) + ": ";
}

std::string_view DialogName(ScriptDialogKind kind) {
    switch (kind) {
    case ScriptDialogKind::Alert:
        return "alert";
    case ScriptDialogKind::Confirm:
        return "confirm dialog";
    case ScriptDialogKind::Prompt:
        return "prompt";
    case ScriptDialogKind::BeforeUnload:
        return "question before leaving";
    }
    return "dialog";
}

// Why the process ended, as the line and the notice both say it.
std::string_view Reason(ProcessEnd end) {
    return end == ProcessEnd::ExceededMemoryLimit ? "it used more memory than allowed"
                                                  : "it crashed";
}

} // namespace

std::string RefusedWindowLine(std::string_view program, std::string_view address) {
    return Begin(program) + "a window the page opened without a click or a key was refused (" +
           PageTextForLine(address) + ")";
}

std::string OpenedWindowLine(std::string_view program, std::string_view address) {
    return Begin(program) + "the page opened a window (" + PageTextForLine(address) + ")";
}

std::string ClosedWindowLine(std::string_view program, std::string_view title) {
    return Begin(program) + "the page's window \"" + PageTextForLine(title) +
           "\" was closed with its page";
}

std::string DismissedDialogLine(std::string_view program, ScriptDialogKind kind,
                                std::string_view message) {
    return Begin(program) + "the page's " + std::string(DialogName(kind)) + " \"" +
           PageTextForLine(message) + "\" was closed unanswered: its page is gone";
}

std::string LeftWithoutAskingLine(std::string_view program) {
    return Begin(program) +
           "the page asked before it was left; it was left, for the page the button loads";
}

std::string ProcessEndLine(std::string_view program, ProcessEnd end,
                           unsigned memoryLimitMegabytes) {
    std::string line = Begin(program) + "the page's process ended: " + std::string(Reason(end));
    if (end == ProcessEnd::ExceededMemoryLimit) {
        line += " (" + std::to_string(memoryLimitMegabytes) + " MB)";
    }
    return line;
}

std::string StuckProcessLine(std::string_view program) {
    return Begin(program) + "the page's process stopped answering; a new one loads the next page";
}

std::string ProcessEndNotice(ProcessEnd end) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>The page's process "
           "ended</title></head><body style=\"font: 14px sans-serif; margin: 1em\"><p>The "
           "page's process ended: " +
           std::string(Reason(end)) +
           ".</p><p>Click the button to load the text again.</p></body></html>";
}

} // namespace Platform
