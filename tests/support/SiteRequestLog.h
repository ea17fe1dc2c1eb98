#pragma once
#include <QByteArray>
#include <sstream>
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
    std::istringstream lines(log.toStdString());
    const std::string path = "/all/page0.php?";
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find(path);
        if (at == std::string::npos) continue;
        const auto end = line.find(" HTTP/", at);
        if (end == std::string::npos) continue;
        const auto status = line.find("\" ", end);
        if (status == std::string::npos) continue;
        LobbyRequest r;
        r.Query = line.substr(at + path.size(), end - at - path.size());
        try {
            r.Status = std::stoi(line.substr(status + 2, 3));
        } catch (...) {
            continue;
        }
        requests.push_back(std::move(r));
    }
    return requests;
}
