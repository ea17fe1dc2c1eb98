/*
 * Decides whether a relayed message's sender name belongs to a listed player other than the one
 * listed at the message's address and port.
 */
#include "lobby/SenderName.h"

#include <algorithm>

namespace lobby {

namespace {
bool named(const cJoueur& u, const std::string& name) { return u.NameC == name || u.NameOther == name; }
} // namespace

bool SpeaksForAnother(const aMessage& m, const std::vector<cJoueur>& users) {
    if (m.Extra.empty()) return false;
    if (std::none_of(users.begin(), users.end(), [&](const cJoueur& u) { return named(u, m.Extra); })) return false;
    const int at = ReturnIndexIP(users, m.SenderIP, m.SenderPort);
    // The name counts as that user's own when it matches either of their two listed names.
    return at < 0 || !named(users[at], m.Extra);
}

} // namespace lobby
