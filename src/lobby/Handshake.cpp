/*
 * Decides what each relayed game-start message does, and tracks one side's set-up. HandshakeStep
 * looks up role, set-up state, message kind and sender class in a fixed table, and gives Ignore
 * for any combination the table lacks. Handshake keeps three peer sets (invited, seated, answered)
 * and a phase. State derives the set-up from them, Classify tells who a sender is, and StepFor
 * joins both into the table lookup.
 */
#include "lobby/Handshake.h"

#include <algorithm>
#include <array>

namespace lobby {

namespace {

using enum Role;
using enum Step;
// Invited names a member of both SetUp and Party, so it gets no alias here and is always written
// qualified.
constexpr SetUp Idle = SetUp::Idle, Accepted = SetUp::Accepted, Acknowledged = SetUp::Acknowledged,
                Listening = SetUp::Listening, Connecting = SetUp::Connecting, InGame = SetUp::InGame;
constexpr Party ChosenHost = Party::ChosenHost, SetUpGuest = Party::SetUpGuest, Stranger = Party::Stranger;

// Kinds: 3 refusal, 4 acceptance, 5 go (the host's answer to 6), 6 the guest's answer to a
// start, 7 start (the host listens).
constexpr std::array Rules{
    // A host seats a guest it invited that accepts, until it listens.
    HandshakeRule{Host, SetUp::Invited, 4, Party::Invited, TakeSeat},
    HandshakeRule{Host, Accepted, 4, Party::Invited, TakeSeat},
    // A listening host tells each guest of its set-up to connect, once.
    HandshakeRule{Host, Listening, 6, SetUpGuest, AnswerGo},
    // A guest takes as its host a host it invited that accepts or starts at once.
    HandshakeRule{Guest, SetUp::Invited, 4, Party::Invited, TakeSeat},
    HandshakeRule{Guest, SetUp::Invited, 7, Party::Invited, AnswerStart},
    // A guest follows its own host only.
    HandshakeRule{Guest, Accepted, 7, ChosenHost, AnswerStart},
    HandshakeRule{Guest, Accepted, 3, ChosenHost, HostGaveUp},
    HandshakeRule{Guest, Acknowledged, 5, ChosenHost, Connect},
    HandshakeRule{Guest, Acknowledged, 3, ChosenHost, HostGaveUp},
};

} // namespace

std::span<const HandshakeRule> HandshakeRules() { return Rules; }

Step HandshakeStep(Role role, SetUp state, int kind, Party from) {
    // No two rules share role, state, kind and sender, so the first match is the only one.
    // Example: a guest in Accepted that gets kind 7 from a stranger matches nothing and ignores
    // it.
    const auto it = std::find_if(Rules.begin(), Rules.end(), [&](const HandshakeRule& r) {
        return r.role == role && r.state == state && r.kind == kind && r.from == from;
    });
    return it == Rules.end() ? Ignore : it->step;
}

const char* NameOf(SetUp state) {
    switch (state) {
    case Idle: return "idle";
    case SetUp::Invited: return "invited";
    case Accepted: return "accepted";
    case Acknowledged: return "acknowledged";
    case Listening: return "listening";
    case Connecting: return "connecting";
    case InGame: return "in a game";
    }
    return "?";
}

const char* NameOf(Party party) {
    switch (party) {
    case Party::Invited: return "the invited player";
    case ChosenHost: return "the chosen host";
    case SetUpGuest: return "a guest of the set-up";
    case Stranger: return "a stranger";
    }
    return "?";
}

const char* NameOf(Step step) {
    switch (step) {
    case Ignore: return "ignore";
    case TakeSeat: return "take a seat";
    case AnswerStart: return "answer 6";
    case Step::Connect: return "connect";
    case AnswerGo: return "answer 5";
    case HostGaveUp: return "free the guest";
    }
    return "?";
}

void Handshake::Start(Role role) {
    role_ = role;
    phase_ = Phase::Agreeing;
    invited_.clear();
    seated_.clear();
    answered_.clear();
}

SetUp Handshake::State() const {
    switch (phase_) {
    // A phase past Agreeing sets the state by itself, whatever the sets hold.
    case Phase::Acknowledged: return Acknowledged;
    case Phase::Listening: return Listening;
    case Phase::Connecting: return Connecting;
    case Phase::InGame: return InGame;
    case Phase::Agreeing: break;
    }
    // While agreeing, any seated peer gives Accepted; otherwise any standing invitation gives
    // Invited.
    if (!seated_.empty()) return Accepted;
    return invited_.empty() ? Idle : SetUp::Invited;
}

void Handshake::Seat(const Peer& p) {
    seated_.insert(p);
    // A seated peer leaves the invited set, so Classify and Invited no longer report her as
    // invited.
    invited_.erase(p);
}

void Handshake::Unseat() {
    // Returns to Agreeing with the invitations kept, so State falls back to Invited or Idle.
    seated_.clear();
    answered_.clear();
    phase_ = Phase::Agreeing;
}

Party Handshake::Classify(const Peer& sender) const {
    // Seated is tested first: for a guest a seated peer is its host, and for a host it is one of
    // its guests.
    if (seated_.count(sender)) return role_ == Guest ? ChosenHost : SetUpGuest;
    if (invited_.count(sender)) return Party::Invited;
    return Stranger;
}

Step Handshake::StepFor(int kind, const Peer& sender) const {
    return HandshakeStep(role_, State(), kind, Classify(sender));
}

bool Handshake::MayAccept() const {
    const SetUp s = State();
    // A guest may accept only while it has no host; a host may also accept while Accepted, since
    // it still has room for another guest.
    if (role_ == Guest) return s == Idle || s == SetUp::Invited;
    return s == Idle || s == SetUp::Invited || s == Accepted;
}

bool Handshake::MayRefuse(const Peer& sender) const {
    if (Seated(sender)) return false;
    return !(role_ == Host && Invited(sender));
}

} // namespace lobby
