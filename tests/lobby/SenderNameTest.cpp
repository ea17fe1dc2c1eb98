/*
 * Checks SpeaksForAnother and Handshake::MayRefuse. SpeaksForAnother decides from a player list
 * whether a record's claimed name belongs to a listed player other than the entry at the record's
 * sender IP and port. MayRefuse answers from the role given to Start and from which peers were
 * invited or seated.
 */
#include <gtest/gtest.h>

#include "lobby/Handshake.h"
#include "lobby/SenderName.h"

using namespace lobby;

namespace {

// Sets both names to one value, so a test that needs them to differ overrides NameOther
// afterwards.
cJoueur user(const std::string& name, const std::string& ip, int port) {
    cJoueur u;
    u.NameC = u.NameOther = name;
    u.IP = ip;
    u.Port = port;
    return u;
}

// Extra carries the name the record claims; SenderIP and SenderPort pick the list entry it is
// compared with.
aMessage record(const std::string& ip, int port, const std::string& name) {
    aMessage m;
    m.Kind = 4;
    m.SenderIP = ip;
    m.SenderPort = port;
    m.Extra = name;
    return m;
}

} // namespace

// True only when some listed player holds the name and that player is not the entry at exactly the
// sender's IP and port. An empty or unknown name gives false.
TEST(SenderName, ARecordSignedByAnotherListedPlayerSpeaksForAnother) {
    // Bob, Carl and Eve behind one address; Dan elsewhere.
    const std::vector<cJoueur> list{user("Bob", "10.0.0.1", 5001), user("Carl", "10.0.0.1", 5002),
                                    user("Eve", "10.0.0.1", 5003), user("Dan", "10.0.0.9", 5001)};
    const struct {
        aMessage m;
        bool forAnother;
        const char* why;
    } cases[] = {
        {record("10.0.0.1", 5001, "Bob"), false, "the player listed there"},
        {record("10.0.0.1", 5001, "Eve"), true, "Eve under Bob's port"},
        {record("10.0.0.1", 5002, "Dan"), true, "Dan under Carl's port"},
        {record("10.0.0.1", 5009, "Eve"), true, "a listed player from a port nobody holds"},
        {record("10.0.0.1", 5001, ""), false, "no name given"},
        {record("10.0.0.1", 5001, "Zoe"), false, "a name nobody on the list has"},
        {record("10.0.0.7", 6000, "Zoe"), false, "an unlisted sender with an unlisted name"},
        {record("10.0.0.9", 5001, "Dan"), false, "the same port at another address is another entry"},
    };
    for (const auto& c : cases) EXPECT_EQ(SpeaksForAnother(c.m, list), c.forAnother) << c.why;
    // With an empty list the name belongs to nobody, so a case that was true above gives false
    // here.
    EXPECT_FALSE(SpeaksForAnother(record("10.0.0.1", 5001, "Eve"), {})) << "nobody listed";
}

// Either NameC or NameOther matches the entry at 5001. The alias sent from Bob's port 5002 counts
// as speaking for Anna.
TEST(SenderName, BothNamesOfTheListedPlayerAreHers) {
    cJoueur anna = user("Anna", "10.0.0.1", 5001);
    anna.NameOther = "Anna G.";
    const std::vector<cJoueur> list{anna, user("Bob", "10.0.0.1", 5002)};
    EXPECT_FALSE(SpeaksForAnother(record("10.0.0.1", 5001, "Anna G."), list));
    EXPECT_TRUE(SpeaksForAnother(record("10.0.0.1", 5002, "Anna G."), list));
}

// Invite alone stops a host from refusing that peer, but not a guest. Seat stops refusal in both
// roles, and a peer neither invited nor seated may be refused.
TEST(HandshakeRefusal, AHostDoesNotRefuseAPlayerItInvitedNorAnySideItsSeatedPlayer) {
    const Handshake::Peer anna{"10.0.0.1", 5001, "Anna;Anna"}, carl{"10.0.0.3", 5003, "Carl;Carl"};
    Handshake host;
    host.Start(Role::Host);
    host.Invite(anna);
    EXPECT_FALSE(host.MayRefuse(anna)) << "crossed invitations: the host's own one stands";
    EXPECT_TRUE(host.MayRefuse(carl));
    host.Seat(carl);
    EXPECT_FALSE(host.MayRefuse(carl));
    Handshake guest;
    guest.Start(Role::Guest);
    guest.Invite(anna);
    EXPECT_TRUE(guest.MayRefuse(anna)) << "a host reads a guest's refusal as nothing";
    guest.Seat(anna);
    EXPECT_FALSE(guest.MayRefuse(anna));
}
