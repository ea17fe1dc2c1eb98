#pragma once
#include <QLabel>
#include <QListWidget>
#include <QWidget>
#include <array>
#include <optional>
#include <string>

#include "settings/ProfileCard.h"

// The details of one player profile as the options window and the player list show them:
// editor, name, origin and version labels, six stars and the picture. The labels keep the
// names the windows give them (Label5 / LabelB5 ...).
namespace client {

class ProfileView : public QWidget {
    Q_OBJECT
public:
    // `prefix` starts every control's name: "" gives Label3, star1, Image1; "B" gives
    // LabelB3, starB1, ImageB1. withVersion adds the version label (Label6 or LabelB6).
    // Where the texts sit: beside the picture, or under it (a narrow place).
    enum class Texts { BesidePicture, BelowPicture };
    ProfileView(QWidget* parent, const QString& prefix, bool withVersion, const char* versionName = nullptr,
                Texts texts = Texts::BesidePicture);

    void Show(const ProfileCard& card);
    // An unreadable profile: editor, name, origin and picture emptied; the stars and
    // the version stay as they were.
    void ClearDetails();

    QLabel *Editor, *Name, *Origin, *Version = nullptr, *Picture;
    std::array<QLabel*, 6> Stars{};

protected:
    // The details shown are written again in the new language.
    void changeEvent(QEvent* event) override;

private:
    void showTexts();
    std::optional<ProfileCard> card_;  // the profile last shown
    bool cleared_ = false;             // its editor, name and origin emptied since
};

// Fills a list with the profile files of "players" and selects `selected`, or the first
// file when it is not listed. The list takes the width of its longest name, within these
// bounds (a longer name is shortened by the list).
inline constexpr int MinProfileListWidth = 120, MaxProfileListWidth = 200;

void FillProfileList(QListWidget* list, const std::string& selected);

} // namespace client
