// What the stand-in browser control tells the tests: a log of the calls it received and the
// bytes of the last document load, in files named by environment variables.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <string>

namespace Standin {

// Appends one line to the file named by HTMLMEMO_STANDIN_LOG, if that is set.
void LogLine(const std::string& line);

// Replaces the content of the file named by HTMLMEMO_STANDIN_OUTPUT, if that is set, with
// these bytes. Answers whether the file was written (true too when no file is named).
bool WriteOutput(const std::string& bytes);

// Counts a document load and answers whether it is one of the first N, N being the number in
// HTMLMEMO_STANDIN_FAIL_LOADS: those are to fail.
bool NextLoadFails();

// The number an environment variable holds, such as HTMLMEMO_STANDIN_KEEP_TABS; 0 when it is
// not set.
long NumberSetting(const wchar_t* name);

// UTF-8 of a wide string, for the log.
std::string Utf8(const wchar_t* text, int length);

// Reads a stream from its current position to its end.
HRESULT ReadAll(IStream* stream, std::string& bytes);

// Counts live objects and server locks, for DllCanUnloadNow.
void ModuleAddRef();
void ModuleRelease();
bool ModuleInUse();

// The DLL's own module handle, for its window class and its registration.
HINSTANCE ModuleInstance();

} // namespace Standin
