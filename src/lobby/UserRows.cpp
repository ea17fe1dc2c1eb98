/*
 * Turns lobby user records into the rows a user list shows: each row takes the name field that the
 * competition kind selects, maps the state codes to English words and fills the port only for a
 * host. UserRows applies ReadUserRow to every user in input order.
 */
#include "lobby/UserRows.h"

namespace lobby {

std::string CompetitionNameOf(const std::string& item) {
    // The last four characters are taken as the kind suffix: "Foo (T)", seven characters, gives
    // "Foo". An item of three characters or fewer gives an empty name.
    return item.size() >= 4 ? item.substr(0, item.size() - 4) : std::string();
}

std::string CompetitionSuffixOf(const std::string& item) {
    return item.size() >= 4 ? item.substr(item.size() - 4) : std::string();
}

// An item shorter than four characters has an empty suffix, so its users go by the second name
// field.
bool NamesByFirstField(const std::string& item) { return CompetitionSuffixOf(item) == " (C)"; }

const std::string& ShownName(const cJoueur& user, bool firstField) {
    return firstField ? user.NameC : user.NameOther;
}

UserRow ReadUserRow(const cJoueur& user, bool firstField) {
    const bool host = user.IsHost();
    UserRow row;
    row.Name = ShownName(user, firstField);
    row.Country = user.Country;
    row.Kind = host ? "Server" : "Client";
    if (user.State == "fr") row.State = "Free";
    else if (user.State == "lk") row.State = host ? "Free" : "Linked";
    else if (user.State == "bs") row.State = "Playing";
    row.ConnectedSince = user.ConnectedSince;
    if (host) row.Port = std::to_string(user.Port);
    return row;
}

std::vector<UserRow> UserRows(const std::vector<cJoueur>& users, bool firstField) {
    std::vector<UserRow> rows;
    rows.reserve(users.size());
    for (const cJoueur& u : users) rows.push_back(ReadUserRow(u, firstField));
    return rows;
}

} // namespace lobby
