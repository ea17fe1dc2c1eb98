/*
 * Alternates poll ticks: phase 0 sends the message poll, and phase 1 sends the presence and then
 * the user list.
 */
#include "lobby/Polling.h"

namespace lobby {

void PollTick(int& phase, RequestMaker& make, const PollSend& send) {
    if (phase == 0) {
        phase = 1;
        send(5, make.PollMessages());
        return;
    }
    phase = 0;
    send(7, make.Presence());
    send(3, make.UserList());
}

} // namespace lobby
