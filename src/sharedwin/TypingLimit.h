#pragma once
#include <QString>

class QLineEdit;

// A limit on a text field bounds what the user types, never a value read from the settings:
// Qt's maximum length would cut a longer stored text, and the window would store the cut
// copy back.
namespace client {

// Typing into the field stops at `limit` characters.
void LimitTyping(QLineEdit* edit, int limit);
// Shows a stored text whole in a field of LimitTyping; while it shows that text, typing
// stops at the longer of the limit and the stored text's length.
void SetStoredText(QLineEdit* edit, const QString& text);

} // namespace client
