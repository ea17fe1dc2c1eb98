/*
 * Runs the sound control tool window: a pair of speaker buttons (only one shown, matching the main
 * window's Voice.SoundOn), a button that opens the options window on its sound page, and transport
 * buttons that drive the main window's music player. Each click handler acts, then calls
 * UpdateButton, which enables the transport buttons from the sound state, the devices,
 * AppSettings().SoundMode and whether music is playing. Sound on and off are written to both Voice
 * and the settings and saved at once. Closing the window unchecks the main window's sound control
 * menu item.
 */
#include "client/VueSon.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QProcess>
#include <QStyle>
#include <QVBoxLayout>

#include "sharedwin/Captions.h"
#include "client/Forms.h"
#include "sharedwin/QtColors.h"
#include "settings/Settings.h"
#include "client/UiText.h"
#include "client/VueOptions.h"
#include "client/Vuesc.h"
#include "platform/Latin1.h"
#include "platform/TextFile.h"

namespace client {

namespace {
// Makes a text button; the hint is set through SetHint.
QToolButton* button(QWidget* parent, const char* name, const QString& text, const std::string& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    SetHint(b, tip);
    return b;
}

// A button drawn with the style's own picture: every style has them, where a font may lack
// the symbol characters.
QToolButton* button(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const std::string& tip) {
    QToolButton* b = button(parent, name, QString(), tip);
    b->setIcon(parent->style()->standardIcon(icon));
    return b;
}
} // namespace

// The buttons are made and connected before FormCreate, which enables, hides and shows them.
TForm5::TForm5(QWidget* mainWindow) : QWidget(mainWindow, Qt::Tool) {
    setObjectName("TForm5");
    SetCaption(this, "Sound Control");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    SoundOn = button(this, "SoundOn", QStyle::SP_MediaVolume, "Switch the sound off");
    SoundOff = button(this, "SoundOff", QStyle::SP_MediaVolumeMuted, "Switch the sound on");
    BitBtn1 = button(this, "BitBtn1", "...", "Sound options");
    top->addWidget(SoundOn);
    top->addWidget(SoundOff);
    top->addStretch();
    top->addWidget(BitBtn1);
    layout->addLayout(top);
    auto* transport = new QHBoxLayout;
    IPrev = button(this, "IPrev", QStyle::SP_MediaSkipBackward, "Previous");
    IPlay = button(this, "IPlay", QStyle::SP_MediaPlay, "Play");
    IPause = button(this, "IPause", QStyle::SP_MediaPause, "Pause");
    IStop = button(this, "IStop", QStyle::SP_MediaStop, "Stop");
    INext = button(this, "INext", QStyle::SP_MediaSkipForward, "Next");
    IEject = button(this, "IEject", QStyle::SP_ArrowUp, "Eject");
    for (QToolButton* b : {IPrev, IPlay, IPause, IStop, INext, IEject}) transport->addWidget(b);
    layout->addLayout(transport);
    connect(SoundOn, &QToolButton::clicked, this, &TForm5::SoundOnClick);
    connect(SoundOff, &QToolButton::clicked, this, &TForm5::SoundOffClick);
    connect(IPlay, &QToolButton::clicked, this, &TForm5::IPlayClick);
    connect(IPause, &QToolButton::clicked, this, &TForm5::IPauseClick);
    connect(IStop, &QToolButton::clicked, this, &TForm5::IStopClick);
    connect(INext, &QToolButton::clicked, this, &TForm5::INextClick);
    connect(IPrev, &QToolButton::clicked, this, &TForm5::IPrevClick);
    connect(IEject, &QToolButton::clicked, this, &TForm5::IEjectClick);
    connect(BitBtn1, &QToolButton::clicked, this, &TForm5::BitBtn1Click);
    FormCreate();
}

// The main window's music player, which every transport handler goes through.
ClipPlayer& TForm5::music() const { return *AppForms().Form1->Music; }

void TForm5::FormCreate() {
    TForm1* main = AppForms().Form1;
    // Places the window 450 pixels right of and 30 below the main window's corner.
    if (main) move(main->x() + 450, main->y() + 30);
    const bool devices = main && main->Voice.SoundDevicesPresent;
    SoundOn->setEnabled(devices);
    SoundOff->setEnabled(devices);
    FormActivate();
    UpdateButton();
    // Shown at start only when the settings ask for it and sound devices were found.
    setVisible(AppSettings().DisplaySoundForm && devices);
}

void TForm5::FormActivate() {
    // Only the button matching the state is shown: SoundOn while sound is on, whose click switches
    // it off.
    const bool on = AppForms().Form1 && AppForms().Form1->Voice.SoundOn;
    SoundOn->setVisible(on);
    SoundOff->setVisible(!on);
}

void TForm5::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormActivate();
}

// The muted button is the one visible while sound is off, so its click switches sound on.
void TForm5::SoundOffClick() {
    AppForms().Form1->Voice.SoundOn = true;
    AppSettings().PutSound = true;
    SoundOn->show();
    SoundOff->hide();
    SaveSettings(this);
    UpdateButton();
}

void TForm5::SoundOnClick() {
    AppForms().Form1->Voice.SoundOn = false;
    AppSettings().PutSound = false;
    SoundOn->hide();
    SoundOff->show();
    // Keeps the options window's check box in step; it is checked while sound is off.
    if (TForm8* options = AppForms().Form8) options->CheckBox3->setChecked(!AppSettings().PutSound);
    SaveSettings(this);
    music().Stop();
    UpdateButton();
}

void TForm5::IPlayClick() {
    const Settings& s = AppSettings();
    // Mode 1 plays the game sound file, only when the path names an existing file; mode 2 plays
    // the CD; any other mode plays nothing.
    if (s.SoundMode == 1) {
        if (!s.GameSoundPath.empty() && platform::FileExists(s.GameSoundPath)) music().Play(s.GameSoundPath);
    } else if (s.SoundMode == 2) {
        music().PlayCd();
    }
    UpdateButton();
}

void TForm5::IPauseClick() {
    music().Pause();
    UpdateButton();
}

// Stop stops and Next goes to the next track.
void TForm5::IStopClick() {
    music().Stop();
    UpdateButton();
}

void TForm5::INextClick() {
    music().NextTrack();
    UpdateButton();
}

void TForm5::IPrevClick() {
    music().PreviousTrack();
    UpdateButton();
}

void TForm5::IEjectClick() {
    // Starts the system's eject command without waiting for it.
    QProcess::startDetached("eject", {});
    UpdateButton();
}

void TForm5::BitBtn1Click() {
    TForm8* options = AppForms().Form8;
    if (!options) return;
    // Opens the options on the sound page with its controls refreshed from the settings.
    options->ShowPage(TForm8::RowSound);
    options->UpdateComponent();
    options->UpdateComponent2();
    options->AccountEdited = false;
    options->show();
    options->raise();
}

void TForm5::UpdateButton() {
    TForm1* main = AppForms().Form1;
    if (!main) return;
    const Settings& s = AppSettings();
    const bool sound = main->Voice.SoundOn && main->Voice.SoundDevicesPresent;
    // Example: sound on, devices present, mode 1, nothing playing gives Play and Pause enabled and
    // Stop, Previous and Next disabled; Eject is enabled only in mode 2.
    const bool a = sound && s.SoundMode > 0;
    const bool playing = music().Playing();
    IPlay->setEnabled(a && !playing);
    IPause->setEnabled(a);
    IStop->setEnabled(a && playing);
    IPrev->setEnabled(a && playing);
    INext->setEnabled(a && playing);
    IEject->setEnabled(sound && s.SoundMode == 2);
}

void TForm5::closeEvent(QCloseEvent* event) {
    // Unchecks the main window's menu item so that it matches the closed window.
    if (TForm1* main = AppForms().Form1) main->Controleduson1->setChecked(false);
    QWidget::closeEvent(event);
}

} // namespace client
