#pragma once

#include <cstdint>

// What an item a client takes does for it ("ClientBoostType" of a resource, stored as the
// number each value carries). A refreshment (a drink, a sandwich, a towel) gives its hearts
// and money; a serving-speed item speeds the service up; a speed-up also pays the money of
// every item the client still asks for and takes those wishes away. Other stored numbers give
// no boost.
enum class GClientBoostType : int32_t {
    None = 0,
    Refreshment = 1,
    ServingSpeed = 2,
    SpeedUp = 3,
};

// Both speed the client's service up.
constexpr bool speedsServiceUp(GClientBoostType type) {
    return type == GClientBoostType::ServingSpeed || type == GClientBoostType::SpeedUp;
}
