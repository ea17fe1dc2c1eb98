/*
 * Shows four match counters in a captioned grid with OK and Reset buttons. The counters live
 * outside the window and are reached through Counters(), which may be null. UpdateStat refreshes
 * them from the statistics file, OpenFromMenu refuses to open when that fails, and showEvent fills
 * the labels through FormActivate. Reset zeroes the counters and calls CountersReset, and it
 * repaints the zeros only when the window was built with AfterReset::ShowZeros.
 */
#include "sharedwin/StatisticsWindow.h"

#include <QGridLayout>

#include "platform/MessageBox.h"
#include "sharedwin/Captions.h"

namespace client {

StatisticsWindow::StatisticsWindow(QWidget* mainWindow, AfterReset afterReset)
    : QDialog(mainWindow), afterReset_(afterReset) {
    setObjectName("TForm6");
    SetCaption(this, "Statistics");
    auto* grid = new QGridLayout(this);
    // Each caption sits left of its value, in the value's row.
    const auto row = [&](int r, const char* caption, const char* name) {
        auto* label = new QLabel(this);
        // The " :" suffix is stored with the key, so a retranslation keeps it.
        SetCaption(label, caption, " :");
        grid->addWidget(label, r, 0);
        auto* value = new QLabel("0", this);
        value->setObjectName(name);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(value, r, 1);
        return value;
    };
    Played = row(0, "Number of played matches", "Played");
    Won = row(1, "Number of won matches", "Won");
    Lost = row(2, "Number of lost matches", "Lost");
    PigsGiven = row(3, "Number of given pigs", "PigsGiven");
    // OK gets no caption key, so it stays "OK" in every language.
    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Button2 = new QPushButton(this);
    Button2->setObjectName("Button2");
    SetCaption(Button2, "Reset");
    grid->addWidget(Button2, 4, 0);
    grid->addWidget(Button1, 4, 1);
    connect(Button1, &QPushButton::clicked, this, &StatisticsWindow::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &StatisticsWindow::Button2Click);
}

bool StatisticsWindow::UpdateStat() {
    Statistics* counters = Counters();
    if (!counters) return false;
    // A failed read leaves the counters untouched and reports false.
    auto read = TryReadStatisticsFile(StatisticsFile());
    if (!read) return false;
    *counters = *read;
    return true;
}

bool StatisticsWindow::OpenFromMenu() {
    if (!UpdateStat()) {
        platform::ShowMessage(WindowText("The statistics file could not be read."), platform::SiteCaption);
        return false;
    }
    // open shows the dialog window-modal and returns at once; the labels are filled by showEvent.
    open();
    return true;
}

void StatisticsWindow::FormActivate() {
    const Statistics* counters = Counters();
    // With no counters available, every label shows zero.
    const Statistics s = counters ? *counters : Statistics{};
    Played->setNum(s.Played);
    Won->setNum(s.Won);
    Lost->setNum(s.Lost);
    PigsGiven->setNum(s.PigsGiven);
}

void StatisticsWindow::Button2Click() {
    Statistics* counters = Counters();
    if (!counters) return;
    *counters = Statistics{};
    CountersReset();
    // Otherwise the labels keep their old numbers until the window is next shown.
    if (afterReset_ == AfterReset::ShowZeros) FormActivate();
}

void StatisticsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

} // namespace client
