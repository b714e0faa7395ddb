// The component library's language extensions, reduced to what standard C++ can express.
#pragma once

// Calling conventions don't exist on this target.
#define __fastcall
// Published members are public; the names a stored layout may bind are listed by the class
// itself, since C++ keeps no run-time record of its members.
#define __published public
#define PACKAGE
