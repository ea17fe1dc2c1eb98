#pragma once
#include <QAction>
#include <QPlainTextEdit>
#include <QWidget>

// "Information": the game log, a small tool window on top of its main window with one
// read-only memo that keeps its last lines. Each program's TForm4 places it, sets its
// look and names the main window's menu item that shows it.
namespace client {

class GameLogWindow : public QWidget {
    Q_OBJECT
public:
    // The memo keeps the last lineLimit lines, clears included.
    GameLogWindow(QWidget* mainWindow, int lineLimit);

    void AppendLine(const QString& line) { Memo1->appendPlainText(line); }
    void Clear() { Memo1->clear(); }
    QPlainTextEdit* Memo1;

protected:
    // The main window's menu item that shows the log: closing the window unticks it.
    virtual QAction* MenuItem() const = 0;

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace client
