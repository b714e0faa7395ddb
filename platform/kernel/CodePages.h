// Conversion between narrow text in a code page and UTF-16, the system's wide text.
#pragma once

#include "kernel/WinTypes.h"

#include <string>
#include <string_view>

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_UTF8 = 65001;

// The code page of the C library's locale charset: UTF-8 (and the plain C locale) give 65001,
// GBK, GB2312 and GB18030 give 936, ISO-8859-1 and CP1252 give 1252. Other charsets count as
// UTF-8. It follows setlocale, so it is read anew on each call.
UINT WINAPI GetACP();

// Code pages 1252, 936 and 65001, and CP_ACP/CP_OEMCP for whichever of them the locale names.
// No flags are supported. Bytes the code page can't decode become U+FFFD for UTF-8 and "?"
// otherwise; undefined bytes of 1252 keep their value, as the system maps them.
int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteCount,
                               LPWSTR wideChar, int wideCharCount);

// Characters the code page lacks become the default character: "?" unless the caller gives
// one, which UTF-8 doesn't allow; unpaired surrogates become U+FFFD in UTF-8.
int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wideChar, int wideCharCount,
                               LPSTR multiByte, int multiByteCount, LPCSTR defaultChar,
                               LPBOOL usedDefaultChar);

namespace Platform {

// Wide text: UTF-16 code units, as the system's wide strings hold them.
using WideText = std::basic_string<WCHAR>;
using WideTextView = std::basic_string_view<WCHAR>;

// True for the code pages the conversions above accept, CP_ACP and CP_OEMCP included.
bool IsSupportedCodePage(UINT codePage);

// Whole-string conversions with the same replacement rules, for text that doesn't pass
// through UTF-16 on its way (the toolkit keeps its text in UTF-8).
std::string Utf8ToCodePage(std::string_view utf8, UINT codePage);
// True when the text is UTF-8 that the conversions above would leave as it is: a caller that
// holds a large text in UTF-8 can then keep it rather than have it copied.
bool IsWellFormedUtf8(std::string_view text);
std::string CodePageToUtf8(std::string_view narrow, UINT codePage);
// The same conversions as MultiByteToWideChar and WideCharToMultiByte with no flags and the
// default "?", for a whole text at once.
WideText CodePageToWide(std::string_view narrow, UINT codePage);
std::string WideToCodePage(WideTextView wide, UINT codePage);

} // namespace Platform
