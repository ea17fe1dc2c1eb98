/*
 * Builds lobby requests from the settings and hands them out: the login check goes through a
 * RequestMaker over the shared counters, other requests go through the process-wide senders, and
 * game-start notices go out on components the caller owns.
 */
#include "client/LobbySenders.h"

#include "client/Forms.h"
#include "settings/Settings.h"
#include "client/Vuesc.h"
#include "lobby/Counter.h"
#include "lobby/RequestMaker.h"
#include "lobby/Notice.h"

namespace client {

std::string NextLoginCheck() {
    const Settings& s = AppSettings();
    lobby::LobbyIdentity id;
    // Without the main window, the identity's base URL is left empty.
    id.WebBaseUrl = AppForms().Form1 ? AppForms().Form1->WebBaseUrl : std::string();
    id.Surname = s.Surname;
    id.NetPassword = s.NetPassword;
    return lobby::RequestMaker(id, lobby::AppCounters()).LoginCheck();
}

void SendLobbyRequest(int code, const std::string& encodedUrl) {
    const Settings& s = AppSettings();
    lobby::Senders& senders = lobby::AppSenders();
    // The proxy is applied again on every send, so a changed setting takes effect from the next
    // request.
    senders.ApplyProxy(s.IsProxy, s.ProxyAddress, s.ProxyPort);
    senders.Send(code, encodedUrl);
}

void PostLobbyNotice(QObject* owner, const std::string& encodedUrl) {
    const Settings& s = AppSettings();
    lobby::PostNotice(owner, encodedUrl, {s.IsProxy, s.ProxyAddress, s.ProxyPort, lobby::Senders::DeadlineMs});
}

} // namespace client
