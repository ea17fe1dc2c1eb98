// The server's window around a hosted game, driven as its owner would: the chat and
// next-round buttons, Connect in the middle of a game, the words of the game log, the
// invitations the robot cannot take, and the user list's columns.
#include <QHeaderView>
#include <QTextBlock>
#include <QTextDocument>
#include <QApplication>
#include <regex>
#include <set>

#include "ScriptedLobby.h"

namespace {

class GameWindow : public ScriptedLobby {
protected:
    void SetUp() override {
        ScriptedLobby::SetUp();
        Competitions = "[Free Play;0][Tour;1]";
    }

    void Start() {
        StartServer(SettingsText("robot", "pw", port), site.Url());
        main->show();
        main->showNormal();
    }

    // ann invites the robot and her program joins; true once the game runs and the join's
    // leave has been answered.
    bool Hosting(net::HeadlessGameWindow& window, std::unique_ptr<net::GameLinkGuest>& guest) {
        if (!InLobbyAndPolling()) return false;
        nextMessages = "*05:[2;stamp;127.0.0.1;3000;x;]*";
        if (!WaitFor([&] { return main->WSocketServer1->IsListening(); })) return false;
        guest = std::make_unique<net::GameLinkGuest>(window);
        guest->LobbyAddress = "127.0.0.1";
        guest->Connect("127.0.0.1", port);
        const int leaves = site.Count("req=02");
        return WaitFor([&] { return main->CurrentGame && window.Game && site.Count("req=02") > leaves; }) &&
               WaitFor([&] { return main->ToolButton5->isEnabled(); });
    }

    std::string history() const { return main->Memo2->toPlainText().toStdString(); }
};

} // namespace

// The chat button comes with the game, at the window's height less 188, usable only in a
// championship; it opens the chat. The next-round button is placed but never offered: the
// guest asks for each hand. Both go when the game does. (The server has gone to the
// notification area: each button's own shown state is what counts.)
TEST_F(GameWindow, TheChatButtonComesWithTheGameAndOnlyAChampionshipCanUseIt) {
    Start();
    const struct {
        int competition;  // item of the competitions list
        bool chat;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chat ? "a championship" : "a tournament");
        ASSERT_TRUE(InLobbyAndPolling());
        if (main->ComboBox1->currentIndex() != c.competition) {
            main->ToolButton6->click();
            ASSERT_TRUE(WaitFor([&] { return main->ToolButton5->isEnabled(); }));
            main->ComboBox1->setCurrentIndex(c.competition);
            main->ToolButton5->click();
        }
        EXPECT_TRUE(main->BitBtn1->isHidden());
        net::HeadlessGameWindow window;
        std::unique_ptr<net::GameLinkGuest> guest;
        ASSERT_TRUE(Hosting(window, guest));

        EXPECT_FALSE(main->BitBtn1->isHidden());
        EXPECT_EQ(main->BitBtn1->isEnabled(), c.chat);
        EXPECT_EQ(main->BitBtn1->y(), main->height() - 188);
        EXPECT_EQ(main->BitBtn1->text().toStdString(), "Send a message");
        EXPECT_EQ(main->Button1->x(), main->width() / 2 - 52);
        EXPECT_TRUE(main->Button1->isHidden());
        server::TForm12& chat = *server::AppForms().Form12;
        chat.hide();
        main->BitBtn1->click();
        EXPECT_EQ(chat.isVisible(), c.chat);
        chat.hide();

        guest.reset();
        ASSERT_TRUE(WaitFor([&] { return !main->CurrentGame; }));
        EXPECT_TRUE(main->BitBtn1->isHidden());
    }
}

// After the join's leave has been answered, Connect is offered: it asks first. No leaves the
// game as it is; Yes reports it abandoned once, drops it, clears the game's log and chat and
// takes the robot back into the lobby.
TEST_F(GameWindow, ConnectInAGameAsksAndOnlyYesEndsIt) {
    Start();
    net::HeadlessGameWindow window;
    std::unique_ptr<net::GameLinkGuest> guest;
    ASSERT_TRUE(Hosting(window, guest));
    EXPECT_TRUE(main->Connect1->isEnabled());
    EXPECT_FALSE(main->ToolButton6->isEnabled());
    EXPECT_FALSE(main->Disconnect1->isEnabled());
    EXPECT_FALSE(main->Timer4->isActive());

    server::TForm12& chat = *server::AppForms().Form12;
    main->BitBtn1->click();
    chat.Edit1->setText("bonne partie");
    chat.Button1->click();
    ASSERT_NE(chat.Memo1->toPlainText().toStdString().find("robot: bonne partie"), std::string::npos);
    QPlainTextEdit& log = *server::AppForms().Form4->Memo1;
    ASSERT_FALSE(log.toPlainText().isEmpty());
    const int logins = site.Count("req=01");

    {
        MessageRecorder no(platform::MsgAnswer::No);
        main->ToolButton5->click();
        ASSERT_EQ(no.texts.size(), 1u);
        EXPECT_EQ(no.texts[0], "Do you really want to stop the game ?");
    }
    Pump(300);
    ASSERT_TRUE(main->CurrentGame);
    EXPECT_FALSE(main->CurrentGame->GameOver);
    EXPECT_TRUE(main->WSocketServer1->IsListening());
    EXPECT_EQ(site.Count("req=01"), logins);
    EXPECT_EQ(site.Count("req=08"), 0);
    EXPECT_FALSE(log.toPlainText().isEmpty());

    {
        MessageRecorder yes(platform::MsgAnswer::Yes);
        main->Connect1->trigger();
        EXPECT_EQ(yes.texts.size(), 1u);
    }
    EXPECT_FALSE(main->CurrentGame);
    EXPECT_FALSE(main->WSocketServer1->IsListening());
    EXPECT_TRUE(main->BitBtn1->isHidden());
    EXPECT_TRUE(chat.Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(log.toPlainText().isEmpty());
    ASSERT_TRUE(InLobbyAndPolling());
    Pump(300);
    EXPECT_EQ(site.Count("req=08"), 1);
    EXPECT_EQ(site.Count("wres=5"), 1);
}

// The question runs the event loop while it is open: the guest leaving meanwhile ends the
// game, and its tick takes the robot back to the lobby. Yes then finds nothing to stop: no
// crash, one abandon, one log-in.
TEST_F(GameWindow, ConnectAnsweredAfterTheGuestLeftFindsTheGameGone) {
    Start();
    net::HeadlessGameWindow window;
    std::unique_ptr<net::GameLinkGuest> guest;
    ASSERT_TRUE(Hosting(window, guest));
    const int logins = site.Count("req=01");
    MessageRecorder yes(platform::MsgAnswer::Yes);
    yes.RunEventLoopWhileOpen(10000, [&] { guest.reset(); },
                              [&] { return !main->CurrentGame && site.Count("req=01") > logins; });
    main->ToolButton5->click();
    ASSERT_EQ(yes.texts.size(), 1u);
    EXPECT_EQ(yes.texts[0], "Do you really want to stop the game ?");
    ASSERT_TRUE(InLobbyAndPolling());
    Pump(300);
    EXPECT_EQ(site.Count("req=01"), logins + 1);
    EXPECT_EQ(site.Count("req=08"), 1);
    EXPECT_EQ(site.Count("wres=5"), 1);
}

// A hand every seat has won starts the same game over on the guest's join: the robot has
// already left the lobby's list for it and leaves nothing more.
TEST_F(GameWindow, TheRobotLeavesTheListOncePerGame) {
    Start();
    net::HeadlessGameWindow window;
    std::unique_ptr<net::GameLinkGuest> guest;
    ASSERT_TRUE(Hosting(window, guest));
    const int leaves = site.Count("req=02");
    net::JeuNet* first = main->CurrentGame.get();
    // The hand that every seat won has just ended, on both sides.
    for (net::JeuNet* g : {first, window.Game.get()}) {
        g->RoundWins = {1, 1, 1};
        g->RoundOver = true;
        g->AllSeatsWon = true;
    }
    guest->NextRound();  // the guest's join for the fresh game
    ASSERT_TRUE(WaitFor([&] { return main->CurrentGame && main->CurrentGame.get() != first; }));
    Pump(500);
    EXPECT_EQ(site.Count("req=02"), leaves);
    // The next game set up leaves the list again.
    guest.reset();
    ASSERT_TRUE(WaitFor([&] { return !main->CurrentGame; }));
    net::HeadlessGameWindow next;
    ASSERT_TRUE(Hosting(next, guest));
    EXPECT_EQ(site.Count("req=02"), leaves + 1);
}

// The log of a hosted game words every move "<name> joue le a de b" and every pass
// "<name> boude", the guest's as the server's own.
TEST_F(GameWindow, TheGameLogWordsMovesAndPassesOfEverySeatInFrench) {
    Start();
    main->CpuDelayTicks = 0;
    main->Timer1->setInterval(1);
    std::vector<std::string> lines;
    QPlainTextEdit& log = *server::AppForms().Form4->Memo1;
    QObject::connect(&log, &QPlainTextEdit::textChanged, [&] {
        const std::string last = log.document()->lastBlock().text().toStdString();
        if (!last.empty()) lines.push_back(last);
    });
    net::HeadlessGameWindow window;
    std::unique_ptr<net::GameLinkGuest> guest;
    ASSERT_TRUE(Hosting(window, guest));
    SideDriver driver(window, guest.get());
    ASSERT_TRUE(WaitFor(
        [&] {
            driver.tick();
            return !driver.finalWins.empty();
        },
        60000));

    const std::string cpu = main->Opponents[0].Name;
    const std::regex move("(ann|robot|" + cpu + ") joue le [0-6] de [0-6]");
    const std::regex pass("(ann|robot|" + cpu + ") boude");
    std::set<std::string> movers, passers;
    for (const std::string& l : lines) {
        std::smatch m;
        EXPECT_EQ(l.find(" plays "), std::string::npos) << l;
        EXPECT_EQ(l.find("sulks"), std::string::npos) << l;
        if (std::regex_match(l, m, move)) movers.insert(m[1]);
        if (std::regex_match(l, m, pass)) passers.insert(m[1]);
    }
    EXPECT_EQ(movers, (std::set<std::string>{"ann", "robot", cpu}));
    EXPECT_FALSE(passers.empty());
}

// An invitation the robot cannot take, because its sender is past the names it keeps of a
// long list or not listed at all, is named in the history; nobody is seated for it.
TEST_F(GameWindow, AnInvitationFromAPlayerTheRobotDoesNotListIsToldInTheHistory) {
    StartServer(SettingsText("robot", "pw", port, 0));
    ConnectedWithOneUser("127.0.0.1", 3000);
    std::string many = "*03:";
    for (int i = 0; i <= server::TForm1::LobbyUserLimit; ++i)
        many += "[p" + std::to_string(i) + ";p" + std::to_string(i) + ";FR;Cl;fr;now;10.0.0.1;" +
                std::to_string(4000 + i) + "]";
    many += "*";
    const struct {
        std::string users;
        std::string sender;
        std::string told;
    } cases[] = {
        {many, "10.0.0.1;" + std::to_string(4000 + server::TForm1::LobbyUserLimit),
         "Invitation of 10.0.0.1:4500 not accepted: the sender is not among the 500 players"},
        {"*03:" + Users + "*", "10.9.9.9;5000",
         "Invitation of 10.9.9.9:5000 not accepted: the sender is not in the list of connected players"},
        {many, "10.0.0.1;4499", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sender);
        main->OpponentCount = 0;
        main->NMHTTP3Success(c.users);
        const std::string before = history();
        main->NMHTTP5Success("*05:[2;stamp;" + c.sender + ";x;]*");
        main->Timer4->stop();
        const std::string added = history().substr(before.size());
        if (c.told.empty()) {
            EXPECT_EQ(added.find("not accepted"), std::string::npos);
            EXPECT_EQ(main->OpponentCount, 1);
        } else {
            EXPECT_NE(added.find(c.told), std::string::npos) << added;
            EXPECT_EQ(main->OpponentCount, 0);
        }
    }
}

// In either language the user list's titles and a long nickname show whole.
TEST_F(GameWindow, TheUserListShowsItsTitlesAndLongNicknamesWhole) {
    StartServer(SettingsText("robot", "pw", port));
    main->show();
    const std::string nick = "Bartholomew_Fitzgerald";
    for (const std::string language : {"mvtserver16_english.lng", "mvtserver16_francais.lng"}) {
        SCOPED_TRACE(language);
        server::TForm7& w = *server::AppForms().Form7;
        for (int r = 0; r < w.StringGrid1->rowCount(); ++r)
            if (w.StringGrid1->item(r, 1)->text().toStdString() == language) w.StringGrid1->setCurrentCell(r, 0);
        w.BitBtn3Click();
        ASSERT_EQ(server::AppSettings().LngFilePath, language);
        ConnectedWithOneUser("127.0.0.1", 3000, nick);
        QApplication::processEvents();
        QTableWidget& grid = *main->GridUsers;
        QHeaderView& header = *grid.horizontalHeader();
        for (int col = 0; col < grid.columnCount(); ++col) {
            const QString title = grid.horizontalHeaderItem(col)->text();
            EXPECT_GE(header.sectionSize(col), header.fontMetrics().horizontalAdvance(title)) << title.toStdString();
            const QString cell = grid.item(0, col)->text();
            EXPECT_GE(header.sectionSize(col), grid.fontMetrics().horizontalAdvance(cell)) << cell.toStdString();
        }
        EXPECT_EQ(grid.item(0, 0)->text().toStdString(), nick);
    }
}

// The computer seat sits on the robot's right: the right seat's profile gives both the name
// the lobby and the guests see and the play; the left seat's profile plays no part.
TEST_F(GameWindow, TheComputerSeatTakesItsNameAndItsPlayFromTheRightProfile) {
    server::ServerSettings s;
    server::ApplyDefaults(s);
    s.Surname = "robot";
    s.NetPassword = "pw";
    s.ServerPort = port;
    s.PlayWithCpu = 1;
    s.LeftPlayerFile = "bruno heavy.vrk";
    s.RightPlayerFile = "counting clara.vrk";
    std::string text;
    for (const std::string& line : server::SettingsLines(s)) text += line + "\r\n";
    StartServer(text, site.Url());
    main->show();
    ASSERT_TRUE(InLobbyAndPolling());
    ASSERT_GE(main->ListBox2->count(), 1);
    EXPECT_EQ(main->ListBox2->item(0)->text().toStdString(), "Counting Clara (CPU)");
    net::HeadlessGameWindow window;
    std::unique_ptr<net::GameLinkGuest> guest;
    ASSERT_TRUE(Hosting(window, guest));
    const Joueur& cpu = main->CurrentGame->Seats[main->CurrentGame->ComputerSeat];
    EXPECT_EQ(main->CurrentGame->ComputerSeat, 2);
    EXPECT_EQ(cpu.Name, "Counting Clara");
    EXPECT_EQ(cpu.Folder, "clara") << "the seat plays from the profile it is named after";
}
