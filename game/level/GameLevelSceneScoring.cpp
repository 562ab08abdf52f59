/*
 * Keeps each money component twice: the earned amount in m_money and the shown amount in
 * m_displayedMoney. Credits land in m_money at once, or after a delay through creditDelayedMoney.
 * animateMoney steps the display toward the earned amounts and re-ranks, and settleMoney pays and
 * shows everything at once. Ranks compare the displayed total against the level config's targets.
 * Chains of the same resource type pay a growing bonus and report award progress.
 */
#include <cmath>

#include "engine/core/EngineServices.h"
#include "engine/core/Logger.h"
#include "engine/io/Dictionary.h"
#include "game/config/AwardTracker.h"
#include "game/config/GameEvents.h"
#include "game/config/GameServices.h"
#include "game/level/GameLevelScene.h"

// The level's money: earned per component at once or after a delay, counted up on display
// toward what was earned, ranked against the level's targets, and the chain bonus.

namespace {

// The display counts up by this much money a second, per component.
constexpr float kDisplaySpeedPerMs = 0.4f;

// The chain awards: the longest chain so far is reported to each.
constexpr GAward kChainAwards[] = {GAward::Chain8, GAward::Chain6, GAward::Chain5};

} // namespace

bool GGameLevelScene::isMoneyComponent(int32_t component, const char* operation) const {
    // Valid components run from 0 to kMoneyComponents - 1; any other index is logged under the
    // named operation and refused.
    if (component >= 0 && component < kMoneyComponents)
        return true;
    CLogger::instance()->log(CStringW(u"The level refuses ") + operation +
                                 u" for the money component " + CStringW(component),
                             CLogger::LevelWarning);
    return false;
}

void GGameLevelScene::addMoney(float amount, int32_t component, const CVector3d& position,
                               const CStringW& text) {
    if (amount == 0 || !isMoneyComponent(component, "money"))
        return;
    // Without text the amount is credited at once, truncated (12.9 gives 12, -3.7 gives -3), and
    // no event is posted.
    if (text.length() == 0) {
        m_money[component] += std::trunc(amount);
        return;
    }
    const CRefPointer<CEvent> event(new GMoneyEarnedEvent(text, amount, component, position));
    // With text, no money is added here; the amount travels in GMoneyEarnedEvent instead.
    postEventToParent(RouteSelfThenParents, *event);
}

void GGameLevelScene::addMoneyDelayed(int32_t component, int32_t amount, int32_t delayMs) {
    if (!isMoneyComponent(component, "delayed money"))
        return;
    // A delay of zero or less pays at once.
    if (delayMs <= 0)
        m_money[component] += float(amount);
    else
        m_delayedCredits.append(DelayedCredit{component, amount, delayMs});
}

float GGameLevelScene::getMoney(int32_t component) const {
    if (component < 0) {
        CLogger::instance()->log(u"The level has no money component " + CStringW(component),
                                 CLogger::LevelWarning);
        return 0;
    }
    // Any index of kMoneyComponents or above returns the total of the displayed amounts, floored
    // at 0: {50, -80} gives 0.
    if (component < kMoneyComponents)
        return m_displayedMoney[component];
    float total = 0;
    for (float money : m_displayedMoney)
        total += money;
    return total > 0 ? total : 0;
}

int32_t GGameLevelScene::getRankForMoney(float amount) const {
    if (!m_levelConfig)
        return 0;
    // The highest target is checked first, so the rank is 3, 2, 1 or 0, and it is 0 when there is
    // no config.
    if (amount >= m_levelConfig->targetMasterMoney)
        return 3;
    if (amount >= m_levelConfig->targetExpertMoney)
        return 2;
    return amount >= m_levelConfig->targetMoney ? 1 : 0;
}

// The last entry takes the place of one that is paid, and the same place is looked at again.
bool GGameLevelScene::creditDelayedMoney(uint32_t elapsedMs) {
    for (uint32_t i = 0; i < m_delayedCredits.size();) {
        DelayedCredit& credit = m_delayedCredits[i];
        // A credit is paid only once its time goes below zero, so one left at exactly 0 waits one
        // more tick; the return value tells whether any credits remain.
        credit.remainingMs -= int32_t(elapsedMs);
        if (credit.remainingMs >= 0) {
            ++i;
            continue;
        }
        m_money[credit.component] += float(credit.amount);
        m_delayedCredits.eraseAtUnordered(i);
        playCue(CNameId(CString("Money2")), false);
        const CRefPointer<CEvent> event(new GBonusCreditedEvent);
        postEventToParent(RouteSelfThenParents, *event);
    }
    return m_delayedCredits.size() != 0;
}

bool GGameLevelScene::animateMoney(uint32_t elapsedMs) {
    bool settled = true;
    for (int32_t i = 0; i < kMoneyComponents; ++i)
        settled = settled && m_displayedMoney[i] == m_money[i];
    if (settled)
        return false;
    // The old rank is taken before stepping, so a crossing made by this step is detected.
    const int32_t oldRank = getRankForMoney(getMoney(kMoneyComponents));
    // The step is the elapsed time at kDisplaySpeedPerMs, rounded: 16 ms gives floor(6.4 + 0.5) =
    // 6.
    const float step = std::floor(float(elapsedMs) * kDisplaySpeedPerMs + 0.5f);
    for (int32_t i = 0; i < kMoneyComponents; ++i) {
        const float difference = std::trunc(m_money[i] - m_displayedMoney[i]);
        if (difference == 0)
            continue;
        // A gap of 100 with a step of 6 moves the display by 6; a gap of 4 closes at once.
        if (std::fabs(difference) > step)
            m_displayedMoney[i] += difference > 0 ? step : -step;
        else
            m_displayedMoney[i] += difference;
    }
    const CRefPointer<CEvent> changed(new GMoneyChangedEvent);
    postEventToParent(RouteSelfThenParents, *changed);
    const int32_t newRank = getRankForMoney(getMoney(kMoneyComponents));
    if (newRank != oldRank) {
        m_rank = newRank;
        const CRefPointer<CEvent> event(new GRankChangedEvent(newRank));
        postEventToParent(RouteSelfThenParents, *event);
    }
    return true;
}

void GGameLevelScene::settleMoney() {
    // Every pending credit is paid regardless of its remaining time.
    for (const DelayedCredit& credit : m_delayedCredits)
        m_money[credit.component] += float(credit.amount);
    m_delayedCredits.clear();
    bool moved = false;
    for (int32_t i = 0; i < kMoneyComponents; ++i) {
        moved = moved || m_displayedMoney[i] != m_money[i];
        m_displayedMoney[i] = m_money[i];
    }
    if (!moved)
        return;
    const CRefPointer<CEvent> changed(new GMoneyChangedEvent);
    postEventToParent(RouteSelfThenParents, *changed);
    const int32_t rank = getRankForMoney(getMoney(kMoneyComponents));
    if (rank == m_rank)
        return;
    m_rank = rank;
    const CRefPointer<CEvent> event(new GRankChangedEvent(rank));
    postEventToParent(RouteSelfThenParents, *event);
}

void GGameLevelScene::addChainBonus(CNameId resource, const CVector3d& position) {
    const GResourceConfig* config =
        m_objectConfigs ? m_objectConfigs->getResourceConfig(resource) : nullptr;
    const CNameId chain =
        config != nullptr && config->chainType != CNameId() ? config->chainType : resource;
    // A different chain type restarts the count at 1 without paying. A, A, A gives sizes 1, 2, 3,
    // with bonuses at 2 and 3.
    if (chain != m_chainType) {
        m_chainType = chain;
        m_chainSize = 1;
        return;
    }
    ++m_chainSize;
    payChainBonus(position);
}

void GGameLevelScene::payChainBonus(const CVector3d& position) {
    const GLevelBonusTables* tables = m_levelConfig ? m_levelConfig->bonusTables.get() : nullptr;
    if (tables == nullptr)
        return;
    const auto found = tables->chainBonuses.find(m_chainType);
    if (found == tables->chainBonuses.end())
        return;
    const GChainBonus& bonus = found->value;
    const CDictionary* dictionary = CEngineServices::instance()->getDictionary();
    CStringW text = dictionary != nullptr ? dictionary->lookup(bonus.text) : CStringW();
    text.append(u" x");
    text.append(m_chainSize);
    // The bonus is scaled by the chain size, so 10 at size 3 pays 30. It is paid to component 2
    // with text, so it arrives through the earned-money event.
    addMoney(bonus.money * float(m_chainSize), 2, position, text);
    for (GAward award : kChainAwards)
        reportAward(award, m_chainSize);
}

void GGameLevelScene::reportAward(GAward award, int32_t progress) {
    GAwardTracker* tracker = theGame != nullptr ? theGame->getAwardTracker() : nullptr;
    // The award event is sent only when the tracker returns true for this progress.
    if (tracker == nullptr || !tracker->reportProgress(award, progress))
        return;
    const CRefPointer<CEvent> event(new GAwardEarnedEvent(award));
    sendToParent(RouteSelfThenParents, *event);
}
