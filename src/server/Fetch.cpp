/*
 * Fetches lobby URLs and opens pages in the browser. FetchBlocking waits for the reply and hands
 * it to the main window, and PostNotice sends a notice using the proxy settings. The browser is
 * reached through the replaceable OpenInBrowser, and OpenInBrowserOrTell falls back to a message.
 */
#include <QDesktopServices>
#include <QUrl>

#include "lobby/GetInetFile.h"
#include "lobby/Notice.h"
#include "server/ServerSettings.h"
#include "platform/MessageBox.h"
#include "platform/SiteUrl.h"
#include "platform/WireUrl.h"
#include "server/ServerWindows.h"
#include "server/Vuesc.h"

namespace server {

namespace {
// As long as the blocking fetch gave a notice in all.
constexpr int NoticeDeadlineMs = 5000;
} // namespace

void FetchBlocking(const std::string& url) {
    std::string reply;
    // The reply is dropped when the main window does not exist.
    lobby::GetInetFile(url, reply);
    if (TForm1* main = AppForms().Form1) main->LobbyReply = reply;
}

void PostNotice(QObject* owner, const std::string& url) {
    const ServerSettings& s = AppSettings();
    lobby::PostNotice(owner, url, {s.IsProxy, s.ProxyAddress, s.ProxyPort, NoticeDeadlineMs, NoticeDeadlineMs});
}

// A variable rather than a function, so it can be swapped or emptied.
std::function<bool(const std::string&)> OpenInBrowser = [](const std::string& url) {
    return QDesktopServices::openUrl(platform::ToQUrl(url));
};

std::string CommunityPlayersUrl() { return platform::SiteBaseUrl() + "us/community/players"; }

bool OpenInBrowserOrTell(const std::string& url) {
    // An empty or failing opener leads to the message that points the user to the site.
    if (OpenInBrowser && OpenInBrowser(url)) return true;
    platform::ShowMessage("Cannot invoke any Web Browser. Please go to " + platform::SiteBaseUrl() + " when you can.",
                          platform::SiteCaption);
    return false;
}

} // namespace server
