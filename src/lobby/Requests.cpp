/*
 * Builds the encoded GET addresses of the lobby requests. Each one starts from the base URL and
 * request code, then appends its keys in a fixed order through a chained builder. withAccount adds
 * the two account keys for the requests whose lists begin with them, and the others start from a
 * bare Address. Every builder returns the finished string and keeps no state between calls.
 */
#include "lobby/Requests.h"

#include "lobby/UrlEncode.h"

namespace lobby {
namespace {

// One request address, built key by key in order.
class Address {
public:
    // The base and code are encoded as one string, while each later value is encoded on its own,
    // so a "&" or "=" inside a value cannot add or split a key.
    Address(const std::string& webBaseUrl, const char* code)
        : url_(UrlEncode(webBaseUrl + "page0.php?req=" + code)) {}
    Address& Key(const char* key, const std::string& value) {
        url_ += '&';
        url_ += key;
        url_ += '=';
        url_ += UrlEncodeValue(value);
        return *this;
    }
    // Numbers go through std::to_string, so a port of 8080 gives "wport=8080" and a negative value
    // keeps its "-" sign.
    Address& Key(const char* key, int value) { return Key(key, std::to_string(value)); }
    std::string Url() const { return url_; }

private:
    std::string url_;
};

// Returned by value, so each request chains its own keys onto a fresh copy that already begins
// with wsurnom and then wpassword.
Address withAccount(const LobbyIdentity& id, const char* code) {
    Address a(id.WebBaseUrl, code);
    a.Key("wsurnom", id.Surname).Key("wpassword", id.NetPassword);
    return a;
}

} // namespace

// An empty name passes, since find_first_of finds nothing in it.
bool IsLobbyNickname(const std::string& name) { return name.find_first_of("*;]&") == std::string::npos; }

std::string LoginCheckRequest(const std::string& webBaseUrl, const std::string& surname,
                              const std::string& password, int iop) {
    // The check takes the base URL and credentials directly because it runs before any
    // LobbyIdentity is filled in.
    return Address(webBaseUrl, "00")
        .Key("wsurnom", surname)
        .Key("wpassword", password)
        .Key("iop", iop)
        .Url();
}

std::string LoginRequest(const LobbyIdentity& id, bool isHost, const std::string& stampA, int iop) {
    // The string literals pick the string overload of Key, and wetat is always "fr" at log-in.
    return withAccount(id, "01")
        .Key("wnomcomp", id.CompetitionName)
        .Key("wtype", isHost ? "Se" : "Cl")
        .Key("wetat", "fr")
        .Key("wadIP", id.LocalIPAddress)
        .Key("wport", id.ServerPort)
        .Key("wdatetime", stampA)
        .Key("iop", iop)
        .Url();
}

std::string LeaveCompetitionRequest(const LobbyIdentity& id, int iop) {
    return withAccount(id, "02")
        .Key("wnomcomp", id.CompetitionName)
        .Key("wadIP", id.LocalIPAddress)
        .Key("wport", id.ServerPort)
        .Key("iop", iop)
        .Url();
}

// Same code 02 as LeaveCompetitionRequest, but without wnomcomp.
std::string LeaveRequest(const LobbyIdentity& id, int iop) {
    return withAccount(id, "02")
        .Key("wadIP", id.LocalIPAddress)
        .Key("wport", id.ServerPort)
        .Key("iop", iop)
        .Url();
}

// Built from a bare Address because wadIP and wport come before the credentials in this request's
// key order.
std::string UserListRequest(const LobbyIdentity& id, int iop) {
    return Address(id.WebBaseUrl, "03")
        .Key("wadIP", id.LocalIPAddress)
        .Key("wport", id.ServerPort)
        .Key("wsurnom", id.Surname)
        .Key("wpassword", id.NetPassword)
        .Key("wnomcomp", id.CompetitionName)
        .Key("iop", iop)
        .Url();
}

std::string MessageRequest(const LobbyIdentity& id, MessageKind kind, const std::string& destIP,
                           int destPort, const std::string& dateTime, const std::string& data,
                           int iop) {
    return withAccount(id, "04")
        .Key("wtype", static_cast<int>(kind))
        .Key("widsource", id.LocalIPAddress)
        .Key("wportsource", id.ServerPort)
        .Key("widdestin", destIP)
        .Key("wportdestin", destPort)
        .Key("wdatetime", dateTime)
        .Key("wdata", data)
        .Key("iop", iop)
        .Url();
}

std::string NoticeRequest(const LobbyIdentity& id, MessageKind kind, const std::string& destIP,
                          int destPort, const std::string& stampB, int iop) {
    // Only an acceptance carries data, namely the addressee's own address, so widdestin and wdata
    // then hold the same value.
    const std::string data = kind == MessageKind::Acceptance ? destIP : std::string();
    return MessageRequest(id, kind, destIP, destPort, stampB, data, iop);
}

std::string PollMessagesRequest(const LobbyIdentity& id, int iop) {
    // The code is the single character "5", not "05", and it is written as given.
    return withAccount(id, "5")
        .Key("widsource", id.LocalIPAddress)
        .Key("wportsource", id.ServerPort)
        .Key("iop", iop)
        .Url();
}

std::string PresenceRequest(const LobbyIdentity& id, int iop) {
    return withAccount(id, "07").Key("iop", iop).Url();
}

// Unlike TimeOutAbandonRequest, this one carries wport between wadIP and wres.
std::string AbandonRequest(const LobbyIdentity& id, int iop) {
    return withAccount(id, "08")
        .Key("wnomcomp", id.CompetitionName)
        .Key("wadIP", id.LocalIPAddress)
        .Key("wport", id.ServerPort)
        .Key("wres", AbandonResult)
        .Key("iop", iop)
        .Url();
}

std::string TimeOutAbandonRequest(const LobbyIdentity& id, int iop) {
    // It goes through ResultRequest, so it has the same keys as a result and therefore no wport.
    return ResultRequest(id, AbandonResult, iop);
}

std::string ResultRequest(const LobbyIdentity& id, int result, int iop) {
    return withAccount(id, "08")
        .Key("wnomcomp", id.CompetitionName)
        .Key("wadIP", id.LocalIPAddress)
        .Key("wres", result)
        .Key("iop", iop)
        .Url();
}

} // namespace lobby
