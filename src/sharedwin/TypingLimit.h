#pragma once
#include <QString>

class QLineEdit;

// A limit on a text field bounds what the user types, never a value read from the settings:
// a longer stored text is shown whole (Qt's maximum length would cut it), and the user can
// shorten it but not lengthen it.
namespace client {

// Typing into the field stops at `limit` characters, or at the length of a longer text
// shown through SetStoredText while the user has not shortened it.
void LimitTyping(QLineEdit* edit, int limit);
// Shows a stored text whole in a field of LimitTyping.
void SetStoredText(QLineEdit* edit, const QString& text);

} // namespace client
