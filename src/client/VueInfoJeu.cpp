/*
 * Builds the information window on the game log base, capped at LogLineLimit lines, with a fixed
 * scroll bar. FormCreate then colours its text box from the settings, places it by the main window
 * and shows it only when DisplayInformation is on.
 */
#include "client/VueInfoJeu.h"

#include "client/BoundedLog.h"
#include "client/Forms.h"
#include "client/Vuesc.h"
#include "settings/Settings.h"
#include "sharedwin/Captions.h"
#include "sharedwin/QtColors.h"

namespace client {

TForm4::TForm4(QWidget* mainWindow) : GameLogWindow(mainWindow, LogLineLimit) {
    SetCaption(this, "Information");
    setMinimumSize(177, 50);
    setMaximumSize(595, 454);
    SetHint(Memo1, "Information about the game");
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FormCreate();
}

void TForm4::FormCreate() {
    ApplyTheme();
    PlaceByMainWindow();
    setVisible(AppSettings().DisplayInformation);
}

QPoint TForm4::PlaceByMainWindow() {
    QWidget* main = parentWidget();
    if (!main) return pos();
    // For example, a main window at x 50, y 100 with a frame height of 600 gives the place (52,
    // 478).
    const QPoint place(main->x() + 2, main->y() + main->frameGeometry().height() - 222);
    move(place);
    return place;
}

void TForm4::ApplyTheme() {
    const Settings& s = AppSettings();
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Base, ToQColor(s.InfoBackColor));
    pal.setColor(QPalette::Text, ToQColor(s.InfoTextColor));
    Memo1->setPalette(pal);
    QFont f = Memo1->font();
    f.setPointSize(s.FontSize);
    Memo1->setFont(f);
}

QAction* TForm4::MenuItem() const {
    TForm1* main = AppForms().Form1;
    // Null when AppForms holds no main window.
    return main ? main->Vuedesinformations1 : nullptr;
}

} // namespace client
