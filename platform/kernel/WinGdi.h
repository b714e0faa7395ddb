// The drawing interface's numbers that programs pass: the character sets of fonts.
#pragma once

constexpr int ANSI_CHARSET = 0;
constexpr int DEFAULT_CHARSET = 1;
constexpr int SYMBOL_CHARSET = 2;
constexpr int GB2312_CHARSET = 134;
constexpr int OEM_CHARSET = 255;
