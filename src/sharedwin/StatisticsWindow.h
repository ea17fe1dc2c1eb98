#pragma once
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "game/Statistics.h"

// "Statistics": a program's four counters, with a reset. Each program's TForm6 says where
// its counters and their file are and how a reset is written; whether the reset shows its
// zeros at once is the program's choice too.
namespace client {

class StatisticsWindow : public QDialog {
    Q_OBJECT
public:
    // What the texts show right after a reset: the zeros, or the old counters until the
    // window is shown again.
    enum class AfterReset { ShowZeros, KeepTexts };
    StatisticsWindow(QWidget* mainWindow, AfterReset afterReset);

    // Rereads the statistics file into the counters; false when it cannot be read.
    bool UpdateStat();
    // The menu's way in: rereads the file and opens the window modal to its main window;
    // when the file cannot be read, tells it and stays closed. False then.
    bool OpenFromMenu();
    // Shows played, won, lost and pigs given (the file keeps pigs given second).
    void FormActivate();
    void Button1Click() { close(); }
    // Zeroes the counters and writes them.
    void Button2Click();

    QLabel *Played, *Won, *Lost, *PigsGiven;
    QPushButton *Button1, *Button2;

protected:
    // The counters shown; nothing while the program has none (no main window).
    virtual Statistics* Counters() = 0;
    virtual std::string StatisticsFile() const = 0;
    // The counters were zeroed: a running game's own copy starts from zero too, and the
    // file is written.
    virtual void CountersReset() = 0;

    void showEvent(QShowEvent* event) override;

private:
    AfterReset afterReset_;
};

} // namespace client
