#pragma once

#include <cstdint>

#include "engine/core/RefCounted.h"
#include "engine/core/String.h"
#include "game/config/Award.h"

// The player's awards: for each a progress value, a fixed target and a state (0 open, 1 reached
// and not yet seen on the awards screen, 2 seen). Counting awards add up reports and are reset
// by a report of 0; best-value awards (the chains, colour matches and money) keep the best
// report that reaches the target. The active player's profile stores both as ";"-joined lists.
class GAwardTracker : public CRefCounted {
public:
    // A service that ends with the client at this many hearts counts for FiveHearts30.
    static constexpr float kFiveHearts = 5.0f;

    GAwardTracker() = default;

    // True exactly when this report brought the progress from below the target to it; the
    // state is then 1. A number outside the awards changes nothing.
    bool reportProgress(GAward award, int32_t value);
    // The state of the award at this index; 0 outside the awards.
    int32_t isAchieved(int32_t index) const;
    // Nothing outside the awards.
    void setAchieved(int32_t index, int32_t state);

    // What the award asks: the count, the best value or (for LastLevel) the one completion that
    // reaches it; 0 outside the awards.
    static int32_t getTarget(GAward award);

    // The dictionary keys shown before and after award index is reached: "%AwardBefore_1%"
    // for index 0.
    static CStringW getBeforeTextKey(int32_t index);
    static CStringW getAfterTextKey(int32_t index);

    // Writes both lists into the active player's profile and has the profiles saved; nothing
    // without an active player.
    void save() const;
    // Every value 0, then the numbers of the text in order, one to an award; whatever else the
    // text holds is passed over.
    void loadProgress(const CStringW& text);
    void loadViewState(const CStringW& text);

protected:
    ~GAwardTracker() override = default;

private:
    int32_t m_progress[kAwardCount] = {};
    int32_t m_state[kAwardCount] = {};
};
