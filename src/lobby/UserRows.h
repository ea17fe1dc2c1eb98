#pragma once
#include <string>
#include <vector>

#include "lobby/Replies.h"

// What a user list shows of the lobby's users, before any window or language: one row of
// texts a user, in the columns both programs' grids share.
namespace lobby {

// The competition shown in the competition box: its item less the four-character kind
// suffix (" (C)", " (T)", " (W)"); empty for a shorter item.
std::string CompetitionNameOf(const std::string& item);
// That item's kind suffix (" (C)", " (T)" or " (W)"); empty for a shorter item.
std::string CompetitionSuffixOf(const std::string& item);
// In a competition whose item ends " (C)" users go by their first name (reply field 1),
// in the others by their second.
bool NamesByFirstField(const std::string& item);
// The user's name as that kind of competition shows it.
const std::string& ShownName(const cJoueur& user, bool firstField);

// One user's row. Kind and State are English words for the window to translate: Kind
// "Server" for a host and "Client" for a guest; State "Free" ("fr", and "lk" of a host),
// "Linked" ("lk" of a guest), "Playing" ("bs"), empty for anything else. Port is the
// game port of a host, empty for a guest.
struct UserRow {
    std::string Name, Country, Kind, State, ConnectedSince, Port;
};

UserRow ReadUserRow(const cJoueur& user, bool firstField);
std::vector<UserRow> UserRows(const std::vector<cJoueur>& users, bool firstField);

} // namespace lobby
