// The options window's structure and its game, sound and univers pages.
#include <QDir>
#include <QFile>

#include "OptionsFixture.h"
#include "client/VueSon.h"
#include "client/WindowHooks.h"
#include "platform/IniFile.h"

using client::AppSettings;
using client::TForm8;
using client::Q;
using client::S;

TEST(OptionsPages, EachTreeRowShowsItsFrameAndExactlyItsSubPage) {
    OptionsWindows w;
    TForm8& o = w.options();
    o.show();
    struct Case {
        int row;
        QGroupBox* frame;
        // The seven sub-pages hang under their frames; a top-level row shows its frame with no
        // sub-page.
        QGroupBox* sub;  // nullptr: the frame's own content
    };
    const Case cases[] = {
        {TForm8::RowGame, o.GroupBox2, nullptr},        {TForm8::RowCpu, o.GroupBox2, o.GroupBox3},
        {TForm8::RowSound, o.GroupBox2, o.GroupBox7},   {TForm8::RowUnivers, o.GroupBox2, o.GroupBox8},
        {TForm8::RowNetwork, o.GroupBox11, nullptr},    {TForm8::RowServer, o.GroupBox11, o.GroupBox1},
        {TForm8::RowConfiguration, o.GroupBox11, o.GroupBox4}, {TForm8::RowFirewall, o.GroupBox11, o.GroupBox5},
        {TForm8::RowPlayers, o.GroupBoxB1, nullptr},    {TForm8::RowThemes, o.GroupBoxC1, nullptr},
        {TForm8::RowLanguages, o.GroupBoxA1, nullptr},
    };
    QGroupBox* frames[] = {o.GroupBox2, o.GroupBox11, o.GroupBoxB1, o.GroupBoxC1, o.GroupBoxA1};
    QGroupBox* subs[] = {o.GroupBox3, o.GroupBox7, o.GroupBox8, o.GroupBox1, o.GroupBox4, o.GroupBox5};
    for (const Case& c : cases) {
        o.ShowPage(c.row);
        EXPECT_EQ(o.SelectedRow(), c.row);
        // For each row, exactly one frame is visible and at most one sub-page, checked against
        // both full lists.
        for (QGroupBox* f : frames) EXPECT_EQ(f->isVisible(), f == c.frame) << c.row << " " << S(f->objectName());
        for (QGroupBox* s : subs) EXPECT_EQ(s->isVisible(), s == c.sub) << c.row << " " << S(s->objectName());
        // The seats panel appears only on the game row and the network panel only on the network
        // row, not on their sub-pages.
        EXPECT_EQ(o.SeatsPanel->isVisible(), c.row == TForm8::RowGame) << c.row;
        EXPECT_EQ(o.NetworkPanel->isVisible(), c.row == TForm8::RowNetwork) << c.row;
    }
    // The tree has five top-level rows, one for each frame.
    EXPECT_EQ(o.Outline1->topLevelItemCount(), 5);
}

TEST(OptionsPages, ControlsShowTheStoredSettings) {
    OptionsWindows w;
    client::Settings& s = AppSettings();
    // Every setting is changed before options() is called, so the controls can only show these
    // values if UpdateComponent reads them.
    s.ApplyTactic = false;
    s.CpuSpeed = 8;
    s.CheckNewVersion = 0;
    s.UniversLanguage = "fr";
    s.PutSound = false;
    s.SoundMode = 2;
    s.DisplayInformation = false;
    s.CdDirectory = 'e';
    s.Surname = "zoe";
    s.NetPassword = "pw";
    s.IsProxy = true;
    s.ProxyAddress = "10.0.0.1";
    s.ProxyPort = 3128;
    s.ServerPort = 4000;
    s.IsSocksProxy = true;
    s.ProxySocksAddress = "10.0.0.2";
    s.ProxySocksPort = 1081;
    s.IsAuthentificationSocks = true;
    s.ProxySocksLogin = "sam";
    s.ProxySocksPassword = "secret";
    s.BeServer = 0;
    s.DoNotAskParameters = 1;
    TForm8& o = w.options();
    o.UpdateComponent();
    EXPECT_FALSE(o.CheckBox1->isChecked());
    EXPECT_EQ(o.ScrollBar1->value(), 8);
    EXPECT_FALSE(o.CheckBox2->isChecked());
    // The web-language code "fr" sits at index 3 of ComboBox2.
    EXPECT_EQ(o.ComboBox2->currentIndex(), 3);
    EXPECT_TRUE(o.CheckBox3->isChecked());
    // SoundMode 2 is shown by RadioButton10, the same mapping the writing test checks.
    EXPECT_TRUE(o.RadioButton10->isChecked());
    EXPECT_FALSE(o.CheckBox4->isChecked());
    // The drive combo keeps the drive letter as item data, and 'e' is selected.
    EXPECT_EQ(o.DriveComboBox1->currentData().toChar(), QChar('e'));
    EXPECT_EQ(o.Edit114->text(), "zoe");
    EXPECT_EQ(o.Edit111->text(), "pw");
    EXPECT_EQ(o.Edit111->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(o.CheckBox114->isChecked());
    // With the HTTP proxy ticked, its address edit is enabled.
    EXPECT_TRUE(o.Edit120->isEnabled());
    EXPECT_EQ(o.Edit120->text(), "10.0.0.1");
    EXPECT_EQ(o.SpinEdit121->value(), 3128);
    EXPECT_EQ(o.SpinEdit112->value(), 4000);
    EXPECT_TRUE(o.CheckBox112->isChecked());
    EXPECT_EQ(o.Edit113->text(), "10.0.0.2");
    EXPECT_EQ(o.SpinEdit111->value(), 1081);
    EXPECT_TRUE(o.CheckBox113->isChecked());
    EXPECT_EQ(o.Edit115->text(), "sam");
    EXPECT_EQ(o.Edit116->text(), "secret");
    // BeServer 0 checks button 0, and DoNotAskParameters 1 selects combo index 1.
    EXPECT_EQ(o.RadioTypeItems->checkedId(), 0);
    EXPECT_EQ(o.RadioKindItems->checkedId(), 0);
    EXPECT_EQ(o.ComboBox1->currentIndex(), 1);
    // Filling the controls is not an edit of the account.
    EXPECT_FALSE(o.AccountEdited);
}

TEST(OptionsPages, EachControlWritesItsSettingAtOnce) {
    OptionsWindows w;
    TForm8& o = w.options();
    o.UpdateComponent();
    client::Settings& s = AppSettings();
    struct Case {
        const char* control;
        std::function<void()> act;
        std::function<bool()> written;
    };
    // A toggling case clicks once and expects the new state. CheckBox114, CheckBox112 and
    // CheckBox113 must start unticked, and CheckBox3 must start ticked.
    const Case cases[] = {
        {"CheckBox1", [&] { o.CheckBox1->click(); }, [&] { return s.ApplyTactic == o.CheckBox1->isChecked(); }},
        {"ScrollBar1", [&] { o.ScrollBar1->setValue(9); }, [&] { return s.CpuSpeed == 9 && s.CpuDelayTicks == 7; }},
        {"CheckBox2", [&] { o.CheckBox2->click(); }, [&] { return s.CheckNewVersion == (o.CheckBox2->isChecked() ? 1 : 0); }},
        {"ComboBox2", [&] { o.ComboBox2->setCurrentIndex(5); }, [&] { return s.UniversLanguage == "pt"; }},
        {"CheckBox4", [&] { o.CheckBox4->click(); }, [&] { return s.DisplayInformation == o.CheckBox4->isChecked(); }},
        {"RadioButton10", [&] { o.RadioButton10->click(); }, [&] { return s.SoundMode == 2; }},
        {"RadioButton9", [&] { o.RadioButton9->click(); }, [&] { return s.SoundMode == 1; }},
        {"RadioButton8", [&] { o.RadioButton8->click(); }, [&] { return s.SoundMode == 0; }},
        {"DriveComboBox1", [&] { o.DriveComboBox1->setCurrentIndex(6); }, [&] { return s.CdDirectory == 'g'; }},
        {"Edit114", [&] { o.Edit114->setText("nick"); }, [&] { return s.Surname == "nick" && o.AccountEdited; }},
        {"Edit111", [&] { o.Edit111->setText("word"); }, [&] { return s.NetPassword == "word"; }},
        {"ComboBox1", [&] { o.ComboBox1->setCurrentIndex(1); }, [&] { return s.DoNotAskParameters == 1; }},
        {"RadioType", [&] { o.RadioTypeItems->button(1)->click(); }, [&] { return s.BeServer == 1; }},
        {"SpinEdit112", [&] { o.SpinEdit112->setValue(2500); }, [&] { return s.ServerPort == 2500; }},
        {"CheckBox114", [&] { o.CheckBox114->click(); }, [&] { return s.IsProxy && o.Edit120->isEnabled(); }},
        {"Edit120", [&] { o.Edit120->setText("1.2.3.4"); }, [&] { return s.ProxyAddress == "1.2.3.4"; }},
        {"SpinEdit121", [&] { o.SpinEdit121->setValue(8080); }, [&] { return s.ProxyPort == 8080; }},
        {"CheckBox112", [&] { o.CheckBox112->click(); }, [&] { return s.IsSocksProxy && o.Edit113->isEnabled(); }},
        {"Edit113", [&] { o.Edit113->setText("5.6.7.8"); }, [&] { return s.ProxySocksAddress == "5.6.7.8"; }},
        {"SpinEdit111", [&] { o.SpinEdit111->setValue(1090); }, [&] { return s.ProxySocksPort == 1090; }},
        {"CheckBox113", [&] { o.CheckBox113->click(); }, [&] { return s.IsAuthentificationSocks && o.Edit115->isEnabled(); }},
        {"Edit115", [&] { o.Edit115->setText("user"); }, [&] { return s.ProxySocksLogin == "user"; }},
        {"Edit116", [&] { o.Edit116->setText("pass"); }, [&] { return s.ProxySocksPassword == "pass"; }},
        {"CheckBox3", [&] { o.CheckBox3->click(); }, [&] { return !s.PutSound && !w.main().Voice.SoundOn; }},
    };
    for (const Case& c : cases) {
        // The name is looked up as an object name, so each case's label has to match a real
        // control.
        ASSERT_NE(o.findChild<QObject*>(c.control), nullptr) << c.control;
        c.act();
        EXPECT_TRUE(c.written()) << c.control;
    }
    // None of them wrote the file.
    EXPECT_EQ(platform::IniFile(s.IniFilePath).ReadString("Network Options", "Surname", ""), "");
}

TEST(OptionsPages, SpeedPositionsGiveTheCutTickCounts) {
    OptionsWindows w;
    TForm8& o = w.options();
    // Each pair is a scroll-bar position and the CpuDelayTicks it must give; position 7, for
    // example, gives 12.
    const std::pair<int, int> cases[] = {{0, 30}, {1, 27}, {3, 22}, {7, 12}, {9, 7}, {10, 5}};
    for (auto [position, ticks] : cases) {
        // For position 0 the bar first moves to 1, and for any other position to 0. Setting the
        // same value twice would not trigger the handler.
        o.ScrollBar1->setValue(position == 0 ? 1 : 0);  // a change every time
        o.ScrollBar1->setValue(position);
        EXPECT_EQ(AppSettings().CpuDelayTicks, ticks) << position;
    }
}

TEST(OptionsPages, AnUnknownWebLanguageShowsTheFirstItemAndStaysUntilPicked) {
    OptionsWindows w;
    // An unknown code shows item 0, but filling the combo must not write "us" back; only a real
    // pick does.
    AppSettings().UniversLanguage = "xx";
    w.options().UpdateComponent();
    EXPECT_EQ(w.options().ComboBox2->currentIndex(), 0);
    EXPECT_EQ(AppSettings().UniversLanguage, "xx");
    w.options().ComboBox2->setCurrentIndex(1);
    EXPECT_EQ(AppSettings().UniversLanguage, "us");
}

TEST(OptionsPages, WithSoundOffEverySoundControlIsDisabled) {
    OptionsWindows w;
    AppSettings().PutSound = false;
    // A start-up file is set while sound is off, so its controls must still be disabled.
    AppSettings().BeginningSoundPath = "players/standard/begin.wav";
    TForm8& o = w.options();
    o.UpdateComponent();
    o.ShowPage(TForm8::RowSound);
    for (QWidget* c : std::initializer_list<QWidget*>{o.CheckBox5, o.BitBtn2, o.BitBtn3, o.RadioButton8, o.RadioButton9,
                                                      o.RadioButton10, o.Edit3, o.BitBtn7, o.Label11, o.DriveComboBox1})
        EXPECT_FALSE(c->isEnabled()) << S(c->objectName());
    // Sound on again: the existing start-up file is ticked and can be heard.
    o.CheckBox3->click();
    // Once sound is back on, the box is ticked again because BeginningSoundPath still names an
    // existing file.
    EXPECT_TRUE(o.CheckBox5->isChecked());
    EXPECT_TRUE(o.CheckBox5->isEnabled());
    EXPECT_TRUE(o.BitBtn2->isEnabled());
    EXPECT_TRUE(o.RadioButton9->isEnabled());
}

TEST(OptionsPages, SoundEventChooserSwapsTheStartupAndMusicControls) {
    OptionsWindows w;
    TForm8& o = w.options();
    o.show();
    o.ShowPage(TForm8::RowSound);
    // Index 0 is the start-up event and shows Edit4. Index 1 ("During the game") shows the music
    // radio buttons and drive combo instead.
    o.ComboBox4->setCurrentIndex(0);
    EXPECT_TRUE(o.Edit4->isVisible());
    EXPECT_FALSE(o.RadioButton9->isVisible());
    o.ComboBox4->setCurrentIndex(1);
    EXPECT_FALSE(o.Edit4->isVisible());
    EXPECT_TRUE(o.RadioButton9->isVisible());
    EXPECT_TRUE(o.DriveComboBox1->isVisible());
}

TEST(OptionsPages, StartupSoundBoxAndDisplayInformation) {
    OptionsWindows w;
    TForm8& o = w.options();
    // The chooser hook returns an absolute path. It is stored relative to the program folder, as
    // "players/standard/begin.wav".
    o.OpenDialog1 = [&](QWidget*, const QString&) { return QString::fromStdString(w.folder.path() + "/players/standard/begin.wav"); };
    o.UpdateComponent();
    o.BitBtn3Click();
    EXPECT_EQ(AppSettings().BeginningSoundPath, "players/standard/begin.wav");
    EXPECT_TRUE(o.CheckBox5->isChecked());
    EXPECT_TRUE(o.BitBtn2->isEnabled());
    // Listening to an existing file reports nothing and shows that the machine has sound;
    // without a sound output it is told; a missing file is told too.
    w.main().Voice.SoundDevicesPresent = false;
    o.AudioOutputPresent = [] { return false; };
    o.BitBtn2Click();
    // With no sound output, the listen button reports the same text as for an invalid file.
    EXPECT_EQ(w.messages.texts, std::vector<std::string>{"This file doesn't correspond to a valid sound"});
    EXPECT_FALSE(w.main().Voice.SoundDevicesPresent);
    w.messages.texts.clear();
    o.AudioOutputPresent = [] { return true; };
    o.BitBtn2Click();
    EXPECT_TRUE(w.messages.texts.empty());
    // A listen with an output present sets SoundDevicesPresent. That enables the sound menu item
    // and, with it, its tool button.
    EXPECT_TRUE(w.main().Voice.SoundDevicesPresent);
    EXPECT_TRUE(w.main().Controleduson1->isEnabled());
    EXPECT_TRUE(w.main().ToolButton7->isEnabled()) << "the tool button follows its menu item";
    // Unticking forgets the file; the information box is written whatever the sound box says.
    o.CheckBox5->click();
    EXPECT_EQ(AppSettings().BeginningSoundPath, "");
    // With the path forgotten, the start-up box can no longer be ticked.
    EXPECT_FALSE(o.CheckBox5->isEnabled());
    const bool info = o.CheckBox4->isChecked();
    o.CheckBox4->click();
    EXPECT_EQ(AppSettings().DisplayInformation, !info);
    // "nothing.wav" does not exist in the folder, so listening reports it.
    o.Edit4->setText("nothing.wav");
    o.BitBtn2Click();
    ASSERT_EQ(w.messages.texts.size(), 1u);
    EXPECT_EQ(w.messages.texts[0], "This file doesn't correspond to a valid sound");
    // A cancelled chooser changes nothing.
    o.OpenDialog1 = [](QWidget*, const QString&) { return QString(); };
    o.BitBtn7Click();
    // GameSoundPath is still empty, which also shows that none of the earlier steps set it.
    EXPECT_EQ(AppSettings().GameSoundPath, "");
}

// The listen button looks at the file itself: a file named .wav or .mp3 that no player
// could play is told, as a missing one is, and plays nothing; a sound file plays silently.
TEST(OptionsPages, TheListenButtonTellsAFileThePlayerCannotPlay) {
    OptionsWindows w;
    TForm8& o = w.options();
    o.AudioOutputPresent = [] { return true; };
    const QByteArray wave = QByteArray::fromStdString(w.folder.read("players/standard/begin.wav"));
    // The real file must be longer than the 44-byte canonical WAVE header, so the cut copies below
    // are shorter than it.
    ASSERT_GT(wave.size(), 44);
    QByteArray noChannels = wave, noData = wave.left(44), badKind = wave;
    // In the canonical WAVE header, byte 22 is the low byte of the channel count. Zeroing it makes
    // a zero-channel file.
    noChannels[22] = 0;
    // Bytes 40 to 43 hold the data chunk size. Zeroed, with only the 44 header bytes kept, the
    // file has no samples.
    noData[40] = noData[41] = noData[42] = noData[43] = 0;
    // Bytes 20 and 21 hold the audio format code, and zeroing them leaves no usable format.
    badKind[20] = badKind[21] = 0;
    const struct {
        const char* name;
        QByteArray bytes;
        bool plays;
    } cases[] = {
        {"whole.wav", wave, true},
        {"text.wav", "This is not a sound at all.", false},
        {"empty.wav", "", false},
        {"cut in its header.wav", wave.left(30), false},
        {"header only.wav", noData, false},
        {"no channels.wav", noChannels, false},
        {"no format.wav", badKind, false},
        {"wave named mp3.mp3", wave, false},
        {"tagged.mp3", QByteArray("ID3\x03\x00\x00\x00\x00\x00\x00", 10), true},
        {"noise.mp3", QByteArray(400, '\x42'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each file is written under "sounds/", and Edit4 gets the same relative path, as the
        // stored settings would.
        w.folder.write(std::string("sounds/") + c.name, c.bytes.toStdString());
        o.Edit4->setText(QString("sounds/") + c.name);
        // Boxes are cleared on every pass, so each case is judged only by its own box.
        w.messages.texts.clear();
        o.BitBtn2Click();
        if (c.plays) EXPECT_TRUE(w.messages.texts.empty());
        else EXPECT_EQ(w.messages.texts, std::vector<std::string>{"This file doesn't correspond to a valid sound"});
    }
}

TEST(OptionsPages, MenuOpensWithFreshControlsAndClosingSavesEverySetting) {
    OptionsWindows w;
    TForm8& o = w.options();
    w.main().Options1->trigger();
    EXPECT_TRUE(o.isVisible());
    // The menu item is checkable and follows the window's visibility both ways.
    EXPECT_TRUE(w.main().Options1->isChecked());
    o.CheckBox1->click();
    o.ScrollBar1->setValue(6);
    o.ComboBox2->setCurrentIndex(2);
    o.Edit120->setText("192.168.1.10");
    o.SpinEdit111->setValue(1999);
    o.Edit116->setText("sockspw");
    o.Edit111->setText("abc");
    w.main().Options1->trigger();  // the menu item closes it again
    EXPECT_FALSE(o.isVisible());
    EXPECT_FALSE(w.main().Options1->isChecked());
    // A fresh Settings object is loaded from the ini file, which proves that closing wrote every
    // change to disk.
    client::Settings read;
    client::SetProgramDir(read, w.folder.path());
    client::LoadIniFile(read, read.IniFilePath);
    const client::Settings& s = AppSettings();
    EXPECT_EQ(read.ApplyTactic, s.ApplyTactic);
    EXPECT_EQ(read.CpuSpeed, 6);
    // Web-language index 2 is saved as "es".
    EXPECT_EQ(read.UniversLanguage, "es");
    EXPECT_EQ(read.ProxyAddress, "192.168.1.10");
    EXPECT_EQ(read.ProxySocksPort, 1999);
    EXPECT_EQ(read.ProxySocksPassword, "sockspw");
    EXPECT_EQ(read.NetPassword, "abc");
    // The password is stored in the file in another form than typed, and LoadIniFile reads it back
    // as "abc".
    EXPECT_EQ(platform::IniFile(s.IniFilePath).ReadString("Network Options", "Password", ""), "134135136");
}

TEST(OptionsPages, SoundWindowOpensTheSoundPageAndItsSwitchFollowsTheBox) {
    OptionsWindows w;
    auto* sound = static_cast<client::TForm5*>(client::AppForms().Form5);
    w.main().Voice.SoundOn = true;
    AppSettings().PutSound = true;
    // The sound window's button opens the options window on the sound row, with its sub-page
    // visible.
    sound->BitBtn1->click();
    EXPECT_TRUE(w.options().isVisible());
    EXPECT_EQ(w.options().SelectedRow(), TForm8::RowSound);
    EXPECT_TRUE(w.options().GroupBox7->isVisible());
    sound->SoundOnClick();
    // After the switch handler runs, the options window's sound box is expected to be ticked.
    EXPECT_TRUE(w.options().CheckBox3->isChecked());
}

TEST(OptionsWeb, DownloadButtonsWaitForTheSiteAndDownloadsRefreshTheLists) {
    OptionsWindows w;
    TForm8& o = w.options();
    // The five download buttons span three windows, and none may be enabled before the site is
    // reachable.
    std::vector<QWidget*> downloads = {o.BitBtnB2, o.BitBtnC5, o.BitBtnA4, w.editor().BitBtn8, w.list().BitBtn2};
    for (QWidget* b : downloads) EXPECT_FALSE(b->isEnabled()) << S(b->objectName());
    client::WebBecameReachable();
    for (QWidget* b : downloads) EXPECT_TRUE(b->isEnabled()) << S(b->objectName());

    w.folder.write("themes/Fresh.thm", w.folder.read("themes/Wood Table.thm"));
    w.folder.write("players/fresh.vrk", ProfileText("Fresh", "1", "fresh"));
    std::string french = w.folder.read("univers/morvatel30_francais.lng");
    // Eight characters are replaced from the first "Fran", so the copy describes another language
    // and gets its own grid row.
    french.replace(french.find("Fran"), 8, "Nouveau");
    w.folder.write("univers/nouveau.lng", french);
    // One refresh must refill all three lists: themes, players and languages.
    client::RefreshDownloadedLists();
    EXPECT_FALSE(o.ListBoxC2->findItems("Fresh", Qt::MatchExactly).isEmpty());
    EXPECT_FALSE(o.ListBoxB1->findItems("fresh.vrk", Qt::MatchExactly).isEmpty());
    // Three rows are expected: English, French and the new file.
    EXPECT_EQ(o.StringGridA1->rowCount(), 3);
}

// Sound files with accented names are kept as Latin-1 model paths and found again through
// their file-system names; a name Latin-1 cannot hold is refused with a message.
TEST(OptionsPages, AccentedSoundFilesAreAcceptedAndOthersRefusedWithAMessage) {
    OptionsWindows w;
    TForm8& o = w.options();
    const QString folder = QString::fromStdString(w.folder.path());
    ASSERT_TRUE(QDir(folder).mkpath("sons"));
    // The copy's name holds "é", which Latin-1 can store as a single byte.
    QFile::copy(folder + "/players/standard/begin.wav", folder + QStringLiteral(u"/sons/d\u00e9but.wav"));
    o.OpenDialog1 = [&](QWidget*, const QString&) { return folder + QStringLiteral(u"/sons/d\u00e9but.wav"); };
    o.UpdateComponent();
    o.BitBtn3Click();
    // The literal is split after "\xE9". Without the split, the hex escape would also take in the
    // "b" that follows, because "b" is a hex digit.
    EXPECT_EQ(AppSettings().BeginningSoundPath, "sons/d\xE9" "but.wav");
    o.AudioOutputPresent = [] { return true; };
    // Listening turns the stored Latin-1 path back into the real file name and finds the file.
    o.BitBtn2Click();  // listening finds the file
    EXPECT_TRUE(w.messages.texts.empty());
    o.BitBtn7Click();
    // Unlike the start-up path, the music path is stored absolute, with the same Latin-1 byte.
    EXPECT_EQ(AppSettings().GameSoundPath, S(folder) + "/sons/d\xE9" "but.wav");

    // The name holds U+266B, which is outside Latin-1. It is refused with one box, and the
    // previous path is kept.
    o.OpenDialog1 = [&](QWidget*, const QString&) { return folder + QStringLiteral(u"/sons/\u266b.mp3"); };
    o.BitBtn7Click();
    ASSERT_EQ(w.messages.texts.size(), 1u);
    EXPECT_EQ(w.messages.texts[0], "This file name holds characters that cannot be stored");
    EXPECT_EQ(AppSettings().GameSoundPath, S(folder) + "/sons/d\xE9" "but.wav");
}

// A deletion's question is open while a download finishes and refills the lists: the file
// asked about goes, and the list shows what the folder holds.
TEST(OptionsWeb, ADeletionAskedWhileDownloadsRefillTheListsDeletesWhatWasAsked) {
    struct Row {
        const char* what;
        // Pointers to members let the same body run for the players list and for the themes list.
        QListWidget* TForm8::*list;
        QPushButton* TForm8::*deleteButton;
        std::string folder, suffix;  // a list text names folder + text + suffix
        std::string selected;        // the one to delete
        std::string arriving;        // the one the download brings
        std::function<std::string(OptionsWindows&)> content;
    };
    const Row rows[] = {
        {"player", &TForm8::ListBoxB1, &TForm8::BitBtnB1, "players/", "", "wall builder.vrk", "aaa.vrk",
         [](OptionsWindows&) { return ProfileText("Aaa", "1", "aaa"); }},
        {"theme", &TForm8::ListBoxC2, &TForm8::BitBtnC4, "themes/", ".thm", "Wood Table", "Aaa",
         [](OptionsWindows& w) { return w.folder.read("themes/Standard Theme.thm"); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        OptionsWindows w;
        TForm8& o = w.options();
        // Both lists are filled first, so the selected entry can be found.
        o.UpdateComponent2();
        o.Update_DonneesT();
        QListWidget* list = o.*r.list;
        list->setCurrentItem(list->findItems(Q(r.selected), Qt::MatchExactly).first());
        const int before = list->count();
        // The recorder is armed for the next box. While the delete question is open, it runs the
        // event loop and the callback, so the new file arrives and the lists refill before the
        // answer.
        w.messages.RunEventLoopWhileOpen(1, [&] {
            w.folder.write(r.folder + r.arriving + r.suffix, r.content(w));
            client::RefreshDownloadedLists();
        });
        (o.*r.deleteButton)->click();
        ASSERT_EQ(w.messages.texts.size(), 1u);
        // The question names the file that was selected before the refill.
        EXPECT_NE(w.messages.texts[0].find(r.selected), std::string::npos);
        EXPECT_FALSE(w.exists(r.folder + r.selected + r.suffix));
        // The count is unchanged because one entry left and one arrived.
        EXPECT_EQ(list->count(), before);
        EXPECT_TRUE(list->findItems(Q(r.selected), Qt::MatchExactly).isEmpty()) << "the deleted file is not listed";
        EXPECT_EQ(list->findItems(Q(r.arriving), Qt::MatchExactly).size(), 1) << "the downloaded one is";
        // Every listed entry exists on disk under the folder and suffix.
        for (int i = 0; i < list->count(); ++i)
            EXPECT_TRUE(w.exists(r.folder + S(list->item(i)->text()) + r.suffix)) << S(list->item(i)->text());
    }
}
