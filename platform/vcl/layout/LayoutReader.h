// Puts a stored layout onto components: makes the owned components it lists, sets the
// properties by name, binds the form's published fields and event methods.
#pragma once

#include "vcl/components/Component.h"
#include "vcl/components/ComponentErrors.h"
#include "vcl/layout/LayoutText.h"
#include "vcl/components/MetaClass.h"

#include <string_view>

namespace Platform {

// Reads the layout text onto `root`, whose class must be the class the text names. Objects
// inside are made in stored order, owned by the root, parented to the root when they are
// controls, and stored in the root's published field of their name; events bind to the
// root's published methods. `source` names the layout in error messages. Malformed text
// raises EParserError; a class, property, field or method that doesn't exist, or a value of
// the wrong kind, raises EReadError (EClassNotFound for classes); both name the line and
// column.
void ReadComponentLayout(TComponent& root, std::string_view text, std::string_view source,
                         const TPublishedTable* published);

} // namespace Platform
