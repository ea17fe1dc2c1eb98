/*
 * Builds the shared About dialog around a clickable maker label: a mouse release on that label
 * calls the subclass's Label5Click, and closing hands the main window back its input and focus.
 */
#include "sharedwin/AboutBox.h"

#include <QCloseEvent>
#include <QEvent>

namespace client {

AboutBox::AboutBox(QWidget* mainWindow) : QDialog(mainWindow), main_(mainWindow) {
    setObjectName("TForm2");
    Lines = new QVBoxLayout(this);
    Label5 = new QLabel("VOREK GAMES", this);
    Label5->setObjectName("Label5");
    Label5->setCursor(Qt::PointingHandCursor);
    // The dialog filters the label's events itself, which is how its eventFilter sees the release.
    Label5->installEventFilter(this);
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label5 && event->type() == QEvent::MouseButtonRelease) Label5Click();
    return QDialog::eventFilter(watched, event);
}

void AboutBox::closeEvent(QCloseEvent* event) {
    if (main_) {
        main_->setEnabled(true);
        main_->activateWindow();
    }
    hide();
    event->accept();
}

} // namespace client
