#include "sharedwin/GameLogWindow.h"

#include <QCloseEvent>

#include "sharedwin/CopyKey.h"

namespace client {

GameLogWindow::GameLogWindow(QWidget* mainWindow, int lineLimit)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("TForm4");
    resize(299, 197);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->move(0, 0);
    Memo1->setMaximumBlockCount(lineLimit);
    CopyKeyCopies(Memo1);
}

void GameLogWindow::closeEvent(QCloseEvent* event) {
    if (QAction* item = MenuItem()) item->setChecked(false);
    QWidget::closeEvent(event);
}

void GameLogWindow::resizeEvent(QResizeEvent* event) {
    // The memo fills the client area (the classic sizes "width - 8, height - 27" took the
    // window frame off the outer size; Qt's sizes are the client area already).
    Memo1->resize(width(), height());
    QWidget::resizeEvent(event);
}

} // namespace client
