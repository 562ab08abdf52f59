#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/RefPointer.h"
#include "engine/scene/BaseNode.h"

// What the bot does next: the nodes it clicks, one after another (a pick-up and its drop, a
// machine's buttons), as a player's mouse would.
struct BotAction {
    std::vector<CRefPointer<BaseNode>> clicks;
    // For the log.
    std::string what;
    // The first click picks a client up: without it the rest would only send the hero off.
    bool pickUp = false;
    // The last click goes to the middle of its node's bounds, not to the first part hit there.
    bool lastAtMiddle = false;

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
};
