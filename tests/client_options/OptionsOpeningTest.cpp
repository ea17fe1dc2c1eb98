// How the options window and the windows it opens are placed, owned and refreshed.
#include "OptionsFixture.h"
#include "client/VueConnexionsc.h"
#include "client/WindowHooks.h"
#include "settings/Language.h"

using client::AppSettings;
using client::TForm8;
using client::S;

TEST(OptionsOpening, TheWindowHasItsSizeAndSitsInTheMiddleOfTheMainWindow) {
    OptionsWindows w;
    w.main().move(100, 50);
    TForm8& o = w.options();
    // The menu item shows the window, and centring is done against the main window after its move
    // to (100, 50).
    w.main().Options1->trigger();
    ASSERT_TRUE(o.isVisible());
    EXPECT_EQ(o.size(), QSize(TForm8::ClientWidth, TForm8::ClientHeight));
    // A tolerance of 2 pixels allows for rounding when halving odd size differences.
    EXPECT_LE((o.frameGeometry().center() - w.main().frameGeometry().center()).manhattanLength(), 2);
    EXPECT_TRUE(o.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(OptionsOpening, EditorAndPlayerListOpenModallyInFrontOfTheirOpener) {
    OptionsWindows w;
    TForm8& o = w.options();
    o.show();
    o.Update_DonneesT();
    o.BitBtnC6->click();
    client::TForm3& editor = w.editor();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.isModal());
    // The editor opened from the options window has that window as its parent, and it is modal.
    EXPECT_EQ(editor.parentWidget(), &o);
    EXPECT_TRUE(editor.windowFlags() & Qt::WindowStaysOnTopHint) << "above an opener that stays on top";
    editor.reject();
    o.BitBtn1->click();
    client::TForm9& list = w.list();
    EXPECT_TRUE(list.isModal());
    EXPECT_EQ(list.parentWidget(), &o);
    list.reject();
    // From the main menu the list belongs to the main window again.
    for (QAction* a : w.main().Plug1->actions())
        if (a->objectName() == "Listedesjoueurs1") a->trigger();
    EXPECT_TRUE(list.isVisible());
    // Opened from the main menu, the list is re-parented to the main window and loses the
    // stay-on-top flag.
    EXPECT_EQ(list.parentWidget(), &w.main());
    EXPECT_FALSE(list.windowFlags() & Qt::WindowStaysOnTopHint);
    list.reject();
}

TEST(OptionsOpening, ApplyingALanguageKeepsTheLanguagesPageInView) {
    OptionsWindows w;
    TForm8& o = w.options();
    o.show();
    o.ShowPage(TForm8::RowLanguages);
    // The French row is selected directly, without the click handler. BitBtnA1 applies whichever
    // row is current.
    for (int r = 0; r < o.StringGridA1->rowCount(); ++r)
        if (o.StringGridA1->item(r, 1) && o.StringGridA1->item(r, 1)->text() == "morvatel30_francais.lng")
            o.StringGridA1->setCurrentCell(r, 0);
    o.BitBtnA1->click();
    ASSERT_EQ(AppSettings().LngFilePath, "morvatel30_francais.lng");
    // The page stays on languages: its frame is visible and the game frame is not.
    EXPECT_EQ(o.SelectedRow(), TForm8::RowLanguages);
    EXPECT_TRUE(o.GroupBoxA1->isVisible());
    EXPECT_FALSE(o.GroupBox2->isVisible());
}

// The lobby's opener (a refused account) leaves a shown window as the user has it: the edit
// in course, the page, and the account still to be checked; a hidden one opens refilled on
// its network page.
TEST(OptionsOpening, TheLobbysOpenerLeavesAShownWindowAsTheUserHasIt) {
    OptionsWindows w;
    TForm8& o = w.options();
    w.main().Options1->trigger();
    // The page is recorded while the window is shown. It must not already be the network page, or
    // the last check would prove nothing.
    const int page = o.SelectedRow();
    ASSERT_NE(page, TForm8::RowNetwork);
    QTest::keyClicks(o.Edit114, "bob");
    ASSERT_TRUE(o.AccountEdited);
    // The settings change behind the open window. The shown window must keep "bob" and the pending
    // account edit.
    AppSettings().Surname = "carol";
    w.main().OpenNetworkOptions();
    EXPECT_TRUE(o.isVisible());
    EXPECT_TRUE(o.AccountEdited);
    EXPECT_EQ(o.Edit114->text(), "bob");
    EXPECT_EQ(o.SelectedRow(), page);

    // Once the window is hidden, the same opener refills it from the settings ("carol"), clears
    // the edit flag and switches to the network page.
    o.hide();
    w.main().OpenNetworkOptions();
    EXPECT_TRUE(o.isVisible());
    EXPECT_FALSE(o.AccountEdited);
    EXPECT_EQ(o.Edit114->text(), "carol");
    EXPECT_EQ(o.SelectedRow(), TForm8::RowNetwork);
}

TEST(OptionsOpening, SubmitIsOfferedWhileTheLobbyHasNotSeenTheAccountAccepted) {
    OptionsWindows w;
    TForm8& o = w.options();
    auto* lobby = static_cast<client::TForm14*>(client::AppForms().Form14);
    ASSERT_NE(lobby, nullptr);
    struct Case {
        bool web, accepted, enabled;
    };
    // Submit is enabled only when the web menu is on and the lobby has not accepted the account;
    // the other two rows leave it off.
    for (const Case& c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
        w.main().Web1->setEnabled(c.web);
        lobby->AccountAccepted = c.accepted;
        // UpdateComponent works out the button's state again from both inputs.
        o.UpdateComponent();
        EXPECT_EQ(o.Button112->isEnabled(), c.enabled) << c.web << c.accepted;
    }
}

TEST(OptionsOpening, TheSiteAnsweringRaisesNoBoxForABadSeatProfile) {
    // The seat profile holds only its header line, with no other data.
    OptionsWindows w([](TempFolder& f) { f.write("players/standard player.vrk", "[Morvatel player]\r\n"); });
    // Boxes raised while the fixture was set up are cleared, so only those raised by the site
    // answering are counted.
    w.messages.texts.clear();
    client::WebBecameReachable();
    EXPECT_TRUE(w.messages.texts.empty());
    // The download buttons still turn on despite the bad profile.
    EXPECT_TRUE(w.options().BitBtnB2->isEnabled());
    EXPECT_TRUE(w.options().BitBtnC5->isEnabled());
}

// Every page, visited one after the other in English and in French, fits the window's client
// area: the window keeps its size and each page has at least the room its controls need.
TEST(OptionsOpening, EveryPageFitsTheWindowInBothLanguages) {
    OptionsWindows w;
    TForm8& o = w.options();
    w.main().Options1->trigger();
    ASSERT_TRUE(o.isVisible());
    for (const bool french : {false, true}) {
        if (french)
            ASSERT_TRUE(client::SwitchLanguage("morvatel30_francais.lng", "The selected LNG file is erroneous or non-existent"));
        for (int row = 0; row < TForm8::RowCount; ++row) {
            o.ShowPage(row);
            // Posted layout requests are flushed first so that widths, heights and size hints
            // reflect the page just shown.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            SCOPED_TRACE(std::string(french ? "French" : "English") + ", row " + std::to_string(row));
            EXPECT_EQ(o.width(), TForm8::ClientWidth);
            EXPECT_EQ(o.height(), TForm8::ClientHeight);
            for (QGroupBox* page : {o.GroupBox2, o.GroupBox11, o.GroupBoxB1, o.GroupBoxC1, o.GroupBoxA1}) {
                // Only the frame on view is measured, because hidden frames have no layout to
                // check.
                if (!page->isVisible()) continue;
                const QSize need = page->minimumSizeHint();
                // The widest control tells which one does not fit.
                QString widest;
                int widestWidth = 0;
                for (QWidget* c : page->findChildren<QWidget*>())
                    if (c->isVisible() && !qobject_cast<QGroupBox*>(c) && c->minimumSizeHint().width() > widestWidth) {
                        widestWidth = c->minimumSizeHint().width();
                        widest = c->objectName() + " \"" + c->property("text").toString() + "\"";
                    }
                // The frame must be at least as wide as its own minimum hint. The widest control
                // is reported to name the likely overflow.
                EXPECT_GE(page->width(), need.width())
                    << page->objectName().toStdString() << "; widest: " << S(widest) << " " << widestWidth;
                EXPECT_GE(page->height(), need.height()) << page->objectName().toStdString();
            }
        }
    }
}
