#pragma once
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

// "About": a box of lines about the program with the maker's name ("VOREK GAMES", Label5)
// as a link. Each program's TForm2 puts its lines in Lines, Label5 among them, and says
// where the link goes. Closing the box gives its main window back the input and the focus.
namespace client {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* mainWindow);

    virtual void Label5Click() = 0;

    QLabel* Label5;

protected:
    QVBoxLayout* Lines;

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> main_;
};

} // namespace client
