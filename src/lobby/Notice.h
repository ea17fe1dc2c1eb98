#pragma once
#include <string>

class QObject;

namespace lobby {

// A lobby notice nobody waits for: a game-start notice or a refusal (kinds 3, 5, 6, 7).
struct NoticeRoute {
    bool useProxy = false;
    std::string proxyAddress;
    int proxyPort = 0;
    int deadlineMs = 20000;  // the whole request, connection to the reply's end
    int timeoutMs = 0;       // the connection alone; 0 keeps the component's own
};

// Posts an encoded lobby request on a component of its own, owned by `owner`, and returns at
// once: the window goes on answering however slowly the site replies, and notices posted one
// after the other leave in that order. The reply is not read; the component goes once the
// request has ended (reply, failure or deadline).
void PostNotice(QObject* owner, const std::string& encodedUrl, const NoticeRoute& route);

} // namespace lobby
