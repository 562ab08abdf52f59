#include "tools/bot/BotSettings.h"

const char* strengthName(BotStrength strength) {
    return strength == BotStrength::Strong ? "strong" : "good";
}

std::optional<BotStrength> strengthNamed(const std::string& name) {
    if (name == "good")
        return BotStrength::Good;
    if (name == "strong")
        return BotStrength::Strong;
    return std::nullopt;
}
