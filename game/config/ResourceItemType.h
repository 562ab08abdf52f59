#pragma once

#include <cstdint>

// What the hero and the level do with a resource ("ItemType" of a resource, stored as the
// number each value carries). Other stored numbers act as a service.
enum class GResourceItemType : int32_t {
    // Given at its location; nothing is carried.
    Service = 0,
    // Taken into a hand at its location and handed to a client (a drink, a towel).
    Item = 1,
    // Taken into a hand too, but fetched when the client who asks for it is clicked.
    ClientItem = 2,
    // Cheers the queue up at once.
    QueueBox = 3,
    // Boosts the hearts of the queued clients at once.
    QueueBoost = 4,
    // Sends a heart of the boombox's swarm to a client.
    Boombox = 5,
    // Where a client pays before she leaves.
    CheckOut = 6,
};

// The item types for which the hero does more at a location than serve the resource.
constexpr bool isSpecialItemType(GResourceItemType type) {
    return type == GResourceItemType::Item || type == GResourceItemType::QueueBox ||
           type == GResourceItemType::QueueBoost || type == GResourceItemType::Boombox;
}
