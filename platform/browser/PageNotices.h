// What the pane says about what happens to a page beyond its own messages: a window it was
// refused, a dialog that went with its page, a web process that ended under it. Lines for
// standard error begin with the program's name, as the page messages do; the notice is what
// the pane shows in place of a page whose process is gone.
//
//   htmlmemo: a window the page opened without a click or a key was refused (about:blank)
//   htmlmemo: the page's alert "Hello" was closed unanswered: its page is gone
//   htmlmemo: the page's process ended: it used more memory than allowed (8192 MB)
//   htmlmemo: the page's process stopped answering; a new one loads the next page
#pragma once

#include "browser/WebProcessRecovery.h"

#include <string>
#include <string_view>

namespace Platform {

// The dialogs a page's script can open, and the title the pane gives them.
enum class ScriptDialogKind { Alert, Confirm, Prompt, BeforeUnload };
inline constexpr const char* ScriptDialogTitle = "The page says";

// A page's own window, refused since no click or key of the user's opened it.
std::string RefusedWindowLine(std::string_view program, std::string_view address);
// A page's own window, opened.
std::string OpenedWindowLine(std::string_view program, std::string_view address);
// A page's own window, closed with the page that opened it.
std::string ClosedWindowLine(std::string_view program, std::string_view title);

// A script dialog that nobody answered, closed because its page went; what the page hears is
// what Cancel gives (false, or no text).
std::string DismissedDialogLine(std::string_view program, ScriptDialogKind kind,
                                std::string_view message);
// The question before a page is left, answered "leave" at once: the user's own click on the
// button asked for the next page, and the program never waits on a page's dialog for it.
std::string LeftWithoutAskingLine(std::string_view program);

// A web process that ended under a page (the engine's own ends, which it follows with a load,
// say nothing); `memoryLimitMegabytes` is the limit it was held to.
std::string ProcessEndLine(std::string_view program, ProcessEnd end, unsigned memoryLimitMegabytes);
// A web process that stopped answering while the user's next page waited for it, replaced.
std::string StuckProcessLine(std::string_view program);
// What the pane shows in place of a page whose process ended, as a document of its own.
std::string ProcessEndNotice(ProcessEnd end);

} // namespace Platform
