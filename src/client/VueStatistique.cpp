#include "client/VueStatistique.h"

#include "client/Forms.h"
#include "client/Vuesc.h"
#include "settings/Settings.h"
#include "sharedwin/Captions.h"

namespace client {

TForm6::TForm6(QWidget* mainWindow) : StatisticsWindow(mainWindow, AfterReset::ShowZeros) {
    SetCaption(this, "Statistics", "...");
}

Statistics* TForm6::Counters() {
    TForm1* main = AppForms().Form1;
    return main ? &main->Stats : nullptr;
}

std::string TForm6::StatisticsFile() const { return AppSettings().StatsFilePath; }

void TForm6::CountersReset() {
    if (TForm1* main = AppForms().Form1) {
        // A running game carries its own copy of the counters: it starts from zero too.
        if (main->CurrentGame) main->CurrentGame->Stats = Statistics{};
        main->SaveStaFile();
    }
}

} // namespace client
