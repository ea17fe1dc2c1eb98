#pragma once
// The cases of the session-end tables both programs' lobby windows run: how a lobby session
// ends, and what it still had on its way when it ended.

namespace testsupport {

enum class End { Disconnect, RefusedPoll, FailedRequest, Close };
enum class OnItsWay { LogIn, PollBatch, Presence, Message, Notice, Check };

inline const char* NameOf(End e) {
    switch (e) {
    case End::Disconnect: return "Disconnect";
    case End::RefusedPoll: return "a refused poll";
    case End::FailedRequest: return "a failed request";
    case End::Close: return "closing the window";
    }
    return "?";
}

inline const char* NameOf(OnItsWay o) {
    switch (o) {
    case OnItsWay::LogIn: return "a log-in";
    case OnItsWay::PollBatch: return "a poll batch";
    case OnItsWay::Presence: return "a presence request";
    case OnItsWay::Message: return "a message";
    case OnItsWay::Notice: return "a notice";
    case OnItsWay::Check: return "a check";
    }
    return "?";
}

} // namespace testsupport
