// The theme editor, the player list and the players page keep their designed sizes in both
// languages and with names of any length: a long name is shortened, never widens a window.
#include <QFile>

#include "OptionsFixture.h"
#include "settings/Language.h"
#include "sharedwin/ElidedLabel.h"

using client::TForm3;
using client::TForm8;

namespace {

// The long theme name is also used as a file name for a copied .thm file, so it has to be valid as
// one. The test expects this name not to fit the editor's file-name label at 520 by 340, and the
// profile name to be too long for the player list's row.
const std::string LongTheme = "A table of oak walnut and cherry for the long winter evenings by the fire";
const std::string LongProfile = "a player with a name far too long for any list of players";
const std::string LongTexture = "a texture of oak walnut and cherry wood for the long winter evenings.jpg";

// Layout requests are delivered first so that pending layouts resize their widgets before any size
// is read. Then the rest of the event queue runs.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

// ASSERT_TRUE in a void helper returns only from this helper. The calling test goes on with
// whatever language was in place.
void setLanguage(bool french) {
    ASSERT_TRUE(client::SwitchLanguage(french ? "morvatel30_francais.lng" : "morvatel30_english.lng",
                                       "The selected LNG file is erroneous or non-existent"));
}

// A window is at its designed size and needs no more.
void expectDesignedSize(QWidget* window, QSize designed) {
    // Both the size and the minimum size hint are checked: a window could sit at its designed size
    // while its hint asks for more. The object name goes with each failure to tell which window
    // broke.
    settle();
    EXPECT_EQ(window->size(), designed) << window->objectName().toStdString();
    EXPECT_LE(window->minimumSizeHint().width(), designed.width()) << window->objectName().toStdString();
    EXPECT_LE(window->minimumSizeHint().height(), designed.height()) << window->objectName().toStdString();
}

} // namespace

TEST(WindowSizes, TheThemeEditorAndThePlayerListKeepTheirSizeInBothLanguagesAndForLongNames) {
    // Runs before the windows open. It copies the shipped Wood Table theme and texture under the
    // long names, and writes a profile whose file name is the long profile name.
    OptionsWindows w([](TempFolder& f) {
        QFile::copy(QString::fromStdString(f.path() + "/themes/Wood Table.thm"),
                    QString::fromStdString(f.path() + "/themes/" + LongTheme + ".thm"));
        f.write("players/" + LongProfile + ".vrk", ProfileText(LongProfile + " the second", "3", LongProfile));
        QFile::copy(QString::fromStdString(f.path() + "/themes/textures/wood_table.jpg"),
                    QString::fromStdString(f.path() + "/themes/textures/" + LongTexture));
    });
    struct Row {
        const char* what;
        bool french;
        std::string theme, profile;
    };
    // "English again" comes after French with a different theme and profile, so a size left over
    // from the French texts would show there.
    const Row rows[] = {
        {"English", false, "Standard Theme", "counting clara.vrk"},
        {"French", true, "Standard Theme", "counting clara.vrk"},
        {"English again", false, "Wood Table", "standard player.vrk"},
        {"long names, English", false, LongTheme, LongProfile + ".vrk"},
        {"long names, French", true, LongTheme, LongProfile + ".vrk"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        setLanguage(r.french);
        TForm3& e = w.editor();
        // Runs before ListBoxC2 is searched. The search below requires the row's theme to be an
        // exact item of the list.
        w.options().Update_DonneesT();
        {
            // The blocker stops ListBoxC2 from emitting signals for the selection made here. It is
            // released at the end of the block, before BitBtnC6 opens the editor.
            const QSignalBlocker quiet(w.options().ListBoxC2);
            const auto found = w.options().ListBoxC2->findItems(client::Q(r.theme), Qt::MatchExactly);
            ASSERT_FALSE(found.isEmpty());
            w.options().ListBoxC2->setCurrentItem(found.first());
        }
        w.options().BitBtnC6->click();
        ASSERT_TRUE(e.isVisible());
        // Each of the editor's four pages, 0 to 3, must keep 520 by 340, not only the one opened
        // first.
        for (int page = 0; page < 4; ++page) {
            e.ShowPage(page);
            SCOPED_TRACE("theme editor page " + std::to_string(page));
            expectDesignedSize(&e, QSize(520, 340));
        }
        // The label holds the whole relative name even when it draws a shortened one; here that is
        // "themes/" + theme + ".thm".
        EXPECT_EQ(client::S(e.FileName->text()), "themes/" + r.theme + ".thm") << "the whole name is kept";
        auto* name = dynamic_cast<client::ElidedLabel*>(e.FileName);
        ASSERT_NE(name, nullptr);
        // A shipped theme's file name is read whole at the designed size.
        if (r.theme != LongTheme) EXPECT_TRUE(name->Fits()) << e.FileName->width() << " pixels";
        // A long texture name is shortened in the preview and leaves the editor its size.
        e.ShowPage(1);
        // One short texture and the long copy. After each selection the editor keeps its size and
        // StaticText1 holds the full name, but only the short one fits.
        for (const std::string& texture : {std::string("midnight_table.jpg"), LongTexture}) {
            SCOPED_TRACE(texture);
            const auto found = e.FileListBox1->findItems(client::Q(texture), Qt::MatchExactly);
            ASSERT_FALSE(found.isEmpty());
            e.FileListBox1->setCurrentItem(found.first());
            expectDesignedSize(&e, QSize(520, 340));
            EXPECT_EQ(client::S(e.StaticText1->text()), texture);
            auto* shown = dynamic_cast<client::ElidedLabel*>(e.StaticText1);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->Fits(), texture != LongTexture);
        }
        if (r.theme == LongTheme) {
            // Shortened on the window, whole in its hint.
            EXPECT_FALSE(name->Fits());
            // The label is repainted before its tooltip is read; the tooltip must then equal the
            // whole text.
            e.FileName->repaint();
            EXPECT_EQ(e.FileName->toolTip(), e.FileName->text());
        }
        // The editor is rejected so the next row opens it afresh through BitBtnC6.
        e.reject();

        client::TForm9& list = w.list();
        // Mode and CurrentProfile are set before show. The list is expected to have the row's
        // profile selected once it has shown and settled.
        list.Mode = 0;
        list.CurrentProfile = r.profile;
        list.show();
        settle();
        ASSERT_TRUE(list.ListBox1->currentItem());
        EXPECT_EQ(client::S(list.ListBox1->currentItem()->text()), r.profile);
        expectDesignedSize(&list, QSize(440, 260));
        list.close();
    }
    // English is restored for the tests that follow.
    setLanguage(false);
}

// The players page shows every shipped profile's file name whole.
TEST(WindowSizes, ThePlayersPageShowsTheShippedProfileNamesWhole) {
    OptionsWindows w;
    TForm8& o = w.options();
    for (const bool french : {false, true}) {
        SCOPED_TRACE(french ? "French" : "English");
        setLanguage(french);
        o.show();
        o.ShowPage(TForm8::RowPlayers);
        settle();
        // More than three profiles are required, so the check is not passed by an almost empty
        // list.
        ASSERT_GT(o.ListBoxB1->count(), 3);
        for (int i = 0; i < o.ListBoxB1->count(); ++i) {
            const QString name = o.ListBoxB1->item(i)->text();
            const QRect shown = o.ListBoxB1->visualItemRect(o.ListBoxB1->item(i));
            // Each name plus 6 pixels must fit within the narrower of its item rectangle and the
            // viewport. A row wider than the visible area therefore does not count as showing its
            // name whole.
            EXPECT_LE(o.ListBoxB1->fontMetrics().horizontalAdvance(name) + 6,
                      std::min(shown.width(), o.ListBoxB1->viewport()->width()))
                << client::S(name);
        }
        // The options window must stay at TForm8's ClientWidth by ClientHeight in both languages
        // after the players page is shown.
        EXPECT_EQ(o.size(), QSize(TForm8::ClientWidth, TForm8::ClientHeight));
    }
    // English is restored for the tests that follow.
    setLanguage(false);
}
