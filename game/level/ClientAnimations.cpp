/*
 * Plays a client's animations as states of its object's children and reacts as those states start
 * and finish. Every request goes through play, which stops the running children states before it
 * sets the new one, and m_stoppingStates tells onFinished to ignore the finishes that this stop
 * reports. A forced animation holds back the stand, idle, want-item and action requests until its
 * own finish clears it; an action asked for meanwhile waits as a pending animation and cue until
 * playPending shows or drops it. The idle timer runs only while "Stand" is playing, as onStarted
 * records, and then plays a "Stand1" or "Less2Hearts1" variant.
 */
#include "game/level/ClientAnimations.h"

#include <algorithm>
#include <iterator>

#include "engine/core/EngineServices.h"
#include "engine/core/Random.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/NodeState.h"
#include "game/config/ClientConfig.h"
#include "game/config/ClientWishList.h"
#include "game/config/ResourceConfig.h"
#include "game/level/IShownClient.h"
#include "game/level/LocationNode.h"
#include "game/level/ObjectNode.h"

namespace {

// Each arming draws a fresh wait from this range, in milliseconds.
constexpr int32_t kIdleMinMs = 4000;
constexpr int32_t kIdleMaxMs = 11000;
// Fewer than 2 hearts, such as 1.5, switches stand and mood animations to their "Less2Hearts"
// variants.
constexpr float kFewHearts = 2.0f;

CRandom& engineRandom() {
    return *CEngineServices::instance()->getRandom();
}

bool hasFewHearts(const IShownClient& client) {
    return client.getHearts() < kFewHearts;
}

bool wantsItem(const IShownClient& client) {
    return client.getClientState() == GClientState::kStateWantsItem ||
           client.getClientState() == GClientState::kStateItemComing;
}

} // namespace

void GClientAnimations::play(CNameId name) {
    // Stopping makes the children report finishes; with the flag set, onFinished answers them with
    // nothing, apart from clearing a forced animation.
    m_stoppingStates = true;
    m_client.getObject().stopChildrenStates(true);
    m_stoppingStates = false;
    m_client.getObject().setChildrenState(name, nullptr);
}

void GClientAnimations::playStand() {
    if (m_forcedAnimation == CNameId())
        play(nameOf(hasFewHearts(m_client) ? "Less2Hearts" : "Stand"));
}

void GClientAnimations::playIdleVariant() {
    // No variant while forced, hovered, paused or wanting an item; the timer has been re-armed
    // already, so the next try comes one full wait later.
    if (m_forcedAnimation != CNameId() || m_client.getObject().isHovered() ||
        m_client.getClientState() == GClientState::kStatePaused || wantsItem(m_client))
        return;
    play(nameOf(hasFewHearts(m_client) ? "Less2Hearts1" : "Stand1"));
}

void GClientAnimations::armIdleTimer() {
    m_idleTimer = engineRandom().nextIntInRange(kIdleMinMs, kIdleMaxMs);
}

void GClientAnimations::updateIdleTimer(uint32_t elapsedMs) {
    // Only "Stand" counts down: armed at 6000 and ticked 2000 ms three times while standing, the
    // timer reaches 0, is re-armed and a variant plays.
    if (m_playingAnimation != nameOf("Stand"))
        return;
    m_idleTimer -= int32_t(elapsedMs);
    if (m_idleTimer > 0)
        return;
    armIdleTimer();
    playIdleVariant();
}

void GClientAnimations::playMood(bool pleased, bool force) {
    // Pleased gives "Happy"; displeased with few hearts and no item wanted gives "Less2Hearts1";
    // anything else is "Upset".
    const char* name = "Upset";
    if (pleased)
        name = "Happy";
    else if (hasFewHearts(m_client) && !wantsItem(m_client))
        name = "Less2Hearts1";
    if (force)
        m_forcedAnimation = nameOf(name);
    play(nameOf(name));
    if (pleased)
        playVoice("ClientHappy", true);
    else if ((engineRandom().next() & 3) == 0)
        playVoice("ClientSad", true);
}

void GClientAnimations::playWantItem() {
    if (m_forcedAnimation == CNameId())
        play(nameOf("WantItem"));
}

void GClientAnimations::playGoodbye() {
    // Any non-zero heart count gives the plain goodbye; zero hearts the sad one with the angry
    // voice.
    if (m_client.getHearts() != 0) {
        m_goodbyeAnimation = nameOf("GoodBye");
    } else {
        m_goodbyeAnimation = nameOf("GoodByeSad");
        playVoice("ClientGoneAngry", true);
    }
    if (GLocationNode* location = m_client.getLocation())
        location->setChildrenState(nameOf("CheckOut"), nullptr);
    play(m_goodbyeAnimation);
}

void GClientAnimations::playHappyMusic() {
    if (m_client.getObject().isHovered())
        return;
    play(nameOf("HappyMusic"));
    playVoice("ClientHappy", true);
}

void GClientAnimations::playAction(const GResourceConfig& resource, float speed) {
    CNameId name = resource.actionAnimationName;
    // A dance picked with chooseDance is used once and forgotten; otherwise one of "Dance1" to
    // "Dance3" is drawn, for example 7 % 3 + 1 giving "Dance2".
    if (name == nameOf("Dance")) {
        if (m_danceAnimation == CNameId()) {
            CString text("Dance");
            text.append(int32_t(engineRandom().nextMwc() % 3) + 1);
            name = CNameId(text);
        } else {
            name = m_danceAnimation;
            m_danceAnimation = CNameId();
        }
    }
    const GClientWishList* leaf = m_client.getChosenLeaf();
    if (resource.name == nameOf("AbstractDance") && leaf != nullptr && leaf->orderTime == 0)
        m_client.playCue(nameOf("HeroServingStarted"), false);
    // Under a forced animation the action and its cue wait for playPending; the speed is still set
    // on the states below, so the waiting action plays at it.
    if (m_forcedAnimation == CNameId()) {
        m_pendingAnimation = CNameId();
        m_pendingCue = CNameId();
        play(name);
        m_client.playCue(resource.actionCue, false);
    } else {
        m_pendingAnimation = name;
        m_pendingCue = resource.actionCue;
    }
    // Remembered even when only pending, so speedUpAction reaches it either way.
    m_lastActionAnimation = name;
    setSpeed(name, speed);
}

void GClientAnimations::speedUpAction(float speed) {
    setSpeed(m_lastActionAnimation, speed);
}

void GClientAnimations::setSpeed(CNameId state, float speed) {
    const GObjectNode& node = m_client.getObject();
    for (uint32_t i = 0; i < node.getChildCount(); ++i) {
        // Each direct child is searched for the state, and only its KeyFrame animators take the
        // speed.
        NodeState* found = node.getChild(i)->findState(state);
        for (uint32_t k = 0; found != nullptr && k < found->getAnimatorCount(); ++k) {
            Base* action = found->getAnimator(k);
            if (action->isKindOf(KeyFrame::kTypeId))
                static_cast<KeyFrame*>(action)->setSpeed(speed);
        }
    }
}

void GClientAnimations::playPending(bool show, bool exclusiveCue) {
    if (m_pendingAnimation == CNameId())
        return;
    if (show) {
        play(m_pendingAnimation);
        if (m_pendingCue != CNameId())
            m_client.playCue(m_pendingCue, exclusiveCue);
    }
    m_pendingAnimation = CNameId();
    m_pendingCue = CNameId();
}

void GClientAnimations::playVoice(const char* stem, bool exclusive) const {
    const GClientConfig* config = m_client.getClientConfig();
    // Without a client config the man's voice plays: "ClientHappy" becomes "ClientHappyM".
    const bool man = config == nullptr || config->isMan;
    m_client.playCue(CNameId(CString(stem).append(man ? "M" : "W")), exclusive);
}

// The hover plays on the group from its head, while every member waits.
void GClientAnimations::setGroupHover(bool hovered) {
    const CNameId name = nameOf(hovered ? "MouseOver" : "MouseOverKill");
    // The walk stops at the first member that is not waiting; the members before it keep their
    // change.
    for (IShownClient* member = &m_client; member != nullptr; member = member->getShownFollower()) {
        if (member->getClientState() != GClientState::kStateWaiting &&
            member->getClientState() != GClientState::kStateWaitingForStart)
            return;
        GClientAnimations& animations = member->getAnimations();
        // A member already playing this hover drops whatever waits, so that nothing replays it.
        if (animations.m_playingAnimation == name) {
            animations.m_pendingAnimation = CNameId();
            animations.m_pendingCue = CNameId();
            continue;
        }
        animations.m_pendingAnimation = name;
        // Only a member that is not a follower gets the hover voice; a follower's waiting cue is
        // left as it was.
        if (!member->isFollower()) {
            const GClientConfig* config = member->getClientConfig();
            const bool man = config == nullptr || config->isMan;
            animations.m_pendingCue = nameOf(man ? "ClientOverM" : "ClientOverW");
        }
    }
}

bool GClientAnimations::isLocationHovered() const {
    const GLocationNode* location = m_client.getLocation();
    return location != nullptr && location->isHovered();
}

bool GClientAnimations::onFinished(CNameId finished) {
    // Checked before m_stoppingStates, so a forced animation that play stops is cleared as well.
    if (finished == m_forcedAnimation) {
        m_forcedAnimation = CNameId();
        return false;
    }
    if (m_stoppingStates)
        return false;
    const bool mood = finished == nameOf("HappyMusic") || finished == nameOf("Less2Hearts1") ||
                      finished == nameOf("Upset") || finished == nameOf("Happy");
    // A finished mood returns to "WantItem" when an item is wanted, else to "Stand" or
    // "Less2HeartsTo"; after "Less2Hearts1" nothing new plays, yet the finish counts as handled.
    if (mood) {
        if (wantsItem(m_client))
            playWantItem();
        else if (finished != nameOf("Less2Hearts1"))
            play(nameOf(hasFewHearts(m_client) ? "Less2HeartsTo" : "Stand"));
        return true;
    }
    // With few hearts, nothing waiting and neither the client nor its location hovered, the
    // hover's end leads into "Less2HeartsTo".
    if (finished == nameOf("MouseOverKill") && hasFewHearts(m_client) &&
        m_pendingAnimation == CNameId() && m_playingAnimation == nameOf("MouseOverKill") &&
        !m_client.getObject().isHovered() && !isLocationHovered()) {
        play(nameOf("Less2HeartsTo"));
        return true;
    }
    return false;
}

bool GClientAnimations::isIdle() const {
    static const CNameId idleNames[] = {nameOf("Stand"),     nameOf("Stand1"),
                                        nameOf("Upset"),     nameOf("MouseOverKill"),
                                        nameOf("KillFocus"), nameOf("Less2HeartsTo")};
    return std::find(std::begin(idleNames), std::end(idleNames), m_playingAnimation) !=
           std::end(idleNames);
}
