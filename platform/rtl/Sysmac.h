// The component library's language extensions, reduced to what standard C++ can express.
#pragma once

// Calling conventions: the compiler's own on Windows (where 64-bit code ignores this one),
// nothing elsewhere.
#ifndef __fastcall
#define __fastcall
#endif
// Published members are public; the names a stored layout may bind are listed by the class
// itself, since C++ keeps no run-time record of its members.
#define __published public
#define PACKAGE
