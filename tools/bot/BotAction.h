#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/RefPointer.h"
#include "engine/scene/BaseNode.h"

// What the bot does next: the nodes it clicks, one after another (a pick-up and its drop, a
// machine's buttons), as a player's mouse would.
struct BotAction {
    // What the player saw that the action answers: the same cause seen on later frames is the
    // same thing noticed once.
    struct Cause {
        std::string what;
        const void* on = nullptr;
        uint32_t step = 0;

        bool operator<(const Cause& other) const {
            if (on != other.on)
                return on < other.on;
            if (step != other.step)
                return step < other.step;
            return what < other.what;
        }
    };

    std::vector<CRefPointer<BaseNode>> clicks;
    // For the log.
    std::string what;
    // The first click picks a client up: without it the rest would only send the hero off.
    bool pickUp = false;
    // The last click goes to the middle of its node's bounds, not to the first part hit there.
    bool lastAtMiddle = false;
    // What a slip clicks last instead, one of them; the slip's chance.
    std::vector<CRefPointer<BaseNode>> slips;
    double slipChance = 0;
    // Set by the planner when the first click's node alone does not name what was seen.
    uint32_t step = 0;

    // A client picked up and dropped on the target.
    static BotAction move(BaseNode* client, BaseNode* target, std::string what) {
        BotAction action;
        action.add(client);
        action.add(target);
        action.what = std::move(what);
        action.pickUp = true;
        return action;
    }

    bool empty() const { return clicks.empty(); }
    void add(BaseNode* node) { clicks.push_back(CRefPointer<BaseNode>::share(node)); }
    Cause cause() const { return {what, clicks.empty() ? nullptr : clicks[0].get(), step}; }
};
