#pragma once
#include <vector>

#include "lobby/Replies.h"

namespace lobby {

// A relayed record speaks for another player: its sender name (field 5, which the site fills
// from the sender's log-in) names a listed player other than the one listed at the record's
// address and port (or names a listed player while nobody is listed there). Such a record
// was not sent by the player it would act for: the caller ignores it. An empty field 5, or
// one that names nobody on the list, says nothing: what a site puts there is not ours to
// require.
bool SpeaksForAnother(const aMessage& m, const std::vector<cJoueur>& users);

} // namespace lobby
