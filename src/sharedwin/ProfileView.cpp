/*
 * Lays out one profile's text labels, six stars and an 80 by 80 picture in a grid, naming each
 * control from a prefix so that two views can sit side by side under distinct object names. Show
 * stores the card and fills everything. showTexts writes the translated texts from that stored
 * card, and changeEvent reruns it on a language change. ClearDetails empties the texts and picture
 * and sets a flag that keeps showTexts from refilling them until the next Show. FillProfileList
 * fills a list with profile names, selects one and sizes the list to its widest name.
 */
#include <QSignalBlocker>
#include "sharedwin/ProfileView.h"

#include <QEvent>
#include <QGridLayout>
#include <QPixmap>
#include <QStyle>
#include <algorithm>

#include "settings/Settings.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"
#include "sharedwin/Captions.h"
#include "sharedwin/ElidedLabel.h"
#include "sharedwin/QtColors.h"

namespace client {

namespace {
// Creates a label of type T (a plain QLabel by default, ElidedLabel for the texts) and names it.
template <class T = QLabel> QLabel* label(QWidget* parent, const QString& name) {
    auto* l = new T(parent);
    l->setObjectName(name);
    return l;
}
} // namespace

ProfileView::ProfileView(QWidget* parent, const QString& prefix, bool withVersion, const char* versionName,
                         Texts texts)
    : QWidget(parent) {
    // An empty prefix still gives "Label", and "B" gives "LabelB", so Name becomes Label3 or
    // LabelB3.
    const QString p = prefix.isEmpty() ? QString("Label") : "Label" + prefix;
    // Names of any length are shortened to the window's width.
    Name = label<ElidedLabel>(this, p + "3");
    Origin = label<ElidedLabel>(this, p + "4");
    Editor = label<ElidedLabel>(this, p + "5");
    // Version stays null without withVersion, and the grid and showTexts both check for that; a
    // given versionName replaces the prefixed name.
    if (withVersion) Version = label<ElidedLabel>(this, versionName ? QString(versionName) : p + "6");
    QFont bold = Name->font();
    bold.setBold(true);
    Name->setFont(bold);
    Picture = label(this, "Image" + prefix + "1");
    // A fixed size with scaled contents stretches any picture to 80 by 80.
    Picture->setFixedSize(80, 80);
    Picture->setFrameShape(QFrame::StyledPanel);
    Picture->setScaledContents(true);
    auto* starRow = new QHBoxLayout;
    starRow->setSpacing(1);
    for (int k = 0; k < 6; ++k) {
        // The names run star1 to star6, or starB1 to starB6 with prefix "B".
        Stars[k] = label(this, QString("star%1%2").arg(prefix).arg(k + 1));
        // The sixth star marks a champion profile.
        Stars[k]->setText(k == 5 ? platform::Glyph(U'\U0000272A') : platform::Glyph(U'\U00002605'));
        Stars[k]->setStyleSheet(k == 5 ? "color: #c00000" : "color: #d0a000");
        starRow->addWidget(Stars[k]);
    }
    starRow->addStretch();
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    if (texts == Texts::BelowPicture) {
        // The stars beside the picture, the texts under both at the whole width.
        grid->addWidget(Picture, 0, 0, Qt::AlignTop);
        grid->addLayout(starRow, 0, 1, Qt::AlignTop);
        grid->addWidget(Name, 1, 0, 1, 2);
        grid->addWidget(Origin, 2, 0, 1, 2);
        grid->addWidget(Editor, 3, 0, 1, 2);
        if (Version) grid->addWidget(Version, 4, 0, 1, 2);
    } else {
        // The picture spans the five rows of texts and stars in column 0.
        grid->addWidget(Picture, 0, 0, 5, 1, Qt::AlignTop);
        grid->addWidget(Name, 0, 1);
        grid->addWidget(Origin, 1, 1);
        grid->addWidget(Editor, 2, 1);
        grid->addLayout(starRow, 3, 1);
        if (Version) grid->addWidget(Version, 4, 1);
    }
    // Column 1 takes all spare width, so the elided labels grow there before they are shortened.
    grid->setColumnStretch(1, 1);
}

void ProfileView::Show(const ProfileCard& card) {
    card_ = card;
    cleared_ = false;
    showTexts();
    // Each star's visibility comes from StarShown, given the card's stars and the 1-based star
    // number.
    for (int k = 0; k < 6; ++k) Stars[k]->setVisible(StarShown(card.Stars, k + 1));
    QPixmap picture;
    // An empty or missing picture path leaves a null pixmap, which blanks the previous picture.
    if (!card.Picture.empty() && platform::FileExists(InProgramDir(card.Picture)))
        picture.load(platform::FileSystemPath(InProgramDir(card.Picture)));
    Picture->setPixmap(picture);
}

void ProfileView::showTexts() {
    const ProfileCard& card = *card_;
    // After ClearDetails these three labels stay empty through a language change, while the
    // version is still rewritten.
    if (!cleared_) {
        Editor->setText(Q(WindowText("Edited by") + " " + card.Editor));
        Name->setText(Q(card.Name));
        Origin->setText(Q(WindowText("from") + " " + card.Origin));
    }
    // An empty version clears the label instead of showing "Version : " with nothing after it.
    if (Version) Version->setText(card.Version.empty() ? QString() : Q(WindowText("Version") + " : " + card.Version));
}

void ProfileView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // card_ is empty before the first Show, and showTexts dereferences it, so the check is
    // required.
    if (event->type() == QEvent::LanguageChange && card_) showTexts();
}

void ProfileView::ClearDetails() {
    cleared_ = true;
    Editor->clear();
    Name->clear();
    Origin->clear();
    Picture->setPixmap(QPixmap());
}

void FillProfileList(QListWidget* list, const std::string& selected) {
    // The caller shows the selected profile once the list is filled.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const std::string& name : ListVrk()) list->addItem(Q(name));
    const auto found = list->findItems(Q(selected), Qt::MatchExactly);
    // An exact, case-sensitive match is needed; with duplicates the first wins, and an empty list
    // ends with no selection.
    if (!found.isEmpty()) list->setCurrentItem(found.first());
    else if (list->count() > 0) list->setCurrentRow(0);
    // As wide as its longest name, within bounds: the profile beside it takes the rest.
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->item(i)->text()));
    // The chrome covers both frame edges, a vertical scroll bar and a 12-pixel margin: a 150-pixel
    // name with frame 1 and scroll bar 16 gives 150 + 2 + 16 + 12 = 180, which lies within 120 to
    // 200.
    const int chrome = 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12;
    list->setFixedWidth(std::clamp(widest + chrome, MinProfileListWidth, MaxProfileListWidth));
}

} // namespace client
