#pragma once
#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <string>
#include <vector>

// One lobby request as the stand-in site logged it on its standard error:
//   127.0.0.1 - [date] "GET /all/page0.php?req=5&wsurnom=robot&... HTTP/1.1" 200 -
struct LobbyRequest {
    std::string Query;  // what follows "page0.php?", as it came
    int Status = 0;

    bool From(const std::string& nick) const { return Query.find("wsurnom=" + nick + "&") != std::string::npos; }
    // The request code: "req=5", "req=01" ...
    bool Is(const std::string& req) const { return Query.rfind(req + "&", 0) == 0; }
    bool Holds(const std::string& part) const { return Query.find(part) != std::string::npos; }
    bool Answered() const { return Status == 200; }
};

// The lobby requests of a piece of the log, in order; other lines are skipped.
inline std::vector<LobbyRequest> ReadLobbyRequests(const QByteArray& log) {
    std::vector<LobbyRequest> requests;
    static const QRegularExpression line(QStringLiteral("GET /all/page0\\.php\\?(\\S+) HTTP/[0-9.]+\" ([0-9]{3})"));
    auto it = line.globalMatch(QString::fromLatin1(log));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        requests.push_back({m.captured(1).toStdString(), m.captured(2).toInt()});
    }
    return requests;
}
