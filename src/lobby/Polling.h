#pragma once
#include <functional>
#include <string>

#include "lobby/RequestMaker.h"

// The lobby's polling timer: one batch of requests a tick, in two alternating phases. The
// timer is switched off for the tick and switched on again only by the replies, so no two
// batches are ever under way at once.
namespace lobby {

// Sends one request: its code (which sender) and its address.
using PollSend = std::function<void(int code, const std::string& url)>;

// One tick. Phase 0 asks for the messages (5) and moves to phase 1; phase 1 tells the
// lobby the player is there (07), then asks for the user list (03), and moves back to 0.
// The maker steps the request counter as each request's row says.
void PollTick(int& phase, RequestMaker& make, const PollSend& send);

} // namespace lobby
