#pragma once

#include <cstdint>

#include "engine/core/Array.h"
#include "engine/core/NameId.h"
#include "engine/core/String.h"
#include "engine/core/Vector3d.h"
#include "game/config/MoneyComponent.h"

class GGameLevelScene;

// The level's money: earned per component at once or after a delay, counted up on display
// toward what was earned, ranked against the level's targets, and the chain bonus. Its events
// (money earned, changed, credited, rank changed) travel from the level that owns it.
class GMoneyLedger {
public:
    explicit GMoneyLedger(GGameLevelScene& level) : m_level(level) {}

    // With an empty text the whole part of the amount is earned at once; with a text the screen
    // is told (4103) and credits the amount itself. 0 does nothing.
    void add(float amount, MoneyComponent component, const CVector3d& position,
             const CStringW& text);
    // Earned now for a delay of 0 or less, else once the delay has passed.
    void addDelayed(MoneyComponent component, int32_t amount, int32_t delayMs);
    // The money on display of a component.
    float get(MoneyComponent component) const;
    // The money on display of all components; 0 when below.
    float getTotal() const;
    // Waiting credits are paid and the display shows what was earned, with the rank it reaches.
    void settle();
    // 0 below "TargetMoney", then 1, 2 from the expert and 3 from the master target.
    int32_t rankFor(float amount) const;
    int32_t getRank() const { return m_rank; }
    // A service of the resource continues the chain of its chain type or starts a new one; the
    // level's chain bonus pays for every service of a chain after the first.
    void addChainBonus(CNameId resource, const CVector3d& position);
    CNameId getChainType() const { return m_chainType; }
    int32_t getChainSize() const { return m_chainSize; }

    // The level's tick: pays the due credits; true while one still waits.
    bool creditDue(uint32_t elapsedMs);
    // The level's tick: the display counts toward what was earned; true while it moved.
    bool countUp(uint32_t elapsedMs);
    // The day starts again with no money and no chain; waiting credits are kept.
    void clear();

    // The saved level: the money on display, whole, by component.
    CArray<int> getSavedAmounts() const;
    // The money earned is restored with the money shown, or the display would run back to
    // nothing; the rank follows at once, as no money moves to change it.
    void restoreAmounts(const CArray<int>& amounts);
    void restoreChainType(CNameId chain) { m_chainType = chain; }
    void restoreChainSize(int32_t size) { m_chainSize = size; }

private:
    struct DelayedCredit {
        MoneyComponent component;
        int32_t amount;
        int32_t remainingMs;
    };

    bool isKnownComponent(MoneyComponent component, const char* operation) const;
    void payChainBonus(const CVector3d& position);

    GGameLevelScene& m_level;
    int32_t m_rank = 0;
    float m_displayedMoney[kMoneyComponentCount] = {};
    float m_money[kMoneyComponentCount] = {};
    CArray<DelayedCredit> m_delayedCredits;
    CNameId m_chainType;
    int32_t m_chainSize = 0;
};
