/*
 * Starts a one-off GET on a new HTTP component parented to the caller's object, set up from the
 * route, and deletes that component once the request ends.
 */
#include "lobby/Notice.h"

#include "platform/HttpComponent.h"

namespace lobby {

void PostNotice(QObject* owner, const std::string& encodedUrl, const NoticeRoute& route) {
    auto* http = new platform::HttpComponent(QStringLiteral("Notice"), owner);
    if (route.useProxy) http->SetProxy(route.proxyAddress, route.proxyPort);
    if (route.timeoutMs > 0) http->SetTimeout(route.timeoutMs);
    http->SetDeadline(route.deadlineMs);
    QObject::connect(http, &platform::HttpComponent::Success, http, &QObject::deleteLater);
    QObject::connect(http, &platform::HttpComponent::Failure, http, &QObject::deleteLater);
    // A request that never started emits neither signal, so nothing else would delete the
    // component.
    if (!http->Get(encodedUrl)) http->deleteLater();
}

} // namespace lobby
