// Every window follows the language: captions and hints read from the live windows in the
// shipped English and French files.
#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <functional>
#include <set>

#include "ClientFixture.h"
#include "settings/Language.h"
#include "client/UiText.h"
#include "platform/MessageBox.h"
#include "platform/QtMessageBox.h"
#include "sharedwin/QtColors.h"
#include "client/Vue3Dsc.h"
#include "client/VueApropos.h"
#include "client/VueInfoJeu.h"
#include "client/VueSon.h"
#include "client/VueStatistique.h"
#include "support/ShownTexts.h"
#include "support/ToolkitTexts.h"

namespace {

using client::AppForms;

// Looks up a child of root by object name; when none is found it records a non-fatal failure
// naming the child and returns null, so the test goes on to its other checks.
template <class T> T* find(QObject* root, const char* name) {
    T* found = root->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}
// Named actions are looked for under the main window (Form1) of the running client.
QAction* action(const char* name) { return find<QAction>(AppForms().Form1, name); }
// A missing widget reads as "(none)" rather than an empty hint, so the failure message shows that
// the widget was not found.
QString hint(QWidget* w) { return w ? w->toolTip() : QString("(none)"); }

// Picks a language of the language menu by the name it shows.
void chooseLanguage(client::TForm1& main, const std::string& name) {
    // Menu entries are compared by their shown text after conversion with client::S; the first
    // match is triggered and the function returns at once, so ADD_FAILURE is only reached when no
    // entry carries that name.
    for (QAction* a : main.Language1->actions())
        if (client::S(a->text()) == name) return a->trigger();
    ADD_FAILURE() << "no language item " << name;
}

// One checked text: a label used in failure messages, a getter that reads the live widget each
// time it is called, and the texts expected in each language. The escapes are split into separate
// literals because a hex escape goes on while hex digits follow: "\xE9" "f" keeps the f, where
// "\xE9f" would not.
struct Shown {
    const char* what;
    std::function<QString()> text;
    const char* english;
    const char* french;  // Latin-1
};

} // namespace

TEST(LanguageWindows, CaptionsAndHintsOfEveryWindowFollowTheLanguage) {
    ClientWindows w;
    client::TForm1& m = w.main();
    // The concrete window classes are needed to reach their named members (Button2, SoundOn,
    // IPrev...); the camera dialog is only read through QWidget and findChild.
    auto* stats = static_cast<client::TForm6*>(AppForms().Form6);
    auto* sound = static_cast<client::TForm5*>(AppForms().Form5);
    QWidget* camera = AppForms().Form17;
    // Finds the value widget by name, asks the grid for its row, then reads the QLabel in column 0
    // of that row; "(none)" comes back when the layout is not a grid, the value is missing or that
    // cell holds no label.
    const auto label = [](QWidget* window, const char* row) {
        // The statistics labels sit left of their value, in the value's grid row.
        auto* grid = qobject_cast<QGridLayout*>(window->layout());
        QWidget* value = window->findChild<QWidget*>(row);
        int r = -1, c = 0, rs = 0, cs = 0;
        if (!grid || !value) return QString("(none)");
        grid->getItemPosition(grid->indexOf(value), &r, &c, &rs, &cs);
        auto* l = qobject_cast<QLabel*>(grid->itemAtPosition(r, 0)->widget());
        return l ? l->text() : QString("(none)");
    };
    // Each getter is called again on every sweep, so a row passes only if the live widget was
    // retitled. The two rows marked "fixed" expect "The Ring" in both languages: those texts must
    // not follow the language.
    const Shown rows[] = {
        {"game menu", [&] { return m.Partie1->title(); }, "Game", "Partie"},
        {"information view", [] { return action("Vuedesinformations1")->text(); }, "Information View",
         "Vue des informations"},
        {"preferences", [] { return action("Options1")->text(); }, "Preferences...", "Pr\xE9" "f\xE9" "rences..."},
        {"exit", [] { return action("Quitter1")->text(); }, "Exit", "Quitter"},
        {"web browser", [] { return action("Web1")->text(); }, "Web Browser", "Navigateur Web"},
        {"statistics", [] { return action("Statistiques1")->text(); }, "Statistics...", "Statistiques..."},
        {"sound control", [] { return action("Controleduson1")->text(); }, "Sound Control",
         "Contr\xF4le du son"},
        {"players menu", [&] { return m.Plug1->title(); }, "Players", "Joueurs"},
        {"player editor", [] { return action("Editiondesjoueurs1")->text(); }, "Launch VOREK Editor",
         "Lancer l'\xE9" "diteur VOREK"},
        {"about", [] { return action("VOREKDomino1")->text(); }, "About...", "\xC0 propos..."},
        {"network menu, fixed", [] { return action("Seconnecter1")->text(); }, "The Ring", "The Ring"},
        {"second tool button's hint, fixed", [&] { return hint(m.ToolButton2); }, "The Ring", "The Ring"},
        {"third tool button's hint", [&] { return hint(m.ToolButton3); }, "Web Browser", "Navigateur Web"},
        {"fourth tool button's hint", [&] { return hint(m.ToolButton4); }, "3D View", "Vue 3D"},
        {"seventh tool button's hint", [&] { return hint(m.ToolButton7); }, "Sound Control",
         "Contr\xF4le du son"},
        {"next-round button", [&] { return m.Button1->text(); }, "Next round", "Manche suivante"},
        {"next-round hint", [&] { return hint(m.Button1); }, "Begin the next round",
         "Commencer la manche suivante"},
        {"chat hint", [&] { return hint(m.BitBtn1); }, "Send a message", "Envoyer un message"},
        {"status bar", [&] { return m.StatusBar1->currentMessage(); }, " Click on New Game to begin...",
         " Cliquez sur Nouvelle partie pour commencer..."},
        {"statistics window", [&] { return stats->windowTitle(); }, "Statistics...", "Statistiques..."},
        {"played label", [&] { return label(stats, "Played"); }, "Number of played matches :",
         "Nombre de parties jou\xE9" "es :"},
        {"won label", [&] { return label(stats, "Won"); }, "Number of won matches :",
         "Nombre de parties gagn\xE9" "es :"},
        {"lost label", [&] { return label(stats, "Lost"); }, "Number of lost matches :",
         "Nombre de parties perdues :"},
        {"pigs label", [&] { return label(stats, "PigsGiven"); }, "Number of given pigs :",
         "Nombre de cochons donn\xE9" "s :"},
        {"reset", [&] { return stats->Button2->text(); }, "Reset", "Remettre \xE0 z\xE9" "ro"},
        {"game information", [] { return AppForms().Form4->windowTitle(); }, "Information", "Informations"},
        {"camera dialog", [&] { return camera->windowTitle(); }, "3D View", "Vue 3D"},
        {"camera wheel", [&] { return hint(camera->findChild<QWidget*>("Image6")); }, "Angle wheel",
         "Molette de rotation angulaire"},
        {"about box", [] { return AppForms().Form2->windowTitle(); }, "About...", "\xC0 propos..."},
        {"sound window", [&] { return sound->windowTitle(); }, "Sound Control", "Contr\xF4le du son"},
        {"sound switch", [&] { return hint(sound->SoundOn); }, "Switch the sound off", "Couper le son"},
        {"previous track", [&] { return hint(sound->IPrev); }, "Previous", "Pr\xE9" "c\xE9" "dent"},
        {"eject", [&] { return hint(sound->IEject); }, "Eject", "\xC9" "jecter"},
    };
    // Checks every row against one language; each failure is tagged with the row's label.
    const auto expectAll = [&](bool french) {
        for (const Shown& r : rows)
            EXPECT_EQ(client::S(r.text()), french ? r.french : r.english) << r.what;
    };
    // This trace stays active to the end of the test, so failures in the last sweep carry both
    // "English at start" and "English again".
    SCOPED_TRACE("English at start");
    expectAll(false);
    chooseLanguage(m, "Fran\xE7" "ais");
    // Stops the test when the French file was not taken up, since every French row would fail for
    // the same reason.
    ASSERT_EQ(client::AppSettings().LngFilePath, "morvatel30_francais.lng");
    {
        // Scoped to the block so the French label is gone before switching back.
        SCOPED_TRACE("French from the menu");
        expectAll(true);
    }
    // Switching back checks that each text is restored, not only changed once.
    chooseLanguage(m, "English");
    SCOPED_TRACE("English again");
    expectAll(false);
}

// Every window of the client, list items included, in English and then in French: no text
// of the other language shows.
TEST(LanguageWindows, NoWindowShowsTheOtherLanguagesWording) {
    ClientWindows w;
    // Reads the French language file shipped with the client; the test stops if it cannot be read.
    const auto french = client::ReadLanguageFile("morvatel30_francais.lng");
    ASSERT_TRUE(french);
    // In French the English wordings are passed as the foreign ones and the translations as the
    // expected ones; in English the roles swap.
    const Wordings wordings = DifferingWordings(french->Entries);
    const auto sweep = [&](bool inFrench) {
        // Texts of all windows reachable from the main window, plus the status bar message, which
        // is added on its own.
        std::vector<QString> shown = ShownTexts(AppForms().Form1);
        shown.push_back(AppForms().Form1->StatusBar1->currentMessage());
        const int seen = inFrench ? ExpectNoForeignText(shown, wordings.english, wordings.translated, "a French")
                                  : ExpectNoForeignText(shown, wordings.translated, wordings.english, "an English");
        // More than 50 texts must have been seen, so a sweep that found next to nothing cannot
        // pass.
        EXPECT_GT(seen, 50);
    };
    sweep(false);
    // A local game is started before switching, so the French sweep also covers texts that only
    // show while a game runs.
    w.main().NouvellePartieLocal();
    chooseLanguage(w.main(), "Fran\xE7" "ais");
    ASSERT_EQ(client::AppSettings().LngFilePath, "morvatel30_francais.lng");
    sweep(true);
    chooseLanguage(w.main(), "English");
    sweep(false);
}

// The boxes of a start whose files cannot be written are in the language of the settings:
// their texts are looked up once that language is applied.
TEST(LanguageWindows, TheStartsBoxesSpeakTheLanguageOfTheSettings) {
    // The setup runs before the client starts: the settings choose French, the statistics file
    // holds unreadable content, and a file written under each ".tmp" path puts a folder where that
    // temporary file would go, so writing the statistics, settings and theme files fails.
    ClientWindows w(true, 1024, 768, [](TempFolder& folder) {
        folder.write("param.ini", "[General]\r\nLNG file path=morvatel30_francais.lng\r\n"
                                  "Theme file path=Standard Theme.thm\r\n");
        folder.write("datas.sta", "unreadable");
        for (const char* o : {"datas.sta.tmp/x", "param.ini.tmp/x", "themes/Standard Theme.thm.tmp/x"})
            folder.write(o, "in the way");
    });
    // The settings were read as French before the boxes were built.
    ASSERT_EQ(client::AppSettings().LngFilePath, "morvatel30_francais.lng");
    // Three boxes, in this order; the settings and theme boxes add the file's path after a
    // newline, the statistics box does not.
    EXPECT_EQ(w.messages.texts,
              (std::vector<std::string>{"Le fichier des statistiques n'a pas pu \xEAtre \xE9" "crit.",
                                        "Le fichier des param\xE8tres n'a pas pu \xEAtre \xE9" "crit.\nparam.ini",
                                        "Le fichier du th\xE8me n'a pas pu \xEAtre \xE9" "crit.\nthemes/Standard Theme.thm"}));
}

// A start in French whose left seat's profile cannot be read: the box that says so opens
// while the windows are made, and the start-up boxes its event loop delivers, are in
// French; so is every window.
TEST(LanguageWindows, AFrenchStartTellsABadSeatProfileAndTheQueuedBoxesInFrench) {
    ClientWindows w(
        true, 1024, 768,
        [](TempFolder& folder) {
            // The left seat names a profile file that does not exist, and only the statistics
            // file's ".tmp" path is blocked, so one seat box and one statistics box are expected.
            folder.write("param.ini", "[Game Options]\r\nLeft player file=nobody.vrk\r\n"
                                      "[General]\r\nLNG file path=morvatel30_francais.lng\r\n"
                                      "Theme file path=Standard Theme.thm\r\n");
            folder.write("datas.sta", "unreadable");
            folder.write("datas.sta.tmp/x", "in the way");
        },
        // A box runs the event loop while it is open, as a real one does.
        [](MessageRecorder& boxes) { boxes.RunEventLoopWhileOpen(50); });
    // Delivers the boxes still queued by the start; the seat's box is expected before the
    // statistics box.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.messages.texts,
              (std::vector<std::string>{"Ce joueur n'est pas valide. Vous devriez le supprimer",
                                        "Le fichier des statistiques n'a pas pu \xEAtre \xE9" "crit."}));
    const auto french = client::ReadLanguageFile("morvatel30_francais.lng");
    ASSERT_TRUE(french);
    const Wordings wordings = DifferingWordings(french->Entries);
    // After such a start no English wording shows in any window.
    std::vector<QString> shown = ShownTexts(AppForms().Form1);
    shown.push_back(AppForms().Form1->StatusBar1->currentMessage());
    EXPECT_GT(ExpectNoForeignText(shown, wordings.english, wordings.translated, "a French"), 50);
}

// A language chosen from the menu, or a theme, whose choice cannot be saved is told (in the
// language chosen); the language stays in force for this run.
TEST(LanguageWindows, AChoiceFromTheMenusThatCannotBeSavedIsTold) {
    ClientWindows w;
    // Blocks the temporary path of the settings file so every save of the settings fails.
    w.folder.write("param.ini.tmp/x", "in the way");
    chooseLanguage(w.main(), "Fran\xE7" "ais");
    // The box is shown from the event loop, not inside the menu handler, so queued events are
    // delivered first.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.messages.texts, std::vector<std::string>{"Le fichier des param\xE8tres n'a pas pu \xEAtre \xE9" "crit.\nparam.ini"});
    // The save failed, yet the chosen language stays in force: settings and the main menu are
    // French.
    EXPECT_EQ(client::AppSettings().LngFilePath, "morvatel30_francais.lng");
    EXPECT_EQ(client::S(w.main().Partie1->title()), "Partie");
    w.messages.texts.clear();
    // Choosing a theme saves the settings too, and fails the same way, with the same French box.
    w.main().ChangeTheme(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.messages.texts, std::vector<std::string>{"Le fichier des param\xE8tres n'a pas pu \xEAtre \xE9" "crit.\nparam.ini"});
    w.messages.texts.clear();
    chooseLanguage(w.main(), "English");
    // Right after triggering, no box is recorded yet: it is queued.
    EXPECT_TRUE(w.messages.texts.empty()) << "told once the handler has returned";
    QCoreApplication::processEvents();
    // Delivered afterwards, the box is already in English, the language just chosen.
    EXPECT_EQ(w.messages.texts, std::vector<std::string>{"The settings file could not be written.\nparam.ini"});
}

// The toolkit's own texts follow the language: the buttons of a question box and of the
// colour chooser (from Debian's qt6-translations-l10n).
TEST(LanguageWindows, TheToolkitsOwnButtonsFollowTheLanguage) {
    ClientWindows w;
    // A fresh dialog is built on each call so its buttons take the translation in force at that
    // moment; '&' mnemonics are removed before comparing.
    const auto colourButtons = [] {
        QColorDialog dialog;
        QStringList texts;
        for (QPushButton* b : dialog.findChildren<QPushButton*>()) texts << b->text().remove('&');
        return texts;
    };
    EXPECT_EQ(QuestionBoxButtons(), (QStringList{"No", "Yes"}));
    EXPECT_TRUE(colourButtons().contains("Cancel"));
    chooseLanguage(w.main(), "Fran\xE7" "ais");
    EXPECT_EQ(QuestionBoxButtons(), (QStringList{"Non", "Oui"})) << "is qt6-translations-l10n installed?";
    EXPECT_TRUE(colourButtons().contains("Annuler")) << colourButtons().join(",").toStdString();
    // The toolkit's translation is "fr" while French is chosen and empty again once English is
    // back.
    EXPECT_EQ(client::QtTranslationInForce(), "fr");
    chooseLanguage(w.main(), "English");
    EXPECT_EQ(client::QtTranslationInForce(), "");
    EXPECT_EQ(QuestionBoxButtons(), (QStringList{"No", "Yes"}));
}
