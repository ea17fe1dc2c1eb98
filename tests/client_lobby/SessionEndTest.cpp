// A lobby session ends everything it started: whatever of it is still on its way when it
// ends (Disconnect, a refused poll, a failed request, the window's close) neither acts on,
// fails into nor stops the session the next Connect opens.
#include "LobbyFixture.h"
#include "client/LobbySenders.h"
#include "client/LoginCheck.h"
#include "support/SessionEnds.h"

namespace {

const std::string Ip = "127.0.0.1";
const std::string Users = "*01:" + UserRecordText("Bob", "Se", "fr", Ip, 3001) +
                          UserRecordText("Dan", "Se", "fr", Ip, 3004) + "*";
// What a late user list of the ended session would put in the new one's grid.
const std::string OldList = "*03:" + UserRecordText("Zed", "Se", "fr", Ip, 3009) + "*";

using testsupport::End;
using testsupport::NameOf;
using testsupport::OnItsWay;

// Starts what is to be on its way and waits until the site holds it. Each held request is
// answered, when released, with what would do the most harm in the next session: a failure
// for the session's own requests, a log-in for the log-in, competitions for the check.
bool StartOnItsWay(LobbyWindows& w, OnItsWay what) {
    client::TForm14& l = w.lobby();
    switch (what) {
    case OnItsWay::LogIn:
        w.site.HoldCodes({"01"});
        w.site.Queue("01", Users);
        l.ToolButton5Click();
        return WaitFor([&] { return w.site.Held() == 1; });
    case OnItsWay::PollBatch:
        w.site.HoldCodes({"07", "03"});
        w.site.Queue("07", FakeLobby::Failure);
        w.site.Queue("03", OldList);
        l.PollPhase = 1;
        l.Timer4Timer();
        return WaitFor([&] { return w.site.Held() == 2; });
    case OnItsWay::Presence:
        w.site.HoldCodes({"07"});
        w.site.Queue("07", FakeLobby::Failure);
        l.PollPhase = 1;
        l.Timer4Timer();
        return WaitFor([&] { return w.site.Held() == 1 && l.Timer4->isActive(); });
    case OnItsWay::Message:
        w.site.HoldCodes({"04"});
        w.site.Queue("04", FakeLobby::Failure);
        l.GridUsers->selectRow(0);
        l.ButtonInviteClick();
        return WaitFor([&] { return w.site.Held() == 1; });
    case OnItsWay::Notice:
        w.site.HoldCodes({"04"});
        w.site.Queue("04", FakeLobby::Failure);
        l.ClientACK(Ip, "3001");
        return WaitFor([&] { return w.site.Held() == 1; });
    case OnItsWay::Check:
        w.site.HoldCodes({"00"});
        w.site.Queue("00", "*00:[Other Cup;0]*");
        client::SendThroughLobby(client::NextLoginCheck());
        return WaitFor([&] { return w.site.Held() == 1; });
    }
    return false;
}

// Ends the session; true once the window can connect again.
bool EndSession(LobbyWindows& w, End how) {
    client::TForm14& l = w.lobby();
    switch (how) {
    case End::Disconnect: l.ToolButton6->click(); break;
    case End::RefusedPoll:
    case End::FailedRequest:
        w.site.Queue("5", how == End::RefusedPoll ? "*rj:ar**" : FakeLobby::Failure);
        l.PollPhase = 0;
        l.Timer4Timer();
        break;
    case End::Close: l.close(); break;
    }
    return WaitFor([&] { return l.ToolButton5->isEnabled() && !l.Http->Busy(2); });
}

// One user-list poll of the session, answered with Users; a notice of the ended session may
// still be on its way meanwhile.
bool PollUsers(LobbyWindows& w) {
    client::TForm14& l = w.lobby();
    const std::size_t before = w.site.Count("03");
    w.site.Queue("03", "*03:" + Users.substr(4));
    l.PollPhase = 1;
    l.Timer4Timer();
    return WaitFor([&] { return w.site.Count("03") > before && l.Timer4->isActive() && !l.Http->Busy(7); });
}

// One cell of the table: a first session, what is on its way, its end, a second session
// while that comes back, and the second session's own end.
void RunCase(End end, OnItsWay way) {
    LobbyWindows w;
    client::TForm14& l = w.lobby();
    l.show();
    if (way != OnItsWay::LogIn) {
        ASSERT_TRUE(w.LogIn(Users));
        ASSERT_TRUE(w.PollUsers("*03:" + Users.substr(4)));
    }
    ASSERT_TRUE(StartOnItsWay(w, way));
    ASSERT_TRUE(EndSession(w, end));
    const std::size_t told = w.windows.messages.texts.size();
    EXPECT_EQ(w.site.Count("02"), 1u) << "one leave for the ended session";
    EXPECT_FALSE(l.Timer4->isActive());

    // The next session logs in; then what the ended one left on its way comes back, before
    // the new session sends anything of its own on the same components.
    w.site.StopHolding();
    if (end == End::Close) l.show();
    ASSERT_TRUE(w.LogIn(Users));
    const std::size_t polls = w.site.Count("5") + w.site.Count("03");
    w.site.Release();
    Pump(300);
    EXPECT_TRUE(l.LoggedIn());
    EXPECT_TRUE(l.CurrentSession().IsOpen());
    EXPECT_EQ(w.windows.messages.texts.size(), told) << "no failure of the old session is told";
    EXPECT_EQ(l.Cell(1, 0), "Bob-o") << "the old session's user list is not taken";
    EXPECT_EQ(l.RowCount(), 3);
    EXPECT_EQ(l.ComboBox1->currentText().toStdString(), "(None competition)");
    EXPECT_EQ(w.site.Count("5") + w.site.Count("03"), polls) << "no poll of the old session";
    EXPECT_EQ(w.site.Count("02"), 1u);

    // The new session polls on, and leaves once when it ends.
    ASSERT_TRUE(PollUsers(w));
    EXPECT_TRUE(l.ButtonInvite->isEnabled());
    ASSERT_TRUE(w.PollMessages("*05:*"));
    l.ToolButton6->click();
    ASSERT_TRUE(WaitFor([&] { return l.ToolButton5->isEnabled() && !l.Http->Busy(2); }));
    EXPECT_EQ(w.site.Count("02"), 2u);
}

} // namespace

TEST(SessionEnd, NothingOfAnEndedSessionActsFailsIntoOrStopsTheNextOne) {
    const std::pair<End, std::vector<OnItsWay>> table[] = {
        // A log-in on its way can only be ended by the close: Disconnect is off until it
        // is answered, and nothing polls before.
        {End::Close, {OnItsWay::LogIn, OnItsWay::PollBatch, OnItsWay::Presence, OnItsWay::Message,
                      OnItsWay::Notice, OnItsWay::Check}},
        {End::Disconnect, {OnItsWay::PollBatch, OnItsWay::Presence, OnItsWay::Message, OnItsWay::Notice,
                           OnItsWay::Check}},
        {End::RefusedPoll, {OnItsWay::PollBatch, OnItsWay::Presence, OnItsWay::Message, OnItsWay::Notice,
                            OnItsWay::Check}},
        {End::FailedRequest, {OnItsWay::PollBatch, OnItsWay::Presence, OnItsWay::Message, OnItsWay::Notice,
                              OnItsWay::Check}},
    };
    for (const auto& [end, ways] : table)
        for (OnItsWay way : ways) {
            SCOPED_TRACE(std::string(NameOf(way)) + " on its way, the session ended by " + NameOf(end));
            RunCase(end, way);
        }
}
