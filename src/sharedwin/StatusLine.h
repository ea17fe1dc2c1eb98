#pragma once

class QMainWindow;

namespace client {

// The status line of a main window holds the program's instruction ("Click on New Game to
// begin...", the next-round prompt). A menu title, a menu item or a tool button under the
// pointer sends the window its status tip, which a QMainWindow shows in the line's place
// (empty here: no control has a status tip), and nothing writes the instruction again while
// the program waits for the user. With this the window ignores status tips: its line
// changes only when the program writes it.
void KeepStatusLine(QMainWindow* window);

} // namespace client
