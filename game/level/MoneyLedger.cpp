/*
 * Keeps the level's money per component twice: m_money holds what has been credited, and
 * m_displayedMoney holds what is shown, which countUp moves toward it a step each tick. get,
 * getTotal, the rank and the saved amounts all read the displayed side. Delayed credits wait in a
 * list that creditDue counts down and settle pays out at once, and the chain bonus counts how many
 * deliveries in a row share one chain type. Changes are announced through events the level posts
 * to itself and its parents.
 */
#include "game/level/MoneyLedger.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineServices.h"
#include "engine/core/Logger.h"
#include "engine/core/MathHelpers.h"
#include "engine/io/Dictionary.h"
#include "game/config/GameEvents.h"
#include "game/level/GameLevelScene.h"

namespace {

// The display counts up by this much money a second, per component.
constexpr float kDisplaySpeedPerMs = 0.4f;

// The chain awards: the longest chain so far is reported to each.
constexpr GAward kChainAwards[] = {GAward::Chain8, GAward::Chain6, GAward::Chain5};

// A saved amount beyond this is damage, not money.
constexpr float kMaxSavedMoney = 1.0e9f;

} // namespace

bool GMoneyLedger::isKnownComponent(MoneyComponent component, const char* operation) const {
    if (isMoneyComponent(component))
        return true;
    CLogger::instance()->log(CStringW(u"The level refuses ") + operation +
                                 u" for the money component " + CStringW(moneyIndex(component)),
                             CLogger::LevelWarning);
    return false;
}

void GMoneyLedger::add(float amount, MoneyComponent component, const CVector3d& position,
                       const CStringW& text) {
    if (amount == 0 || !isKnownComponent(component, "money"))
        return;
    if (text.length() == 0) {
        // Money without text is credited at once with its fraction cut toward zero: 12.9 adds 12,
        // and -3.7 adds -3.
        m_money[moneyIndex(component)] += std::trunc(amount);
        return;
    }
    // Money with text is not added here; it leaves in a GMoneyEarnedEvent with its amount,
    // component and position.
    const CRefPointer<CEvent> event(new GMoneyEarnedEvent(text, amount, component, position));
    m_level.postEventToParent(BaseNode::RouteSelfThenParents, *event);
}

void GMoneyLedger::addDelayed(MoneyComponent component, int32_t amount, int32_t delayMs) {
    if (!isKnownComponent(component, "delayed money"))
        return;
    // A delay of zero or less credits at once, without the cue and event that creditDue gives a
    // paid credit.
    if (delayMs <= 0)
        m_money[moneyIndex(component)] += float(amount);
    else
        m_delayedCredits.append(DelayedCredit{component, amount, delayMs});
}

float GMoneyLedger::get(MoneyComponent component) const {
    if (!isMoneyComponent(component)) {
        CLogger::instance()->log(u"The level has no money component " +
                                     CStringW(moneyIndex(component)),
                                 CLogger::LevelWarning);
        return 0;
    }
    return m_displayedMoney[moneyIndex(component)];
}

float GMoneyLedger::getTotal() const {
    float total = 0;
    for (float money : m_displayedMoney)
        total += money;
    // A negative sum is reported as 0.
    return total > 0 ? total : 0;
}

int32_t GMoneyLedger::rankFor(float amount) const {
    const GLevelConfig* config = m_level.getLevelConfig();
    if (config == nullptr)
        return 0;
    // With targets of 1000, 2000 and 3000, a total of 2500 ranks 2 and a total of 999 ranks 0;
    // without a level config every amount ranks 0.
    if (amount >= config->targetMasterMoney)
        return 3;
    if (amount >= config->targetExpertMoney)
        return 2;
    return amount >= config->targetMoney ? 1 : 0;
}

// The last entry takes the place of one that is paid, and the same place is looked at again.
bool GMoneyLedger::creditDue(uint32_t elapsedMs) {
    for (uint32_t i = 0; i < m_delayedCredits.size();) {
        DelayedCredit& credit = m_delayedCredits[i];
        credit.remainingMs -= int32_t(elapsedMs);
        // A credit is paid only once its time drops below zero: 100 ms left with 100 elapsed
        // leaves 0, so it is paid on the next call.
        if (credit.remainingMs >= 0) {
            ++i;
            continue;
        }
        m_money[moneyIndex(credit.component)] += float(credit.amount);
        m_delayedCredits.eraseAtUnordered(i);
        m_level.playCue(CNameId(CString("Money2")), false);
        const CRefPointer<CEvent> event(new GBonusCreditedEvent);
        m_level.postEventToParent(BaseNode::RouteSelfThenParents, *event);
    }
    // True while any credit is still waiting.
    return m_delayedCredits.size() != 0;
}

bool GMoneyLedger::countUp(uint32_t elapsedMs) {
    bool settled = true;
    for (int32_t i = 0; i < kMoneyComponentCount; ++i)
        settled = settled && m_displayedMoney[i] == m_money[i];
    // When everything is already shown, no event is posted and false is returned.
    if (settled)
        return false;
    const int32_t oldRank = rankFor(getTotal());
    // The step is rounded to a whole amount: 16 ms gives floor(6.4 + 0.5) = 6.
    const float step = std::floor(float(elapsedMs) * kDisplaySpeedPerMs + 0.5f);
    for (int32_t i = 0; i < kMoneyComponentCount; ++i) {
        const float difference = std::trunc(m_money[i] - m_displayedMoney[i]);
        if (difference == 0)
            continue;
        // With that step, a gap of 20 closes by 6 and a gap of 4 closes at once; the gap itself is
        // truncated, so a fraction below 1 is never moved.
        if (std::fabs(difference) > step)
            m_displayedMoney[i] += difference > 0 ? step : -step;
        else
            m_displayedMoney[i] += difference;
    }
    const CRefPointer<CEvent> changed(new GMoneyChangedEvent);
    m_level.postEventToParent(BaseNode::RouteSelfThenParents, *changed);
    // The rank event compares the ranks of the displayed total before and after this step, and
    // m_rank is updated only when they differ.
    const int32_t newRank = rankFor(getTotal());
    if (newRank != oldRank) {
        m_rank = newRank;
        const CRefPointer<CEvent> event(new GRankChangedEvent(newRank));
        m_level.postEventToParent(BaseNode::RouteSelfThenParents, *event);
    }
    return true;
}

void GMoneyLedger::settle() {
    // All pending credits are paid without their cue or event, and the display then jumps to the
    // credited amounts.
    for (const DelayedCredit& credit : m_delayedCredits)
        m_money[moneyIndex(credit.component)] += float(credit.amount);
    m_delayedCredits.clear();
    bool moved = false;
    for (int32_t i = 0; i < kMoneyComponentCount; ++i) {
        moved = moved || m_displayedMoney[i] != m_money[i];
        m_displayedMoney[i] = m_money[i];
    }
    if (!moved)
        return;
    const CRefPointer<CEvent> changed(new GMoneyChangedEvent);
    m_level.postEventToParent(BaseNode::RouteSelfThenParents, *changed);
    const int32_t rank = rankFor(getTotal());
    // The rank event is posted only when the rank differs from the last one recorded.
    if (rank == m_rank)
        return;
    m_rank = rank;
    const CRefPointer<CEvent> event(new GRankChangedEvent(rank));
    m_level.postEventToParent(BaseNode::RouteSelfThenParents, *event);
}

void GMoneyLedger::clear() {
    m_rank = 0;
    for (int32_t i = 0; i < kMoneyComponentCount; ++i) {
        m_money[i] = 0;
        m_displayedMoney[i] = 0;
    }
    m_chainType = CNameId();
    m_chainSize = 0;
}

CArray<int> GMoneyLedger::getSavedAmounts() const {
    CArray<int> amounts;
    // The displayed amounts are saved, each truncated to a whole number.
    for (const float displayed : m_displayedMoney)
        amounts.append(truncateToInt(displayed));
    return amounts;
}

void GMoneyLedger::restoreAmounts(const CArray<int>& amounts) {
    for (uint32_t i = 0; i < amounts.size() && i < uint32_t(kMoneyComponentCount); ++i) {
        // Each saved amount is held within plus or minus 1e9, entries past the component count are
        // ignored, and the rank is recomputed without an event.
        const float amount = std::clamp(float(amounts[i]), -kMaxSavedMoney, kMaxSavedMoney);
        m_displayedMoney[i] = amount;
        m_money[i] = amount;
    }
    m_rank = rankFor(getTotal());
}

void GMoneyLedger::addChainBonus(CNameId resource, const CVector3d& position) {
    const ObjectConfigurations* configs = m_level.getObjectConfigurations();
    const GResourceConfig* config =
        configs != nullptr ? configs->getResourceConfig(resource) : nullptr;
    // A resource without a chainType of its own forms a chain under its own name.
    const CNameId chain =
        config != nullptr && config->chainType != CNameId() ? config->chainType : resource;
    // A new chain type restarts the count at 1 and pays nothing; the second delivery in a row is
    // the first to pay, and each later one pays with a larger size.
    if (chain != m_chainType) {
        m_chainType = chain;
        m_chainSize = 1;
        return;
    }
    ++m_chainSize;
    payChainBonus(position);
}

void GMoneyLedger::payChainBonus(const CVector3d& position) {
    const GLevelConfig* config = m_level.getLevelConfig();
    const GLevelBonusTables* tables = config != nullptr ? config->bonusTables.get() : nullptr;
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
    // The pay grows with the chain: a bonus of 50 at size 3 adds 150, labelled with the looked-up
    // text and x3. The text is never empty, so this money always travels as an earned event.
    add(bonus.money * float(m_chainSize), MoneyComponent::ChainBonus, position, text);
    // Every chain award is reported with the current chain size.
    for (GAward award : kChainAwards)
        m_level.reportAward(award, m_chainSize);
}
