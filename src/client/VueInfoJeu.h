#pragma once
#include "sharedwin/GameLogWindow.h"

namespace client {

// "Informations": the game log below the main window's table, in the theme's colours and
// font size, shown when "Display information" is on. It keeps the last LogLineLimit lines
// (BoundedLog.h).
class TForm4 : public GameLogWindow {
    Q_OBJECT
public:
    explicit TForm4(QWidget* mainWindow);

    void FormCreate();
    // By the main window's lower left corner, frames included: 2 pixels right of its left
    // edge, its top 222 pixels above the main window's lower edge. Returns the place.
    QPoint PlaceByMainWindow();
    // Colours and font size from the current theme.
    void ApplyTheme();

protected:
    QAction* MenuItem() const override;
};

} // namespace client
