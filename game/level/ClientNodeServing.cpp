/*
 * Runs a client's service each tick. OnUpdate dispatches by state to the waiting, serving or
 * paused tick. Serving advances the chosen wish leaf's orderTime: first past the staff part, then
 * past the self-serve part, where finishService pays and moves to the next wish. Due additional
 * items interrupt serving by switching to the wants-item state, and giveItem and deliverItem
 * resolve them and resume service. Hearts drain over time and the client leaves at zero; checkOut
 * turns the remaining hearts and collected m_money into a payment.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/EngineServices.h"
#include "engine/core/Random.h"
#include "game/config/AwardTracker.h"
#include "game/config/GameEvents.h"
#include "game/config/GameServices.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/LocationNode.h"
#include "game/level/StaffNode.h"

// The running side of a client: its tick, the service's progress and end, the additional
// items, the hearts and the payments.

namespace {

// Converts milliseconds to seconds for the seconds-per-heart rates.
constexpr float kHeartsPerMs = 0.001f;
constexpr float kFewHearts = 2.0f;
constexpr float kWholeHeartTolerance = 0.0001f;
// How long before an item rotation the change warning appears.
constexpr int32_t kRotationWarningMs = 3500;
// While serving without a talk rate, heart icons are refreshed only once the client has lived
// longer than this.
constexpr int32_t kHeartsShownMs = 2000;
// Every award in this list is reported with the same match count.
constexpr GAward kColorMatchAwards[] = {GAward::Colour9, GAward::Colour7, GAward::Colour5};

bool isOneOf(int32_t state, std::initializer_list<int32_t> states) {
    return std::find(states.begin(), states.end(), state) != states.end();
}

CRandom& engineRandom() {
    return *CEngineServices::instance()->getRandom();
}

} // namespace

// Returns false when the client is detached, has no scene, or is leaving; a paused level only
// skips the work.
bool GClientNode::OnUpdate(uint32_t elapsedMs) {
    // Out of the tree, the level it knew may be gone.
    if (getParent() == nullptr || getScene() == nullptr)
        return false;
    GGameLevelScene* level = getLevel();
    if (level != nullptr && level->isPaused())
        return true;
    // The base update may detach the client, so it is kept alive and the parent is checked again
    // below.
    const CRefPointer<GClientNode> self = CRefPointer<GClientNode>::share(this);
    GCharacterNode::OnUpdate(elapsedMs);
    if (developerMode)
        m_look.fillBlankName(CStringW(getName().toString().c_str()));
    m_lifeTime += int32_t(elapsedMs);
    m_clientStateTime += int32_t(elapsedMs);
    if (getParent() == nullptr || m_clientState == kStateLeaving)
        return false;
    // States outside the range Waiting to AtCheckOut get no tick.
    if (m_clientState < kStateWaiting || m_clientState > kStateAtCheckOut)
        return true;
    // The Choosing state gets no tick at all, so a choosing client neither loses hearts nor
    // advances.
    if (m_clientState == kStateServedByStaff || m_clientState == kStateSelfServing)
        tickServing(elapsedMs);
    else if (m_clientState == kStatePaused)
        tickPaused(elapsedMs);
    else if (m_clientState != kStateChoosing)
        tickWaiting(elapsedMs);
    return true;
}

void GClientNode::tickWaiting(uint32_t elapsedMs) {
    m_animations.playPending(
        m_clientState == kStateWaiting || m_clientState == kStateWaitingForStart, true);
    if (m_clientState == kStateWantsItem || m_clientState == kStateItemComing)
        updateItemRotation(elapsedMs);
    // A client the player carries keeps its hearts.
    if (!isCarried())
        decreaseHearts(elapsedMs, true);
    // decreaseHearts may have sent the client away at zero hearts.
    if (m_clientState == kStateLeaving)
        return;
    m_animations.updateIdleTimer(elapsedMs);
    if (!isCarried())
        m_neighbourhood.talkWhenDue();
}

void GClientNode::tickServing(uint32_t elapsedMs) {
    // A nonzero talk rate drains hearts during service too. With queueRates false, only that talk
    // rate can apply.
    if (m_neighbourhood.getTalkSecondsPerHeart() != 0) {
        decreaseHearts(elapsedMs, false);
        if (m_clientState == kStateLeaving)
            return;
    } else if (m_look.getHeartsNode() != nullptr && m_look.getHeartsNode()->isVisible() &&
               m_lifeTime > kHeartsShownMs) {
        m_look.updateHeartIcons();
    }
    // A forced animation freezes both pending animations and service progress.
    const bool forced = m_animations.getForcedAnimation() != CNameId();
    if (!forced)
        m_animations.playPending(true, false);
    GClientWishList* leaf = getChosenLeaf();
    if (leaf == nullptr) {
        m_look.updateWishIcons(true);
        return;
    }
    // Progress is elapsed × neighbour mul × location servingMul × m_servingSpeedMul. For example,
    // 100 ms × 1 × 1.5 × 2 adds 300 to orderTime.
    float step = float(elapsedMs) * m_neighbourhood.getNeighbourServingMul();
    GLocationNode* location = getLocation();
    if (location != nullptr && location->getConfig() != nullptr)
        step *= location->getConfig()->servingMul;
    if (!forced)
        leaf->orderTime += m_servingSpeedMul * step;
    const GResourceConfig* resource = findResource(leaf->name);
    if (resource != nullptr && !forced) {
        // A due item request interrupts the service before any threshold is checked.
        if (checkItemRequest(int32_t(leaf->orderTime), leaf->name)) {
            m_look.updateWishIcons(false);
            m_look.updateWishIcons(true);
            return;
        }
        if (m_clientState == kStateServedByStaff) {
            // The staff part ends once orderTime reaches m_totalStaffServeTime. Before that, staff
            // progress is the ratio, e.g. 300/1200 = 0.25.
            if (float(m_totalStaffServeTime) <= leaf->orderTime) {
                finishStaffPart();
                setState(kStateSelfServing);
            } else if (GStaffNode* staff = getStaff()) {
                staff->setProgress(leaf->orderTime / float(m_totalStaffServeTime));
            }
        } else if (float(m_totalStaffServeTime + m_totalSelfServeTime) <= leaf->orderTime) {
            finishService(resource, leaf);
        } else if (m_neighbourhood.getStopperCount() != 0) {
            if (location != nullptr)
                location->finishAction(leaf->name);
            setState(kStatePaused);
            m_animations.playStand();
        }
    }
    m_look.updateWishIcons(true);
}

void GClientNode::tickPaused(uint32_t elapsedMs) {
    // Service resumes at normal speed as soon as no stopper remains.
    if (m_neighbourhood.getStopperCount() == 0) {
        beginService(false, 1.0f);
        return;
    }
    decreaseHearts(elapsedMs, true);
    if (m_clientState != kStateLeaving)
        m_animations.updateIdleTimer(elapsedMs);
}

void GClientNode::beginService(bool force, float speed) {
    // Unless forced, only the listed waiting, paused, item and choosing states can start service.
    if (!force && !isOneOf(m_clientState, {kStateWaiting, kStateWaitingForStart, kStatePaused,
                                           kStateWantsItem, kStateItemComing, kStateChoosing}))
        return;
    const CRefPointer<GClientNode> self = CRefPointer<GClientNode>::share(this);
    m_choiceMode = false;
    const GResourceConfig* requested = getRequestedResource();
    // The action animation and the location's action run only when the client type has a timing
    // for the resource.
    if (requested != nullptr && m_clientConfig &&
        m_clientConfig->resourceTimings.find(requested->name) !=
            m_clientConfig->resourceTimings.end()) {
        m_animations.playAction(*requested, speed);
        if (GLocationNode* location = getLocation())
            location->startAction(requested->name);
    }
    // With staff, the client waits for its attendant; without staff, it serves itself at once at
    // the action point.
    if (GStaffNode* staff = getStaff()) {
        setState(kStateWaitingForAttendant);
        staff->onClientResumed(*this);
    } else {
        setState(kStateSelfServing);
        placeAtLocation();
    }
    // Adding zero snaps the hearts and refreshes the icons without playing the plus cue.
    addHearts(0);
    m_look.updateWishIcons(false);
}

bool GClientNode::checkItemRequest(int32_t progress, CNameId resource) {
    // The first request whose time is at or below progress becomes current. A request with time -1
    // is due at any progress of 0 or more.
    for (uint32_t i = 0; i < m_itemRequests.size(); ++i) {
        if (m_itemRequests[i].time > progress)
            continue;
        m_currentItemRequest = int32_t(i);
        m_rotationTimer = 0;
        m_choiceMode = false;
        GStaffNode* staff = getStaff();
        if (m_clientState == kStateServedByStaff && staff != nullptr)
            staff->showStand(*this);
        GLocationNode* location = getLocation();
        if (resource != CNameId() && location != nullptr)
            location->finishAction(resource);
        setState(kStateWantsItem);
        return true;
    }
    return false;
}

// Closes the staff part, ends the location's action, notifies the parents, pays, and moves to the
// next wish.
void GClientNode::finishService(const GResourceConfig* resource, GClientWishList* leaf) {
    const CRefPointer<GClientNode> self = CRefPointer<GClientNode>::share(this);
    finishStaffPart();
    GLocationNode* location = getLocation();
    if (location != nullptr) {
        location->setChildrenState(nameOf("SpeedUpEnd"), nullptr);
        location->finishAction(resource->name);
        location->rollDirt();
    }
    const CRefPointer<CEvent> event(new GClientSpeedUpEvent(this, leaf->name));
    sendToParent(RouteSelfThenParents, *event);
    // A location without a configuration pays as one with the neutral factor.
    const GLocationConfig* config = location != nullptr ? location->getConfig() : nullptr;
    const float moneyMul = config != nullptr ? config->moneyMul : 1.0f;
    const float factor = location != nullptr ? location->getMoneyFactor() : 1.0f;
    // The payment is rounded to the nearest whole. For example, factor 1.2 × moneyMul 1 ×
    // moneyBoost 7 = 8.4, which adds 8.
    m_money += std::floor(factor * moneyMul * resource->moneyBoost + 0.5f);
    // Clearing the leaf's name marks the wish as done before nextWish looks for the next one.
    leaf->name = CNameId();
    nextWish();
}

void GClientNode::finishServiceByStaff() {
    // Runs at most once per speed-up, which is the only place that sets m_staffCompletes.
    if (!m_staffCompletes)
        return;
    m_staffCompletes = false;
    if (GClientWishList* leaf = getChosenLeaf()) {
        if (const GResourceConfig* requested = getRequestedResource())
            finishService(requested, leaf);
    }
}

void GClientNode::buildItemRequests(const GResourceConfig& requested, const GClientWishList& leaf) {
    GGameLevelScene* level = getLevel();
    // An item from the leaf counts only when the requested resource also lists it and a resource
    // config exists for it.
    for (const GAdditionalItem& item : leaf.additionalItems) {
        const bool allowed =
            std::any_of(requested.additionalItems.begin(), requested.additionalItems.end(),
                        [&item](const GAdditionalItem& own) { return own.name == item.name; });
        const GResourceConfig* config = allowed ? findResource(item.name) : nullptr;
        if (config == nullptr)
            continue;
        CNameId name = item.name;
        // Each modification slot appends a 1-based choice, random in 1..count unless the leaf
        // gives a valid one. For example, counts {3,2} with modifications {0,2} append a random
        // 1–3 and then 2.
        if (config->modificationsCount.size() != 0) {
            CString text = item.name.toString();
            for (uint32_t j = 0; j < config->modificationsCount.size(); ++j) {
                const int32_t count = config->modificationsCount[j];
                int32_t chosen = 1;
                if (count >= 2 && level != nullptr)
                    chosen = int32_t(level->getRandom().next() % uint32_t(count)) + 1;
                if (j < item.modifications.size() && item.modifications[j] > 0 &&
                    item.modifications[j] <= count)
                    chosen = item.modifications[j];
                text.append(chosen);
            }
            name = CNameId(text);
            config = findResource(name);
        }
        // Items that no location in the level produces are never requested.
        if (config == nullptr || level == nullptr ||
            level->findLocationProducing(*config) == nullptr)
            continue;
        int32_t time = -1;
        if (item.timeRange.from != -1) {
            // A range given high to low is put in order.
            const int32_t low = std::min(item.timeRange.from, item.timeRange.to);
            const int32_t high = std::max(item.timeRange.from, item.timeRange.to);
            // The time is a percentage of the self-serve time, placed after the staff part. For
            // example, percent 40, self 5000, staff 2000 gives 40 × 50 + 2000 = 4000.
            const int32_t percent = engineRandom().nextIntInRange(low, high);
            time = int32_t(float(percent) * (float(m_totalSelfServeTime) * 0.01f) +
                           float(m_totalStaffServeTime));
        }
        m_itemRequests.append(ItemRequest{name, time});
    }
}

void GClientNode::updateItemRotation(uint32_t elapsedMs) {
    const int32_t old = m_rotationTimer;
    m_rotationTimer += int32_t(elapsedMs);
    const int32_t rotation = m_clientConfig ? m_clientConfig->additionalItemsRotationTime : -1;
    // Rotation works only with a valid current request and a configured rotation time.
    if (m_currentItemRequest < 0 || uint32_t(m_currentItemRequest) >= m_itemRequests.size() ||
        rotation == -1)
        return;
    const uint32_t current = uint32_t(m_currentItemRequest);
    const int32_t time = m_itemRequests[current].time;
    const auto sameTime = [this, time](uint32_t i) {
        return i < m_itemRequests.size() && m_itemRequests[i].time == time;
    };
    const int32_t warning = rotation - kRotationWarningMs;
    // The warning fires once, on the tick where the timer crosses rotation − 3500 (e.g. 6500 for
    // 10000), and only if another request shares the current time.
    if (old < warning && warning <= m_rotationTimer &&
        (sameTime(current + 1) || (current > 0 && sameTime(current - 1)))) {
        m_look.warnItemChange();
        playCue(nameOf("ClubBefore"), true);
    }
    if (m_rotationTimer < rotation)
        return;
    m_rotationTimer = 0;
    m_look.clearItemWarning();
    CArray<uint32_t> candidates;
    // Candidates are the contiguous neighbours with the same time, excluding the current request;
    // one of them is picked at random.
    for (uint32_t i = current + 1; sameTime(i); ++i)
        candidates.append(i);
    for (uint32_t i = current; i > 0 && sameTime(i - 1); --i)
        candidates.append(i - 1);
    if (candidates.size() == 0 || getLevel() == nullptr)
        return;
    m_currentItemRequest =
        int32_t(candidates[getLevel()->getRandom().nextMwc() % candidates.size()]);
    m_look.updateItemHighlight(heroCarriedItems());
    m_look.updateWishIcons(false);
    playCue(nameOf("ClubAction"), true);
}

bool GClientNode::giveItem(GCharacterNode* giver, CNameId resource) {
    const GResourceConfig* item = findResource(resource);
    if (item == nullptr || getChosenLeaf() == nullptr)
        return false;
    const CRefPointer<GClientNode> self = CRefPointer<GClientNode>::share(this);
    CArray<CNameId> taken;
    float sum = 0;
    bool resume = false;
    bool noMood = false;
    bool spedUp = false;
    bool moodForce = true;
    // The boost applies only in the states from WaitingForAttendant to ItemComing.
    if (speedsServiceUp(item->clientBoostType) && m_clientState >= kStateWaitingForAttendant &&
        m_clientState <= kStateItemComing) {
        m_servingSpeedMul = item->servingSpeedBoost;
        if (item->clientBoostType == GClientBoostType::SpeedUp) {
            sum = item->moneyBoost;
            if (item->heartsBoost > 0)
                addHearts(item->heartsBoost);
            // A speed-up also collects the money of every pending item request, then drops them
            // all.
            for (const ItemRequest& request : m_itemRequests) {
                const GResourceConfig* asked = findResource(request.resource);
                if (asked != nullptr && asked->moneyBoost > 0)
                    sum += asked->moneyBoost;
            }
            m_itemRequests.clear();
            m_currentItemRequest = -1;
            moodForce = false;
            spedUp = true;
            m_staffCompletes = true;
            if (isOneOf(m_clientState,
                        {kStateWaitingForAttendant, kStateWantsItem, kStateItemComing})) {
                resume = true;
                noMood = true;
            }
            if (GLocationNode* location = getLocation())
                location->setChildrenState(nameOf("SpeedUpBegin"), nullptr);
        }
        taken.append(resource);
    }
    // Outside a speed-up, only a client in the ItemComing state can take a requested item.
    if (!resume && m_clientState == kStateItemComing)
        resume = deliverItem(resource, taken);
    // A refreshment is accepted in any state, even when nothing else took it.
    if (taken.size() == 0 && item->clientBoostType == GClientBoostType::Refreshment)
        taken.append(resource);
    // The attendant sent with it has arrived: nobody is on the way any more.
    if (taken.size() != 0 && giver != nullptr && giver == m_comingAttendant.get())
        m_comingAttendant = nullptr;
    for (CNameId name : taken) {
        const GResourceConfig* config = findResource(name);
        // SpeedUp hearts were already added above, so they are not added twice.
        if (config->heartsBoost > 0 && config->clientBoostType != GClientBoostType::SpeedUp)
            addHearts(config->heartsBoost);
        if (config->moneyBoost > 0)
            sum += config->moneyBoost;
        if (config->actionCue != CNameId())
            playCue(config->actionCue, true);
    }
    GGameLevelScene* level = getLevel();
    if (sum > 0 && level != nullptr)
        level->getMoneyLedger().add(sum, MoneyComponent::Other, textPosition(), CStringW(u" "));
    // The mood animation stays off during service and after a speed-up resume.
    if (!noMood && taken.size() != 0 && m_clientState != kStateServedByStaff &&
        m_clientState != kStateSelfServing)
        m_animations.playMood(true, moodForce);
    if (resume) {
        if (m_requestAtStart)
            m_staff = asGStaffNode(giver);
        beginService(moodForce, spedUp ? 2.0f : 1.0f);
    } else if (m_staffCompletes && spedUp) {
        m_animations.speedUpAction(2.0f);
    }
    if (taken.size() != 0 && level != nullptr)
        level->getMoneyLedger().addChainBonus(resource, textPosition());
    // FirstAid jumps the wish list straight to checkout.
    if (item->name == nameOf("FirstAid"))
        skipToCheckOut();
    return taken.size() != 0;
}

// The requested item handed over in state 8; true when the service goes on.
bool GClientNode::deliverItem(CNameId resource, CArray<CNameId>& taken) {
    // Relies on giveItem having checked getChosenLeaf, since leaf is used without a null check.
    bool resume = true;
    const int32_t current = m_currentItemRequest;
    if (current >= 0 && uint32_t(current) < m_itemRequests.size() &&
        m_itemRequests[uint32_t(current)].resource == resource) {
        const CRefPointer<CEvent> event(new GClientStateEvent(this, 0, kStateItemComing));
        sendToParent(RouteSelfThenParents, *event);
        taken.append(resource);
        const int32_t time = m_itemRequests[uint32_t(current)].time;
        const bool rotating = m_clientConfig && m_clientConfig->additionalItemsRotationTime != -1;
        // Walking backwards lets eraseAt remove entries without shifting those not yet visited.
        // With rotation, requests that share the delivered time go too, as they were alternatives.
        for (uint32_t i = m_itemRequests.size(); i > 0; --i) {
            if (int32_t(i - 1) == current || (rotating && m_itemRequests[i - 1].time == time))
                m_itemRequests.eraseAt(i - 1);
        }
        m_currentItemRequest = -1;
        m_look.clearItemWarning();
    }
    const GClientWishList* leaf = getChosenLeaf();
    // A further request that is already due makes the client want an item again, so service does
    // not resume.
    for (uint32_t i = 0; m_currentItemRequest == -1 && i < m_itemRequests.size(); ++i) {
        if (float(m_itemRequests[i].time) > leaf->orderTime)
            continue;
        m_currentItemRequest = int32_t(i);
        resume = false;
        m_look.updateWishIcons(false);
        setState(kStateWantsItem);
    }
    return resume;
}

void GClientNode::checkOut() {
    // Only a client at checkout pays; any open service is finished first.
    if (m_clientState != kStateAtCheckOut)
        return;
    const CRefPointer<GClientNode> self = CRefPointer<GClientNode>::share(this);
    const GResourceConfig* requested = getRequestedResource();
    GClientWishList* leaf = getChosenLeaf();
    if (requested != nullptr && leaf != nullptr)
        finishService(requested, leaf);
    // Pays round((trunc(hearts)+1) × money/5). For example, 3.7 hearts and money 20 give 4 × 4 =
    // 16.
    const float amount = std::floor(float((std::trunc(m_hearts) + 1) * (m_money / 5.0f)) + 0.5f);
    if (GGameLevelScene* level = getLevel()) {
        level->getMoneyLedger().add(amount, MoneyComponent::CheckOut, textPosition(),
                                    CStringW(u" "));
        level->getMoneyLedger().addChainBonus(nameOf("CheckOut"), textPosition());
    }
}

void GClientNode::skipToCheckOut() {
    // With no hearts left, the whole wish list is dropped.
    if (m_hearts <= 0) {
        m_hearts = 0;
        releaseWishList();
    } else if (m_wishList) {
        const CNameId checkOut = nameOf("CheckOut");
        bool reached = false;
        // Depth first, clears the names of the leaves before the first leaf named CheckOut, so
        // nextWish lands on checkout.
        const auto walk = [&](auto&& self, GClientWishList& node) -> void {
            for (const CRefPointer<GClientWishList>& child : node.getChildren()) {
                if (reached)
                    return;
                if (child->getChildren().size() != 0) {
                    self(self, *child);
                } else if (child->name == checkOut) {
                    reached = true;
                } else {
                    child->name = CNameId();
                }
            }
        };
        walk(walk, *m_wishList);
    }
    nextWish();
}

// Hearts

void GClientNode::decreaseHearts(uint32_t elapsedMs, bool queueRates) {
    GGameLevelScene* level = getLevel();
    // A tutorial waits for the player as long as it takes.
    if (level != nullptr && level->hasTutorial())
        return;
    // The talk rate wins. Otherwise, when queueRates is set, the queue rate applies before the
    // first visited location and the scene rate after it.
    float secondsPerHeart = m_neighbourhood.getTalkSecondsPerHeart();
    if (secondsPerHeart == 0 && queueRates && m_clientConfig)
        secondsPerHeart = m_visitedLocationCount == 0 ? m_clientConfig->secondsPerHeartQueue
                                                      : m_clientConfig->secondsPerHeartScene;
    if (secondsPerHeart <= 0)
        return;
    // For example, 500 ms at 20 s per heart, level mul 1 and location mul 2 loses 0.05 hearts.
    float loss = float(elapsedMs) * kHeartsPerMs;
    loss = loss / secondsPerHeart;
    if (level != nullptr && level->getLevelConfig() != nullptr)
        loss = loss * level->getLevelConfig()->clientHappinessDecreaseMul;
    GLocationNode* location = getLocation();
    if (location != nullptr && location->getConfig() != nullptr)
        loss = loss * location->getConfig()->heartsDecMul;
    const float old = m_hearts;
    m_hearts -= loss;
    if (m_hearts <= 0) {
        leaveAtNoHearts();
        return;
    }
    const bool idle = m_animations.isIdle();
    // Crossing below two hearts gives the angry voice and tint. The Less2HeartsTo animation plays
    // only when idle with nothing pending or forced and no hover on self, leader or follower.
    if (old >= kFewHearts && m_hearts < kFewHearts) {
        const auto hovered = [](const GClientNode* client) {
            return client != nullptr && client->isHovered();
        };
        if (queueRates && idle && m_animations.getPendingAnimation() == CNameId() &&
            m_animations.getForcedAnimation() == CNameId() && !isHovered() &&
            !hovered(getParentLinker()) && !hovered(getFollower()))
            m_animations.play(nameOf("Less2HeartsTo"));
        m_look.updateBodyTint(heroCarriedItems());
        m_animations.playVoice("ClientAngry", true);
        m_look.updateHeartIcons();
        return;
    }
    // The tolerance makes a value sitting exactly on a whole count act as already below it. So
    // 3.02 → 2.98 plays the cue, but 3.0 → 2.95 does not.
    if (std::trunc(old - kWholeHeartTolerance) > std::trunc(m_hearts)) {
        playCue(nameOf("ClientHeartMinus"), true);
        if (idle || m_animations.getPlayingAnimation() == nameOf("WantItem"))
            m_animations.playMood(false, false);
    }
    m_look.updateHeartIcons();
}

void GClientNode::leaveAtNoHearts() {
    // The action at the location is closed only when the chosen leaf names a known resource; the
    // wish list is always released.
    const CRefPointer<GClientNode> self = CRefPointer<GClientNode>::share(this);
    m_hearts = 0;
    const GClientWishList* leaf = getChosenLeaf();
    const GResourceConfig* resource = leaf != nullptr ? findResource(leaf->name) : nullptr;
    finishStaffPart();
    GLocationNode* location = getLocation();
    if (resource != nullptr && location != nullptr) {
        location->finishAction(resource->name);
        location->rollDirt();
        const CRefPointer<CEvent> event(new GClientSpeedUpEvent(this, resource->name));
        sendToParent(RouteSelfThenParents, *event);
    }
    releaseWishList();
    nextWish();
    m_look.updateHeartIcons();
}

void GClientNode::addHearts(float amount) {
    m_hearts += amount;
    snapHearts();
    // Snapping happens before the cap, so the cap is the last word.
    m_hearts = std::min(m_hearts, float(m_maxHearts));
    if (m_hearts > kFewHearts)
        m_look.updateBodyTint(heroCarriedItems());
    if (amount > 0)
        playCue(nameOf("ClientHeartPlus"), true);
    m_look.updateHeartIcons();
}

// Added hearts land just below a half or a whole heart, so that the icons show what was given.
void GClientNode::snapHearts() {
    if (m_hearts <= 0)
        return;
    const float whole = std::floor(m_hearts);
    const float fraction = m_hearts - whole;
    if (fraction > 0.001f && fraction < 0.501f)
        m_hearts = std::trunc(m_hearts) + 0.499f;
    else if (fraction >= 0.501f)
        m_hearts = std::trunc(m_hearts) + 0.999f;
}

void GClientNode::colorMatchBonus(GLocationNode& location) {
    const int32_t count = location.getColorMatchCount();
    const GLocationConfig* config = location.getConfig();
    GGameLevelScene* level = getLevel();
    // A single client is no match; the count must be at least 2.
    if (count <= 1 || config == nullptr)
        return;
    if (config->colorMatchBonus > 0 && level != nullptr) {
        CStringW text(u"%Color% x");
        text.append(count);
        // Pays count × bonus, e.g. 3 × 5 = 15. Each award whose reportProgress returns true sends
        // one event.
        level->getMoneyLedger().add(float(count) * config->colorMatchBonus,
                                    MoneyComponent::ColorMatch, textPosition(), text);
        GAwardTracker* tracker = theGame != nullptr ? theGame->getAwardTracker() : nullptr;
        for (GAward award : kColorMatchAwards) {
            if (tracker == nullptr || !tracker->reportProgress(award, count))
                continue;
            const CRefPointer<CEvent> event(new GAwardEarnedEvent(award));
            sendToParent(RouteSelfThenParents, *event);
        }
    }
    if (config->colorMatchHeartsBonus > 0)
        addHearts(config->colorMatchHeartsBonus);
}

CVector3d GClientNode::textPosition() const {
    const CVector3d& at = getPosition();
    // The money text appears 140 units above the client and 5 to its left.
    return {at.x - 5, at.y - 140, at.z};
}
