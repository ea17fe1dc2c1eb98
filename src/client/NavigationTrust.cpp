#include "client/NavigationTrust.h"

namespace client {

// The engine says neither which document started a navigation nor when one is shown in the
// place of the last: the source of a redirection is the last address asked for, and the
// document behind a link, a form or a reload is the one shown, trusted only when the last
// navigation led to the site and every navigation since its load was trusted too.
void NavigationTrust::Requested(Start start, bool toSite) {
    switch (start) {
    case Start::Program: navigation_ = true; break;
    case Start::History: navigation_ = false; break;
    case Start::Redirect: navigation_ = navigation_ && toSite_; break;
    case Start::Page:
    case Start::Reload: navigation_ = navigation_ && toSite_ && document_; break;
    }
    toSite_ = toSite;
    // The next document may run its scripts and show its title before its load ends: from
    // an untrusted navigation on, the document shown no longer commands either.
    if (!navigation_) document_ = false;
}

void NavigationTrust::Loaded(bool ok, bool fromSite) { document_ = ok && navigation_ && fromSite; }

} // namespace client
