// The failures the component library raises: of the stream classes and the layout reader, of
// components, lists and resources.
#pragma once

#include "rtl/AnsiString.h"
#include "rtl/Exceptions.h"

// Failures of the stream classes and the layout reader.
class EStreamError : public Exception {
public:
    [[gnu::noinline]] explicit EStreamError(const AnsiString& message);

protected:
    EStreamError(const AnsiString& message, void* address) : Exception(message, address) {}
};

class EFilerError : public EStreamError {
public:
    [[gnu::noinline]] explicit EFilerError(const AnsiString& message);

protected:
    EFilerError(const AnsiString& message, void* address) : EStreamError(message, address) {}
};

// A layout that is well formed but names what doesn't exist or gives a value of the wrong kind.
class EReadError : public EFilerError {
public:
    [[gnu::noinline]] explicit EReadError(const AnsiString& message);
};

// A layout whose class no factory is registered for.
class EClassNotFound : public EFilerError {
public:
    [[gnu::noinline]] explicit EClassNotFound(const AnsiString& message);
};

class EComponentError : public Exception {
public:
    [[gnu::noinline]] explicit EComponentError(const AnsiString& message);
};

class EInvalidOperation : public Exception {
public:
    [[gnu::noinline]] explicit EInvalidOperation(const AnsiString& message);
};

class EStringListError : public Exception {
public:
    [[gnu::noinline]] explicit EStringListError(const AnsiString& message);
};

class EResNotFound : public Exception {
public:
    [[gnu::noinline]] explicit EResNotFound(const AnsiString& message);
};
