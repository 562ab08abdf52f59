/*
 * Keeps each award's progress and state in two fixed arrays indexed by GAward, checked against the
 * target table here. reportProgress moves progress and sets state 1 when a target is reached, and
 * setAchieved sets any other state. save writes both arrays into the active profile as lists, and
 * loadProgress and loadViewState read them back.
 */
#include "game/config/AwardTracker.h"

#include "engine/core/Array.h"
#include "engine/core/Engine.h"
#include "engine/core/MathHelpers.h"
#include "engine/core/NumberList.h"
#include "engine/core/StringFunctions.h"
#include "engine/io/ProfileManager.h"

namespace {

// One target per award, in GAward's order; the count must stay kAwardCount.
constexpr int32_t kTargets[kAwardCount] = {1,     30,    30,    8,  6,  5,  9,  7, 5,
                                           10000, 12500, 15000, 20, 30, 10, 15, 5};

bool isAward(int32_t index) {
    return index >= 0 && index < kAwardCount;
}

bool isBestValue(GAward award) {
    // Relies on the enum order: Chain8 through Money15000 are contiguous.
    return award >= GAward::Chain8 && award <= GAward::Money15000;
}

void loadValues(int32_t (&values)[kAwardCount], const CStringW& text) {
    for (int32_t& value : values)
        value = 0;
    int32_t read = 0;
    // The callback returns false once every slot is filled, which keeps read inside the array.
    scanNumbers(text.c_str(), [&](float value) {
        values[read++] = truncateToInt(value);
        return read < kAwardCount;
    });
}

CString joinValues(const int32_t (&values)[kAwardCount]) {
    CArray<int> list;
    for (int32_t value : values)
        list.append(value);
    return joinIntList(list);
}

CStringW textKey(const char16_t* prefix, int32_t index) {
    // textKey(u"%AwardAfter_", 16) gives "%AwardAfter_17%".
    return CStringW(prefix) + CStringW(index + 1) + u"%";
}

} // namespace

// Progress read from a profile may hold any number, so sums are made wide.
bool GAwardTracker::reportProgress(GAward award, int32_t value) {
    const int32_t index = int32_t(award);
    if (!isAward(index))
        return false;
    const int32_t old = m_progress[index];
    const int32_t target = kTargets[index];
    if (isBestValue(award)) {
        // For a best value, a report below the target or not above the stored one is ignored, so
        // Chain6 reported at 5 and then at 7 keeps 0 and then 7.
        if (value > old && value >= target)
            m_progress[index] = value;
    } else if (value == 0) {
        m_progress[index] = 0;
    } else if (value > 0 && int64_t(old) + value <= target) {
        m_progress[index] = old + value;
    }
    // When the target was already reached before, or is still not reached, this is no new
    // achievement and the state is left alone.
    if (old >= target || m_progress[index] < target)
        return false;
    m_state[index] = 1;
    return true;
}

int32_t GAwardTracker::isAchieved(int32_t index) const {
    return isAward(index) ? m_state[index] : 0;
}

void GAwardTracker::setAchieved(int32_t index, int32_t state) {
    if (isAward(index))
        m_state[index] = state;
}

int32_t GAwardTracker::getTarget(GAward award) {
    const int32_t index = int32_t(award);
    return isAward(index) ? kTargets[index] : 0;
}

CStringW GAwardTracker::getBeforeTextKey(int32_t index) {
    return textKey(u"%AwardBefore_", index);
}

CStringW GAwardTracker::getAfterTextKey(int32_t index) {
    return textKey(u"%AwardAfter_", index);
}

void GAwardTracker::save() const {
    CEngine* engine = CEngine::instance();
    CProfileManager* profiles = engine != nullptr ? engine->getProfileManager() : nullptr;
    CProfileParameters* player = profiles != nullptr ? profiles->getActiveProfile() : nullptr;
    if (player == nullptr)
        return;
    player->setString("AchievementsProgress", joinValues(m_progress));
    player->setString("AchievementsViewState", joinValues(m_state));
    player->notifyChanged();
}

void GAwardTracker::loadProgress(const CStringW& text) {
    loadValues(m_progress, text);
}

void GAwardTracker::loadViewState(const CStringW& text) {
    loadValues(m_state, text);
}
