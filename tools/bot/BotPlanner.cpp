/*
 * Turns what the level shows into the bot's next click. next asks a fixed list of steps in order,
 * from the super pad and action panels through check-out, serving, tending, swapping and placing
 * to throwing away, and takes the first non-empty action. Each step reads clients, locations and
 * the hero afresh through the harness, so nothing is kept between calls except the last answered
 * super pad arrow. commit makes an action final: it may swap the last click for a slip, and it
 * notes which pad arrow was answered. Strength and policy from the settings choose the order of
 * service and the placement scoring.
 */
#include "tools/bot/BotPlanner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/String.h"
#include "game/config/LocationConfig.h"
#include "game/config/ObjectConfigurations.h"
#include "game/config/ResourceConfig.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/HeroNode.h"
#include "game/level/LocationNode.h"
#include "game/level/machines/ConverterNode.h"
#include "game/level/machines/DrinksMachineNode.h"
#include "game/level/machines/RecycleNode.h"
#include "game/level/machines/SandwichMachineNode.h"
#include "game/level/machines/SuperPadNode.h"
#include "headless/game/level/LevelHarness.h"
#include "tools/bot/AwardHunter.h"

namespace {

// A newcomer's placements scored by distance in these pixels: well above a waiting score.
constexpr float kNearness = 100.0f;

CNameId named(const std::string& text) {
    return CNameId(CString(text.c_str()));
}

// The digits the variant's name ends in: "Drink2" gives "2", "Sandwich13" gives "13".
std::string variantDigits(CNameId variant) {
    // Walks back from the end while the characters are digits: "Sandwich13" stops at index 8 and
    // returns "13", and a name with no trailing digits gives an empty string.
    const std::string name = variant.toString().c_str();
    size_t start = name.size();
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9')
        --start;
    return name.substr(start);
}

CNameId baseOf(const GResourceConfig& item) {
    return item.unmodifiedResource != CNameId() ? item.unmodifiedResource : item.name;
}

bool offers(const GLocationNode& location, CNameId name) {
    for (const LocationResource& resource : location.getResources()) {
        if (resource.name == name)
            return true;
    }
    return false;
}

// The stock of that resource there; unlimited counts as plenty.
float stockOf(const GLocationNode& location, CNameId name) {
    for (const LocationResource& resource : location.getResources()) {
        if (resource.name == name)
            return resource.maxAmount <= 0 ? 1000.0f : resource.amount;
    }
    return 0;
}

// A converter or a sandwich machine offers nothing while empty; what it makes is in its
// configuration.
bool makes(const GLocationNode& location, CNameId name) {
    if (location.getConfig() == nullptr)
        return false;
    // Reads the configured products rather than the current resources, so a machine still counts
    // as a source while it holds nothing.
    for (const LocationResource& resource : location.getConfig()->providedResources) {
        if (resource.name == name)
            return true;
    }
    return false;
}

bool fits(const GClientNode& client, const GLocationNode& location) {
    // Both must hold: the location has room, and the client accepts service there.
    return location.canTakeClient() && client.canBeServedAt(location);
}

// Where a location takes clicks: its own "ClickArea", else its template's. A pair is dropped in
// its middle, inside the area the two places share; the location's other parts may reach far.
BaseNode* clickAreaOf(GLocationNode& location) {
    const CNameId name = named("ClickArea");
    if (BaseNode* own = location.findChild(name, 0))
        return own;
    ControlNode* root = location.getTemplateRoot();
    BaseNode* area = root != nullptr ? root->findChild(name, 0) : nullptr;
    return area != nullptr ? area : &location;
}

BotAction clickOn(BaseNode* node, const char* what) {
    BotAction action;
    action.add(node);
    action.what = what;
    return action;
}

// One pick a click, as the machine takes them: a second click on a pick takes it back, and
// "SandwichMake" shows only once both sides are picked.
BotAction sandwichStep(GSandwichMachineNode& machine, BaseNode& panel, const std::string& digits) {
    // The two digits name the left and right picks. For "13", the call clicks "Sandwich1L" unless
    // the left choice is already 1, then "Sandwich3R" unless the right choice is 3, and only then
    // "SandwichMake". Each call gives one click, so the machine's choices between frames decide
    // the next one. The caller passes exactly two digits.
    const int32_t left = digits[0] - '0';
    const int32_t right = digits[1] - '0';
    std::string button = "SandwichMake";
    if (machine.getLeftChoice() != left)
        button = "Sandwich" + digits.substr(0, 1) + "L";
    else if (machine.getRightChoice() != right)
        button = "Sandwich" + digits.substr(1, 1) + "R";
    BaseNode* node = panel.findChild(named(button), 0);
    // A missing or hidden button yields no action this frame rather than a click on nothing.
    if (node == nullptr || !node->isVisible())
        return {};
    return clickOn(node, "make a sandwich");
}

} // namespace

BotPlanner::BotPlanner(LevelHarness& harness, const BotSettings& settings, BotRandom& random)
    : m_harness(harness), m_settings(settings), m_random(random) {}

BotAction BotPlanner::next() {
    // The order of this list is the priority: the first step with a non-empty action wins, so
    // placing clients waits until nothing more urgent is on screen.
    for (BotAction (BotPlanner::*step)() :
         {&BotPlanner::answerSuperPad, &BotPlanner::answerActionPanel, &BotPlanner::checkOut,
          &BotPlanner::serveItems, &BotPlanner::tendLocations, &BotPlanner::swapClients,
          &BotPlanner::placeClient, &BotPlanner::startWaiting, &BotPlanner::throwAwayUnwanted}) {
        BotAction action = (this->*step)();
        if (!action.empty())
            return action;
    }
    return {};
}

GGameLevelScene& BotPlanner::level() const {
    return m_harness.level();
}

GHeroNode* BotPlanner::hero() const {
    return level().getHero();
}

std::vector<GClientNode*> BotPlanner::clients() const {
    std::vector<GClientNode*> found;
    const BaseNode* characters = m_harness.node("CharactersNode");
    for (uint32_t i = 0; characters != nullptr && i < characters->getChildCount(); ++i) {
        if (GClientNode* client = asGClientNode(characters->getChild(i)))
            found.push_back(client);
    }
    return found;
}

std::vector<GClientNode*> BotPlanner::queuedClients() const {
    std::vector<GClientNode*> found;
    for (const CRefPointer<GLocationNode>& slot : level().getQueueSlots()) {
        for (const GObjectRef<GCharacterNode>& entry : slot->getClients()) {
            GClientNode* client = asGClientNode(entry.get());
            // Only waiting clients not held by a linker count, so a client already being carried
            // is not offered again.
            if (client != nullptr && client->getParentLinker() == nullptr &&
                client->getClientState() == GClientNode::kStateWaiting)
                found.push_back(client);
        }
    }
    return found;
}

std::vector<GLocationNode*> BotPlanner::locations() const {
    std::vector<GLocationNode*> found;
    for (const CRefPointer<GLocationNode>& location : level().getLocations()) {
        // Hidden locations and those without a configuration are left out of every step.
        if (location->isVisible() && location->getConfig() != nullptr)
            found.push_back(location.get());
    }
    return found;
}

bool BotPlanner::heroHasRoom() const {
    const GHeroNode* member = hero();
    return member != nullptr && member->getTasks().size() < m_settings.heroTaskLimit();
}

bool BotPlanner::heroCarries(CNameId item) const {
    const GHeroNode* member = hero();
    if (member == nullptr)
        return false;
    const CArray<CNameId>& carried = member->getCarried();
    return std::find(carried.begin(), carried.end(), item) != carried.end();
}

bool BotPlanner::heroHasTaskFor(CNameId target) const {
    const GHeroNode* member = hero();
    for (uint32_t i = 0; member != nullptr && i < member->getTasks().size(); ++i) {
        if (member->getTasks()[i].target == target)
            return true;
    }
    return false;
}

bool BotPlanner::heroHasTaskAt(const GLocationNode& location) const {
    const GHeroNode* member = hero();
    for (uint32_t i = 0; member != nullptr && i < member->getTasks().size(); ++i) {
        if (member->getTasks()[i].location.get() == &location)
            return true;
    }
    return false;
}

// Some client asks for the item now.
bool BotPlanner::isWanted(CNameId item) const {
    for (const GClientNode* client : clients()) {
        const GResourceConfig* requested = client->getRequestedItem();
        // An item already on its way to its client still counts as wanted, so throwAwayUnwanted
        // keeps it.
        if (requested != nullptr && requested->name == item &&
            (client->getClientState() == GClientNode::kStateWantsItem ||
             client->getClientState() == GClientNode::kStateItemComing))
            return true;
    }
    return false;
}

// The lit arrow, once per arrow; now and then the wrong one.
BotAction BotPlanner::answerSuperPad() {
    for (GLocationNode* location : locations()) {
        auto* pad = dynamic_cast<GSuperPadNode*>(location);
        if (pad == nullptr || !pad->isChallengeRunning())
            continue;
        // Each answered arrow shortens the sequence, so its remaining length identifies the arrow
        // now lit. While the pad noted by commit still has the same count left, the bot waits
        // instead of clicking that arrow a second time.
        const uint32_t left = pad->getSequence().size();
        if (pad == m_answeredPad && left == m_answeredLeft)
            return {};
        const auto& buttons = pad->getPadButtons();
        // The front of the sequence is the lit arrow, as an index into the pad's buttons; an index
        // past them gives nothing.
        const uint32_t arrow = uint32_t(pad->getSequence()[0]);
        if (arrow >= buttons.size())
            return {};
        BotAction action = clickOn(buttons[arrow].get(), "super pad arrow");
        action.step = left;
        // Every other button is a possible slip, drawn in commit with the settings' slip chance.
        for (uint32_t i = 0; i < buttons.size(); ++i) {
            if (i != arrow)
                action.slips.push_back(CRefPointer<BaseNode>::share(buttons[i].get()));
        }
        action.slipChance = m_settings.slipChance();
        return action;
    }
    // Cleared only when no pad runs a challenge, so a later challenge on the same pad is not held
    // back by an old count.
    m_answeredPad = nullptr;
    return {};
}

// The glowing button pays the game's hearts; a good player does not always see it and then
// takes any.
BotAction BotPlanner::answerActionPanel() {
    for (GClientNode* client : clients()) {
        BaseNode* panel = client->getLook().getActionPanel();
        if (client->getClientState() != GClientNode::kStateChoosing || panel == nullptr)
            continue;
        const GResourceConfig* requested = client->getRequestedResource();
        // One button per specific resource, named "Button1" upward. Those the panel lacks are
        // skipped, and a client without a requested resource has none.
        const uint32_t options = requested != nullptr ? requested->specificResources.size() : 0;
        std::vector<BaseNode*> buttons;
        for (uint32_t i = 0; i < options; ++i) {
            if (BaseNode* node = panel->findChild(named("Button" + std::to_string(i + 1)), 0))
                buttons.push_back(node);
        }
        if (buttons.empty())
            continue;
        const int32_t glowing = client->getLook().getGlowButtonIndex();
        // A glow index outside the found buttons counts as unseen, and then the first button is
        // the aim.
        const bool seen = glowing >= 0 && uint32_t(glowing) < buttons.size();
        BotAction action = clickOn(buttons[seen ? uint32_t(glowing) : 0], "action panel");
        for (uint32_t i = 0; i < buttons.size(); ++i) {
            if (i != (seen ? uint32_t(glowing) : 0))
                action.slips.push_back(CRefPointer<BaseNode>::share(buttons[i]));
        }
        const double missed = seen ? m_settings.missesGlowChance() : 1.0;
        // The chance that commit swaps the aim for another button. With three buttons and a miss
        // chance of 0.3 it is 0.3 × 2/3 = 0.2, since a miss spread evenly over all three would
        // still land on the aim a third of the time. When the glow is unseen, missed is 1, and
        // with three buttons the first is kept one time in three.
        action.slipChance = missed * double(buttons.size() - 1) / double(buttons.size());
        return action;
    }
    return {};
}

void BotPlanner::commit(BotAction& action) {
    // The last click is replaced by one of the slips, picked by the random source; an action
    // without slips is never changed.
    if (!action.slips.empty() && m_random.chance(action.slipChance))
        action.clicks.back() = action.slips[m_random.between(0, uint32_t(action.slips.size()) - 1)];
    // The pad is found from the button actually clicked, slip or not. The count carried in step is
    // stored, so answerSuperPad holds back until the sequence shrinks.
    if (action.what == "super pad arrow") {
        BaseNode* button = action.clicks.back().get();
        for (GLocationNode* location : locations()) {
            auto* pad = dynamic_cast<GSuperPadNode*>(location);
            if (pad != nullptr && pad->isChallengeRunning() &&
                std::any_of(pad->getPadButtons().begin(), pad->getPadButtons().end(),
                            [button](const auto& own) { return own.get() == button; })) {
                m_answeredPad = pad;
                m_answeredLeft = action.step;
            }
        }
    }
}

BotAction BotPlanner::checkOut() {
    if (!heroHasRoom())
        return {};
    for (GClientNode* client : clients()) {
        // A client at check-out is clicked only when the hero has no task for her name and no
        // staff serves her.
        if (client->getClientState() == GClientNode::kStateAtCheckOut &&
            !heroHasTaskFor(client->getName()) && client->getStaff() == nullptr)
            return clickOn(client, "check-out");
    }
    return {};
}

// The item the hero carries goes to its client; otherwise the hero fetches one.
BotAction BotPlanner::serveItems() {
    std::vector<GClientNode*> asking;
    for (GClientNode* client : clients()) {
        // Only clients asking for an item, with no attendant on the way and no hero task for them
        // yet.
        if (client->getClientState() == GClientNode::kStateWantsItem &&
            client->getRequestedItem() != nullptr && client->getComingAttendant() == nullptr &&
            !heroHasTaskFor(client->getName()))
            asking.push_back(client);
    }
    // The saddest first; a newcomer in the order they came.
    if (!m_settings.isNewcomer())
        std::stable_sort(asking.begin(), asking.end(),
                         [](const GClientNode* a, const GClientNode* b) {
                             return AwardHunter::heartsShown(*a) < AwardHunter::heartsShown(*b);
                         });
    // Handing over is tried for every asking client before any fetch, and it is held back while
    // the hunter keeps a check-out chain.
    for (GClientNode* client : asking) {
        if (heroCarries(client->getRequestedItem()->name) && heroHasRoom() && !keepsChain())
            return clickOn(client, "hand the item over");
    }
    for (GClientNode* client : asking) {
        BotAction action = procure(*client, *client->getRequestedItem());
        if (!action.empty())
            return action;
    }
    return {};
}

BotAction BotPlanner::procure(GClientNode& client, const GResourceConfig& item) {
    (void)client;
    if (!heroHasRoom() || heroCarries(item.name))
        return {};
    const CNameId base = baseOf(item);
    for (GLocationNode* location : locations()) {
        // A location qualifies if it stocks, or is configured to make, either the item or its
        // base.
        if (!offers(*location, base) && !offers(*location, item.name) && !makes(*location, base) &&
            !makes(*location, item.name))
            continue;
        // The first qualifying location that already has a hero task ends the search with nothing,
        // so the hero is not sent to a second source.
        if (heroHasTaskAt(*location))
            return {};
        BotAction action = fetchFrom(*location, item);
        if (!action.empty())
            return action;
    }
    return {};
}

BotAction BotPlanner::fetchFrom(GLocationNode& source, const GResourceConfig& item) {
    const int32_t state = source.getState();
    if (!hero()->hasEmptyHand())
        return {};
    if (auto* drinks = dynamic_cast<GDrinksMachineNode*>(&source)) {
        // An empty drinks machine is recharged first. Otherwise the button named after the item's
        // digits, "Drink2" for an item ending in 2, is clicked only while the machine is ready.
        if (state == GLocationNode::kStateNeedsRecharge)
            return clickOn(drinks, "recharge the drinks machine");
        BaseNode* panel = drinks->getButtonsPanel();
        BaseNode* button = panel != nullptr
                               ? panel->findChild(named("Drink" + variantDigits(item.name)), 0)
                               : nullptr;
        if (state != GLocationNode::kStateReady || button == nullptr)
            return {};
        return clickOn(button, "drink");
    }
    if (auto* sandwiches = dynamic_cast<GSandwichMachineNode*>(&source)) {
        // A ready machine with stock gives the sandwich. Otherwise picks are made only while it
        // needs recharging and the item's name ends in exactly two digits.
        if (state == GLocationNode::kStateReady && stockOf(source, item.name) >= 1)
            return clickOn(sandwiches, "take the sandwich");
        BaseNode* panel = sandwiches->getButtonsPanel();
        const std::string digits = variantDigits(item.name);
        if (state != GLocationNode::kStateNeedsRecharge || panel == nullptr || digits.size() != 2)
            return {};
        return sandwichStep(*sandwiches, *panel, digits);
    }
    if (dynamic_cast<GConverterNode*>(&source) != nullptr) {
        // A ready converter with stock gives its product. Otherwise the item it converts from is
        // looked up, and this converter must accept it.
        if (state == GLocationNode::kStateReady && stockOf(source, item.name) >= 1)
            return clickOn(&source, "take the product");
        const ObjectConfigurations* configs = level().getObjectConfigurations();
        const GResourceConfig* from = configs != nullptr && item.convertsFrom != CNameId()
                                          ? configs->getResourceConfig(item.convertsFrom)
                                          : nullptr;
        if (from == nullptr || !source.acceptsItem(from->name))
            return {};
        // Carried input is handed in. Otherwise it is fetched, by these same rules, from another
        // location that offers it and has no hero task, and a later frame hands it in.
        if (heroCarries(from->name))
            return clickOn(&source, "hand in for converting");
        for (GLocationNode* location : locations()) {
            if (location != &source && offers(*location, from->name) && !heroHasTaskAt(*location)) {
                BotAction action = fetchFrom(*location, *from);
                if (!action.empty())
                    return action;
            }
        }
        return {};
    }
    // Any other location is recharged when empty, and fetched from when ready and stocked.
    if (state == GLocationNode::kStateNeedsRecharge)
        return clickOn(&source, "recharge");
    if (state == GLocationNode::kStateReady && stockOf(source, item.name) >= 1)
        return clickOn(&source, "fetch");
    return {};
}

// Dirty places to clean, garbage to throw away, empty machines to refill.
BotAction BotPlanner::tendLocations() {
    if (!heroHasRoom())
        return {};
    GLocationNode* trash = nullptr;
    // The last recycle location in the list is the trash can.
    for (GLocationNode* location : locations()) {
        if (dynamic_cast<GRecycleNode*>(location) != nullptr)
            trash = location;
    }
    // Carried garbage goes first, unless a task at the trash can is already queued.
    if (trash != nullptr && heroCarries(named("Garbage")) && !heroHasTaskAt(*trash))
        return clickOn(trash, "throw the garbage away");
    for (GLocationNode* location : locations()) {
        if (heroHasTaskAt(*location) || location->getRecharger() != nullptr)
            continue;
        // Cleaning needs no clients there, a free hand and no kept chain.
        if (location->isDirty() && !location->hasClients() && hero()->hasEmptyHand() &&
            !keepsChain())
            return clickOn(location, "clean");
        // A refill click suits drinks machines and any location whose first resource has a limit.
        // Sandwich machines and converters are left out: fetchFrom handles them through picks and
        // hand-ins.
        const bool machine =
            dynamic_cast<GDrinksMachineNode*>(location) != nullptr ||
            (location->getResources().size() != 0 && location->getResources()[0].maxAmount > 0 &&
             dynamic_cast<GSandwichMachineNode*>(location) == nullptr &&
             dynamic_cast<GConverterNode*>(location) == nullptr);
        if (machine && location->getState() == GLocationNode::kStateNeedsRecharge &&
            !location->hasClients())
            return clickOn(location, "refill");
    }
    return {};
}

// Items nobody asks for fill the hands: into the trash can with them.
BotAction BotPlanner::throwAwayUnwanted() {
    GHeroNode* member = hero();
    // Only an idle hero, with something in hand and no tasks, throws away.
    if (member == nullptr || member->hasEmptyHand() || member->getTasks().size() != 0)
        return {};
    for (const CNameId item : member->getCarried()) {
        // One wanted item keeps the whole load; empty ids are ignored.
        if (item != CNameId() && isWanted(item))
            return {};
    }
    for (GLocationNode* location : locations()) {
        if (dynamic_cast<GRecycleNode*>(location) != nullptr)
            return clickOn(location, "throw away");
    }
    return {};
}

BotAction BotPlanner::swapClients() {
    // Only the hunter policy swaps or keeps chains; every other player gets an empty action here,
    // and false from keepsChain.
    return m_settings.plays(BotPolicy::Hunter) ? AwardHunter(level()).swapWaiting(clients())
                                               : BotAction();
}

bool BotPlanner::keepsChain() const {
    return m_settings.plays(BotPolicy::Hunter) && AwardHunter(level()).keepsChain(clients());
}

// A client placed where nobody serves it by itself starts with a click.
BotAction BotPlanner::startWaiting() {
    if (!heroHasRoom())
        return {};
    for (GClientNode* client : clients()) {
        // Clicked only after more than 300 units of client state time, with nobody coming, no
        // staff, no choice open, no hero task, and a location that does not keep waiting clients.
        if (client->getClientState() == GClientNode::kStateWaitingForStart &&
            client->getClientStateTime() > 300 && client->getComingAttendant() == nullptr &&
            client->getStaff() == nullptr && !client->isChoosing() &&
            !heroHasTaskFor(client->getName()) && client->getLocation() != nullptr &&
            !client->getLocation()->keepsWaitingClients())
            return clickOn(client, "start the service");
    }
    return {};
}

float BotPlanner::placementScore(const GClientNode& client, const GLocationNode& location) const {
    // A newcomer scores by nearness alone: a place 250 pixels away scores -2.5, so nearer places
    // score higher.
    if (m_settings.isNewcomer())
        return -distanceTo(client, location) / kNearness;
    if (m_settings.plays(BotPolicy::Hunter))
        return AwardHunter(level()).colourRunScore(client, location);
    if (m_settings.plays(BotPolicy::Colour))
        return AwardHunter(level()).colourKeepingScore(client, location);
    // The remaining policy rewards a colour match by the location's streak, 16 for a streak of 3.
    // A mismatch on a streak of 2 or more costs the streak, -3 for a streak of 3, and anything
    // else scores 0. Colour 0 never matches.
    const int32_t colour = location.getColor();
    const int32_t streak = location.getColorMatchCount();
    if (colour != 0 && colour == client.getColor())
        return 10.0f + 2.0f * float(streak);
    return streak >= 2 ? -float(streak) : 0.0f;
}

// The distance in window pixels the client is carried there: a newcomer puts her on the nearest
// place with room.
float BotPlanner::distanceTo(const GClientNode& client, const GLocationNode& location) const {
    const CVector3d from = m_harness.pointOf(client);
    const CVector3d to = m_harness.pointOf(location);
    // Only x and y count; the third coordinate is ignored.
    return std::hypot(to.x - from.x, to.y - from.y);
}

// A newcomer and a good player take the queue in order; a strong one the client it places best,
// the saddest among equals. Clients already on a place who want the next service come first.
BotAction BotPlanner::placeClient() {
    std::vector<GClientNode*> candidates;
    for (GClientNode* client : clients()) {
        GLocationNode* at = client->getLocation();
        // Clients waiting on a place outside the queue, not held by a linker, want their next
        // service and are listed before the queue.
        const bool inQueue =
            at != nullptr && std::find_if(level().getQueueSlots().begin(),
                                          level().getQueueSlots().end(), [at](const auto& slot) {
                                              return slot.get() == at;
                                          }) != level().getQueueSlots().end();
        if (!inQueue && at != nullptr && client->getClientState() == GClientNode::kStateWaiting &&
            client->getParentLinker() == nullptr)
            candidates.push_back(client);
    }
    const std::vector<GClientNode*> queued = queuedClients();
    // A strong player weighs every queued head; the others weigh only the front one.
    if (m_settings.isStrong())
        candidates.insert(candidates.end(), queued.begin(), queued.end());
    else if (!queued.empty())
        candidates.push_back(queued.front());

    if (m_settings.plays(BotPolicy::Hunter)) {
        const AwardHunter hunter(level());
        const std::vector<GClientNode*> all = clients();
        candidates.erase(
            std::remove_if(candidates.begin(), candidates.end(),
                           [&](GClientNode* client) { return hunter.awaitsSwap(*client, all); }),
            candidates.end());
    }
    GClientNode* bestClient = nullptr;
    GLocationNode* bestTarget = nullptr;
    float bestScore = 0;
    for (GClientNode* client : candidates) {
        // A client with a follower is placed as a pair; if no pair fits, the next candidate is
        // tried.
        if (client->getFollower() != nullptr) {
            BotAction pair = placePair(*client);
            if (!pair.empty())
                return pair;
            continue;
        }
        for (GLocationNode* location : locations()) {
            if (location == client->getLocation() || !fits(*client, *location))
                continue;
            const float urgency =
                m_settings.isStrong() ? 5.0f - AwardHunter::heartsShown(*client) : 0.0f;
            const float placement = placementScore(*client, *location);
            // Placements scoring at or below the hunter's kKeepsRun are never made.
            if (placement <= AwardHunter::kKeepsRun)
                continue;
            const float score = placement + urgency;
            // The first fitting placement is taken whatever its score. Later ones must beat it
            // strictly, so ties keep the earlier client and location.
            if (bestClient == nullptr || score > bestScore) {
                bestClient = client;
                bestTarget = location;
                bestScore = score;
            }
        }
        // Anyone but a strong player stops at the first client with a placement, which keeps the
        // queue's order.
        if (!m_settings.isStrong() && bestClient != nullptr)
            break;
    }
    if (bestClient == nullptr)
        return {};
    return BotAction::move(bestClient, bestTarget, "place a client");
}

// Friends go on two neighbouring places; the one clicked lands on the nearer.
BotAction BotPlanner::placePair(GClientNode& head) {
    GClientNode* follower = head.getFollower();
    // Only a pair is placed: a follower with a follower of her own makes a longer group.
    if (follower == nullptr || follower->getFollower() != nullptr)
        return {};
    for (const GClientCarrier::PairArea& area : level().getCarrier().getPairAreas()) {
        GLocationNode* near = nullptr;
        // Both orientations are tried, and near is the head's place. The action drops her in the
        // middle of that place's click area.
        if (fits(head, *area.first) && fits(*follower, *area.second))
            near = area.first.get();
        else if (fits(head, *area.second) && fits(*follower, *area.first))
            near = area.second.get();
        if (near == nullptr)
            continue;
        BotAction action = BotAction::move(&head, clickAreaOf(*near), "place a pair");
        action.lastAtMiddle = true;
        return action;
    }
    return {};
}
