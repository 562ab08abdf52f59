#pragma once

#include <cstdint>

#include "engine/core/NameId.h"

class GResourceConfig;
class IShownClient;

// A client's animations: the states of its children, played by name (the running ones stopped
// first), the idle variants on a timer, moods, the service's action, the goodbye, and the
// animations and cues that wait for the client to be free. A forced animation plays to its end
// before anything else; the animations the client asks for meanwhile wait.
class GClientAnimations {
public:
    explicit GClientAnimations(IShownClient& client) : m_client(client) {}

    void play(CNameId name);
    void playStand();
    void playMood(bool pleased, bool force);
    void playWantItem();
    void playGoodbye();
    void playHappyMusic();
    void playAction(const GResourceConfig& resource, float speed);
    // The last action runs at that speed.
    void speedUpAction(float speed);
    // The waiting animation and cue play when show is set, and are dropped either way.
    void playPending(bool show, bool exclusiveCue);
    // A dance chosen on the action panel plays at the next action.
    void chooseDance(CNameId dance) { m_danceAnimation = dance; }
    void setGroupHover(bool hovered);
    // The client's voice: the cue of the stem for a man ("M") or a woman ("W").
    void playVoice(const char* stem, bool exclusive) const;
    void armIdleTimer();
    void updateIdleTimer(uint32_t elapsedMs);
    // A child's state started or finished; true when the finished one was handled.
    void onStarted(CNameId name) { m_playingAnimation = name; }
    bool onFinished(CNameId finished);
    void clearForced() { m_forcedAnimation = CNameId(); }
    // It stands, waits or is upset: an animation that a change of mood may replace.
    bool isIdle() const;

    CNameId getForcedAnimation() const { return m_forcedAnimation; }
    CNameId getPendingAnimation() const { return m_pendingAnimation; }
    CNameId getPlayingAnimation() const { return m_playingAnimation; }
    CNameId getGoodbyeAnimation() const { return m_goodbyeAnimation; }

private:
    void playIdleVariant();
    void setSpeed(CNameId state, float speed);
    bool isLocationHovered() const;

    IShownClient& m_client;
    CNameId m_goodbyeAnimation;
    CNameId m_forcedAnimation;
    CNameId m_pendingAnimation;
    CNameId m_pendingCue;
    CNameId m_danceAnimation;
    CNameId m_lastActionAnimation;
    CNameId m_playingAnimation;
    int32_t m_idleTimer = 0;
    bool m_stoppingStates = false;
};
