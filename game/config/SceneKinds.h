#pragma once

#include <cstdint>

// The type ids of the scenes that a room below the scene's own class tells apart, or goes back
// to, by kind alone. Each class takes its own type id from here, so the number is written once.
class GSceneKinds {
public:
    static constexpr uint32_t kMap = 1108;
    static constexpr uint32_t kLoadingLevel = 1111;
    static constexpr uint32_t kLevelCompleted = 1117;
    static constexpr uint32_t kMiniGame = 1142;
};
