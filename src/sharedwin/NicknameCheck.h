#pragma once
#include <string>

// The check both programs make before they log in to the lobby.
namespace client {

// A nickname the lobby's requests would take apart ("*", "&", ";" or "]" in it) is told in
// a message box, translated through WindowText; true then, and nothing may be sent.
bool RefusedNickname(const std::string& nickname);

} // namespace client
