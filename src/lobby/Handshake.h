#pragma once
#include <compare>
#include <set>
#include <span>
#include <string>

// The game-start handshake's rules, written once: what a relayed message of each kind does,
// by this side's role and set-up state and by who sent it. A combination the table does not
// name does nothing ("ignore"). Messages of kinds 1 to 4 are kept to be read whatever the
// table says; the table says only what they do to the set-up.
namespace lobby {

enum class Role { Host, Guest };

// Where this side stands in agreeing on a game.
enum class SetUp {
    Idle,          // nobody invited, nobody seated
    Invited,       // invited somebody, nobody seated yet
    Accepted,      // a host with a guest seated and room for another; a guest with its host
    Acknowledged,  // a guest that answered its host's start with 6
    Listening,     // a host that sent its starts and waits for its guests
    Connecting,    // a guest that obeyed its host's go and left the lobby
    InGame,        // a host whose guests have joined
};

// Who sent a message, as this side sees it.
enum class Party {
    Invited,     // a player this side invited (not seated)
    ChosenHost,  // the guest's host, in its first opponent slot
    SetUpGuest,  // a guest seated in this host's set-up
    Stranger,    // anyone else
};

enum class Step {
    Ignore,
    TakeSeat,     // kind 4: the sender takes the next opponent slot
    AnswerStart,  // kind 7: the guest seats the host when it has none, answers 6
    Connect,      // kind 5: the guest leaves the lobby and connects
    AnswerGo,     // kind 6: the host answers 5, once per guest of the set-up
    HostGaveUp,   // kind 3: the guest's host cannot start the game; the guest is free
};

struct HandshakeRule {
    Role role;
    SetUp state;
    int kind;
    Party from;
    Step step;
};

// Every rule that does something.
std::span<const HandshakeRule> HandshakeRules();
Step HandshakeStep(Role role, SetUp state, int kind, Party from);
const char* NameOf(SetUp state);
const char* NameOf(Party party);
const char* NameOf(Step step);

// One side's set-up during a session: whom it invited, who is seated, how far it got. The
// window that runs the handshake tells it what happened; it tells who a sender is and what
// the sender's message does.
class Handshake {
public:
    // A listed player: address and game port as the user list has them, and the nickname
    // listed there. Another nickname listed later at the same address and port is another
    // player: it is neither invited nor seated.
    struct Peer {
        std::string IP;
        int Port = 0;
        std::string Name;
        auto operator<=>(const Peer&) const = default;
    };

    // A new session (or the set-up given up): idle, nobody invited or seated.
    void Start(Role role);
    Role Side() const { return role_; }
    SetUp State() const;

    void Invite(const Peer& p) { invited_.insert(p); }
    // The sender of an accepted invitation, an acceptance or a start took an opponent slot.
    void Seat(const Peer& p);
    // The guest's host gave up: the guest is free again (its invitations still stand).
    void Unseat();
    void Acknowledge() { phase_ = Phase::Acknowledged; }
    void Listen() { phase_ = Phase::Listening; }
    void Connect() { phase_ = Phase::Connecting; }
    void Play() { phase_ = Phase::InGame; }

    Party Classify(const Peer& sender) const;
    // The player holds an opponent slot of this side's set-up (its guest, or its host).
    bool Seated(const Peer& p) const { return seated_.count(p) > 0; }
    const std::set<Peer>& SeatedPeers() const { return seated_; }
    Step StepFor(int kind, const Peer& sender) const;
    // The host's go goes once to each guest of its set-up: true the first time only.
    bool FirstGo(const Peer& guest) { return answered_.insert(guest).second; }
    // An invitation may be accepted now (by the user or by the robot).
    bool MayAccept() const;
    // This side invited the player and has not seated her.
    bool Invited(const Peer& p) const { return invited_.count(p) > 0; }
    // A refusal may answer the sender's invitation: never to a player seated in this set-up
    // (it would free her from it), nor from a host to a player it invited itself (their
    // invitations crossed: she may have accepted the host's already and would read its
    // refusal as the host giving up). Otherwise the invitation is marked answered unsent,
    // and this side's own invitation stands.
    bool MayRefuse(const Peer& sender) const;

private:
    enum class Phase { Agreeing, Acknowledged, Listening, Connecting, InGame };
    Role role_ = Role::Guest;
    Phase phase_ = Phase::Agreeing;
    std::set<Peer> invited_;
    std::set<Peer> seated_;
    std::set<Peer> answered_;
};

} // namespace lobby
