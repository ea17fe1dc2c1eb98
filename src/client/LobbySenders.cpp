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
    id.WebBaseUrl = AppForms().Form1 ? AppForms().Form1->WebBaseUrl : std::string();
    id.Surname = s.Surname;
    id.NetPassword = s.NetPassword;
    return lobby::RequestMaker(id, lobby::AppCounters()).LoginCheck();
}

void SendLobbyRequest(int code, const std::string& encodedUrl) {
    const Settings& s = AppSettings();
    lobby::Senders& senders = lobby::AppSenders();
    senders.ApplyProxy(s.IsProxy, s.ProxyAddress, s.ProxyPort);
    senders.Send(code, encodedUrl);
}

void PostLobbyNotice(QObject* owner, const std::string& encodedUrl) {
    const Settings& s = AppSettings();
    lobby::NoticeRoute route;
    route.useProxy = s.IsProxy;
    route.proxyAddress = s.ProxyAddress;
    route.proxyPort = s.ProxyPort;
    route.deadlineMs = lobby::Senders::DeadlineMs;
    lobby::PostNotice(owner, encodedUrl, route);
}

} // namespace client
