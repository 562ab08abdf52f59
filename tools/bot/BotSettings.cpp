/*
 * Maps bot strengths and policies to their printed names and back, through tables indexed by each
 * enumerator's value, so the tables must keep the enums' order.
 */
#include "tools/bot/BotSettings.h"

namespace {

const char* const kStrengthNames[] = {"newcomer", "good", "strong"};
const char* const kPolicyNames[] = {"hunter", "colour", "speed"};

} // namespace

const char* strengthName(BotStrength strength) {
    return kStrengthNames[int(strength)];
}

std::optional<BotStrength> strengthNamed(const std::string& name) {
    for (const BotStrength strength :
         {BotStrength::Newcomer, BotStrength::Good, BotStrength::Strong}) {
        // Matching is exact and case-sensitive; a name matching none of them yields nullopt.
        if (name == strengthName(strength))
            return strength;
    }
    return std::nullopt;
}

const char* policyName(BotPolicy policy) {
    return kPolicyNames[int(policy)];
}

std::optional<BotPolicy> policyNamed(const std::string& name) {
    for (const BotPolicy policy : {BotPolicy::Hunter, BotPolicy::Colour, BotPolicy::Speed}) {
        if (name == policyName(policy))
            return policy;
    }
    return std::nullopt;
}
