#pragma once

#include <cstdint>

// The six parts a level keeps its money in, by what earned it. Their numbers are stored (the
// saved level's "Money" lists the components in this order, and so do the bot's reports): they
// stay as they are.
enum class MoneyComponent : int32_t {
    // A client paying at the check-out.
    CheckOut = 0,
    // A client placed on a location that shows its colour again.
    ColorMatch = 1,
    // Like services in a row.
    ChainBonus = 2,
    // Two waiting clients swapped.
    SwapBonus = 3,
    // An item thrown away: negative.
    Recycling = 4,
    // An item's money boost, and the developer mode's money keys.
    Other = 5,
};

// The components' numbers run from 0 without gaps, so the last one gives the count.
constexpr int32_t kMoneyComponentCount = int32_t(MoneyComponent::Other) + 1;

// Every component, in the order of their numbers.
constexpr MoneyComponent kAllMoneyComponents[kMoneyComponentCount] = {
    MoneyComponent::CheckOut,  MoneyComponent::ColorMatch, MoneyComponent::ChainBonus,
    MoneyComponent::SwapBonus, MoneyComponent::Recycling,  MoneyComponent::Other};

// The component's place in the lists of six.
constexpr int32_t moneyIndex(MoneyComponent component) {
    return int32_t(component);
}

// False for a number that names no component (one cast from elsewhere).
constexpr bool isMoneyComponent(MoneyComponent component) {
    return moneyIndex(component) >= 0 && moneyIndex(component) < kMoneyComponentCount;
}
