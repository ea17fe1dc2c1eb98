#pragma once

class QPlainTextEdit;

namespace client {

// A read-only text box lets the window's short cuts take the copy key (Ctrl+C is a menu
// item's); with this the key copies the box's selection while the box has the focus, as in
// an editable box.
void CopyKeyCopies(QPlainTextEdit* memo);

} // namespace client
