// Multiply then divide through a 64-bit intermediate, rounding to the nearest integer.
#pragma once

#include "kernel/WinTypes.h"

// Halves round away from zero; a zero divisor, or a result outside 32 bits, gives -1.
int WINAPI MulDiv(int number, int numerator, int denominator);
