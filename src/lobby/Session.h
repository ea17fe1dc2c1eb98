#pragma once
#include <QObject>
#include <QPointer>
#include <map>
#include <string>

#include "lobby/Senders.h"

// One lobby session: from a log-in to its end (Disconnect, a refusal, a failure, a close).
// Every request a session sends belongs to it; ending the session ends its requests; a reply
// or failure of another session than the one open now is dropped before it reaches any
// handler. Both programs read their lobby replies from a Session, never from the senders.
namespace lobby {

// How long a request may outlive the session that sent it.
enum class Reach {
    // The session's own (the log-in, the polls 03 and 5, the presence 07, the messages 04):
    // aborted when the session ends; a reply or failure that comes later is dropped.
    Session,
    // The session's last word (a leave 02, a result or an abandon 08): never aborted, so that
    // it reaches the site; its reply or failure still comes after the end, until the next
    // session begins.
    Last,
    // Of no session (the account check 00): never aborted by an end, its reply and failure
    // always come.
    Unbound,
};

// The reach of a request of that code when nothing else is said: the check (00) belongs to
// no session, a leave (02) and a result or abandon (08) are last words, the rest are the
// session's own.
Reach ReachOf(int code);

class Session : public QObject {
    Q_OBJECT
public:
    // Reads the replies of these senders (which may be shared: what another Session or a
    // caller sent on them does not reach this one's handlers, unless it is of no session).
    explicit Session(Senders& senders, QObject* parent = nullptr);
    // Ends the open session.
    ~Session() override;

    Senders& Http() const { return *senders_; }

    // A new session, at each log-in. An open session is ended first; the requests of every
    // earlier session still on their way are dropped from now on, their last words too.
    // Returns the new session's number (never 0, never the number of another Session's).
    quint64 Begin();
    // Ends the open session; nothing when none is open. Its requests still on their way are
    // aborted, except its last words; the replies and failures of its own requests that
    // still come are dropped.
    void End();
    bool IsOpen() const { return open_; }
    // The open session's number, or the last one's once it ended; 0 before the first.
    quint64 Number() const { return number_; }

    // Sends a request on component `code`. Of Reach::Session or Reach::Last, it belongs to
    // the open session (one sent while none is open belongs to the one that ended: a
    // Reach::Session request's reply is then dropped). False when it could not be started.
    bool Send(int code, const std::string& encodedUrl, Reach reach);
    // The same with the reach of the code (ReachOf).
    bool Send(int code, const std::string& encodedUrl) { return Send(code, encodedUrl, ReachOf(code)); }
    // A request of the open (or just ended) session runs on that component.
    bool OnItsWay(int code) const;

signals:
    // The reply or failure of a request of the open session, of a last word of the session
    // that ended last (no later one begun), or of a request of no session.
    void Replied(int code, const QByteArray& body);
    void Failed(int code, const QString& reason);

private:
    bool belongs(int code) const;

    QPointer<Senders> senders_;
    quint64 number_ = 0;
    bool open_ = false;
    std::map<int, bool> lastWord_;  // the request this session last sent on a component is a last word
};

} // namespace lobby
