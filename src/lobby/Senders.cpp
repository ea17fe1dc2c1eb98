/*
 * Owns one HTTP component per lobby request code, each created with the shared deadline. The
 * components' success and failure signals are forwarded as two signals tagged with the code. Send
 * records a per-code tag, and Tag reports it back. One process-wide instance, owned by the
 * application object, is created lazily by AppSenders.
 */
#include "lobby/Senders.h"

#include <QCoreApplication>
#include <QPointer>

namespace lobby {

Senders::Senders(QObject* parent) : QObject(parent) {
    for (int code : Codes) {
        auto* c = new platform::HttpComponent(QStringLiteral("NMHTTP%1").arg(code), this);
        c->SetDeadline(DeadlineMs);
        components_[code] = c;
        // The lambda captures code, so a single Replied signal tells which component answered.
        connect(c, &platform::HttpComponent::Success, this,
                [this, code](const QByteArray& body) { emit Replied(code, body); });
        connect(c, &platform::HttpComponent::Failure, this,
                [this, code](const QString& reason) { emit Failed(code, reason); });
    }
}

void Senders::ApplyProxy(bool isProxy, const std::string& host, int port) {
    for (int code : Codes) ApplyProxy(code, isProxy, host, port);
}

void Senders::ApplyProxy(int code, bool isProxy, const std::string& host, int port) {
    auto it = components_.find(code);
    // A code without a component is ignored.
    if (it == components_.end()) return;
    if (isProxy) it->second->SetProxy(host, port);
    else it->second->ClearProxy();
}

bool Senders::Send(int code, const std::string& encodedUrl, quint64 tag) {
    auto it = components_.find(code);
    if (it == components_.end()) return false;
    // Tagged before the Get: it aborts the request it replaces, which then reports nothing.
    tags_[code] = tag;
    return it->second->Get(encodedUrl);
}

// Returns 0 for a code never sent on, the same as an untagged request.
quint64 Senders::Tag(int code) const {
    auto it = tags_.find(code);
    return it == tags_.end() ? 0 : it->second;
}

// at() throws for a code that has no component.
platform::HttpComponent& Senders::Component(int code) { return *components_.at(code); }

bool Senders::Busy(int code) const {
    auto it = components_.find(code);
    return it != components_.end() && it->second->Busy();
}

std::string Senders::LocalIPAddress(const std::string& siteUrl) const {
    // Component 1 always exists, because 1 is among Codes.
    return components_.at(1)->LocalAddressFor(siteUrl);
}

namespace {
// The QPointer becomes null once the object is deleted, so a later AppSenders call would create a
// new set.
QPointer<Senders>& appSenders() {
    static QPointer<Senders> senders;
    return senders;
}
} // namespace

Senders& AppSenders() {
    if (!appSenders()) {
        appSenders() = new Senders(QCoreApplication::instance());
        // Deleted while the application object still exists: its components' sockets must
        // not outlive it (a child of the application goes only after it).
        qAddPostRoutine([] { delete appSenders().data(); });
    }
    return *appSenders();
}

} // namespace lobby
