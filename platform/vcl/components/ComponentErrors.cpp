// The failures' constructors, each recording where it was raised.
#include "vcl/components/ComponentErrors.h"

EStreamError::EStreamError(const AnsiString& message) : Exception(message, RAISING_ADDRESS) {}
EFilerError::EFilerError(const AnsiString& message) : EStreamError(message, RAISING_ADDRESS) {}
EReadError::EReadError(const AnsiString& message) : EFilerError(message, RAISING_ADDRESS) {}
EClassNotFound::EClassNotFound(const AnsiString& message) : EFilerError(message, RAISING_ADDRESS) {}
EComponentError::EComponentError(const AnsiString& message) : Exception(message, RAISING_ADDRESS) {}
EInvalidOperation::EInvalidOperation(const AnsiString& message)
    : Exception(message, RAISING_ADDRESS) {}
EStringListError::EStringListError(const AnsiString& message)
    : Exception(message, RAISING_ADDRESS) {}
EResNotFound::EResNotFound(const AnsiString& message) : Exception(message, RAISING_ADDRESS) {}
