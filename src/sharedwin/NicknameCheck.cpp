/*
 * Checks a nickname with the lobby's own rule and, when it is refused, shows a translated message
 * box and returns true.
 */
#include "sharedwin/NicknameCheck.h"

#include "lobby/Requests.h"
#include "platform/MessageBox.h"
#include "sharedwin/Captions.h"

namespace client {

bool RefusedNickname(const std::string& nickname) {
    if (lobby::IsLobbyNickname(nickname)) return false;
    platform::ShowMessage(WindowText("Invalid nickname. No * & ; ] please."), platform::SiteCaption);
    return true;
}

} // namespace client
