#pragma once
#include "sharedwin/StatisticsWindow.h"

namespace client {

// "Statistiques": the local player's four counters (the main window's, datas.sta), with a
// reset that shows its zeros at once.
class TForm6 : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TForm6(QWidget* mainWindow);

protected:
    Statistics* Counters() override;
    std::string StatisticsFile() const override;
    void CountersReset() override;
};

} // namespace client
