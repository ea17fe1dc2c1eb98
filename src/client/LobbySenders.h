#pragma once
#include <string>

#include "lobby/Senders.h"

class QObject;

// The client's lobby requests go through the process's one set of senders
// (lobby::AppSenders(), NMHTTP0 ... NMHTTP8), to which the lobby window connects its replies.
namespace client {

// Steps the request counter and builds the login check (request 00) with the settings'
// nickname and password.
std::string NextLoginCheck();
// Sends an encoded lobby request on component `code` with the settings' proxy; a request
// that cannot be started is dropped.
void SendLobbyRequest(int code, const std::string& encodedUrl);
// Posts a game-start notice (kinds 3, 5, 6, 7) with the settings' proxy on a component of its
// own, owned by `owner`, and returns at once: the window goes on answering however slowly
// the site replies, and notices posted one after the other leave in that order. Nobody
// reads the reply; the component goes once it has ended (reply, failure or deadline).
void PostLobbyNotice(QObject* owner, const std::string& encodedUrl);

} // namespace client
