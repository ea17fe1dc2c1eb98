#include "lobby/Session.h"

#include <atomic>

namespace lobby {

namespace {
// Numbers are unique in the process, so that two Sessions on the same senders (a window
// closed and made again) never take each other's replies.
std::atomic<quint64> lastNumber{0};
} // namespace

Reach ReachOf(int code) {
    if (code == 0) return Reach::Unbound;
    if (code == 2 || code == 8) return Reach::Last;
    return Reach::Session;
}

Session::Session(Senders& senders, QObject* parent) : QObject(parent), senders_(&senders) {
    connect(&senders, &Senders::Replied, this, [this](int code, const QByteArray& body) {
        if (belongs(code)) emit Replied(code, body);
    });
    connect(&senders, &Senders::Failed, this, [this](int code, const QString& reason) {
        if (belongs(code)) emit Failed(code, reason);
    });
}

Session::~Session() { End(); }

quint64 Session::Begin() {
    End();
    number_ = ++lastNumber;
    open_ = true;
    lastWord_.clear();
    return number_;
}

void Session::End() {
    if (!open_) return;
    open_ = false;
    if (!senders_) return;
    for (int code : Senders::Codes) {
        if (senders_->Tag(code) != number_ || lastWord_[code]) continue;
        senders_->Component(code).Abort();
    }
}

bool Session::Send(int code, const std::string& encodedUrl, Reach reach) {
    if (!senders_) return false;
    if (reach == Reach::Unbound) return senders_->Send(code, encodedUrl, 0);
    lastWord_[code] = reach == Reach::Last;
    // Before the first session, a request of none is tagged with a number nobody opens.
    if (number_ == 0) number_ = ++lastNumber;
    return senders_->Send(code, encodedUrl, number_);
}

bool Session::OnItsWay(int code) const {
    return senders_ && number_ != 0 && senders_->Tag(code) == number_ && senders_->Busy(code);
}

bool Session::belongs(int code) const {
    const quint64 tag = senders_->Tag(code);
    if (tag == 0) return true;
    if (tag != number_) return false;
    if (open_) return true;
    const auto it = lastWord_.find(code);
    return it != lastWord_.end() && it->second;
}

} // namespace lobby
