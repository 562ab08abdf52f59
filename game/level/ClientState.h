#pragma once

#include <cstdint>

// Where a client stands in its visit; the client and its parts name them as
// GClientNode::kStateWaiting and so on.
struct GClientState {
    enum Value : int32_t {
        kStateNone = 0,
        kStateWaiting = 1,
        kStateWaitingForStart = 2,
        kStateWaitingForAttendant = 3,
        kStateServedByStaff = 4,
        kStateSelfServing = 5,
        kStatePaused = 6,
        kStateWantsItem = 7,
        kStateItemComing = 8,
        kStateLeaving = 9,
        kStateChoosing = 10,
        kStateAtCheckOut = 11,
    };
};
