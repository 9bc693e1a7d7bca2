// What the user typed into a text field, taken once per edit: leaving a field
// that was not edited, or ending the same edit twice (Return, then losing
// focus), writes nothing.
#pragma once

#include <QLineEdit>
#include <QString>

#include <optional>

namespace TessaryShared {

// The field's text when the user changed it since it was last set or taken.
inline std::optional<QString> takeEditedText(QLineEdit &field)
{
    if (!field.isModified())
        return std::nullopt;
    field.setModified(false);
    return field.text();
}

} // namespace TessaryShared
