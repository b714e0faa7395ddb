#include "Recording.h"

#include <cstdlib>
#include <vector>

namespace Standin {

namespace {

LONG liveCount = 0;
LONG loadCount = 0;

// An environment variable's value; empty when it is not set.
std::wstring Environment(const wchar_t* name) {
    // The first call returns the size with the closing zero, the second the length without it: a
    // value of "1" gives 2, then 1. A length not below the size means the value grew in between,
    // and counts as unset.
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::vector<wchar_t> value(size);
    const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
    if (length == 0 || length >= size) {
        return {};
    }
    return std::wstring(value.data(), length);
}

} // namespace

std::string Utf8(const wchar_t* text, int length) {
    if (text == nullptr || length <= 0) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return {};
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

void LogLine(const std::string& line) {
    const std::wstring path = Environment(L"HTMLMEMO_STANDIN_LOG");
    if (path.empty()) {
        return;
    }
    // Opened and closed for each line, so a test can read the log between calls.
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

bool WriteOutput(const std::string& bytes) {
    const std::wstring path = Environment(L"HTMLMEMO_STANDIN_OUTPUT");
    if (path.empty()) {
        return true;
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    // Empty bytes skip the write, since CREATE_ALWAYS has already emptied the file.
    const bool complete =
        bytes.empty() ||
        (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size());
    return CloseHandle(file) && complete;
}

long NumberSetting(const wchar_t* name) {
    const std::wstring value = Environment(name);
    return value.empty() ? 0 : std::wcstol(value.c_str(), nullptr, 10);
}

bool NextLoadFails() {
    // Each call uses up a number, so ask once per load: with a setting of 1, the first call gets 1
    // and fails, the second gets 2 and does not.
    const LONG number = InterlockedIncrement(&loadCount);
    return number <= NumberSetting(L"HTMLMEMO_STANDIN_FAIL_LOADS");
}

HRESULT ReadAll(IStream* stream, std::string& bytes) {
    bytes.clear();
    char chunk[4096];
    for (;;) {
        ULONG read = 0;
        const HRESULT result = stream->Read(chunk, sizeof chunk, &read);
        if (FAILED(result)) {
            return result;
        }
        // A length that is a multiple of 4096 takes one more read, which adds nothing.
        bytes.append(chunk, read);
        // A short read, or S_FALSE, is the stream's end.
        if (result != S_OK || read < sizeof chunk) {
            return S_OK;
        }
    }
}

void ModuleAddRef() {
    InterlockedIncrement(&liveCount);
}

void ModuleRelease() {
    InterlockedDecrement(&liveCount);
}

bool ModuleInUse() {
    return liveCount != 0;
}

} // namespace Standin
