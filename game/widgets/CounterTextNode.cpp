/*
 * Shows an integer that counts from the start value to the end value over the counting time.
 * setStartCounting sets the latch and shows the start value. While the latch is set,
 * collectDrawables puts the node on the scene clock, and each OnUpdate advances m_lifeTime and
 * shows the value at that share of the time. showValue formats the value by display mode and fits
 * it to the node's bounds. Saving writes only values that differ from the member defaults, and
 * loading reads only the keys that are present.
 */
#include "game/widgets/CounterTextNode.h"

#include "engine/core/Properties.h"
#include "engine/core/StringFunctions.h"
#include "engine/scene/PropertyBindings.h"
#include "game/config/MoneyText.h"
#include "game/widgets/FigureText.h"

namespace {

constexpr uint32_t kIntervalMs = 30;

} // namespace

GCounterTextNode::GCounterTextNode(const CContentKey& key, BaseNode* parent,
                                   SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {
    setInterval(kIntervalMs);
}

const PropertyTable& GCounterTextNode::classPropertyTable() {
    static const PropertyTable table = extendPropertyTable(
        TextNode::classPropertyTable(),
        {
            fieldProperty<&GCounterTextNode::m_startValue>("StartValue"),
            fieldProperty<&GCounterTextNode::m_endValue>("EndValue"),
            fieldProperty<&GCounterTextNode::m_countingTime>("CountingTime"),
            fieldProperty<&GCounterTextNode::m_displayMode>("ValueDisplayMode"),
            accessorProperty<&GCounterTextNode::getStartCounting,
                             &GCounterTextNode::setStartCounting>("StartCounting"),
        });
    return table;
}

// Counting

void GCounterTextNode::setStartCounting(bool start) {
    if (!start) {
        m_startCounting = false;
        m_counting = false;
        return;
    }
    // A second true while the latch is set neither restarts the count nor resets the time passed.
    if (m_startCounting)
        return;
    m_startCounting = true;
    m_counting = true;
    m_lifeTime = 0;
    showValue(m_startValue);
    // Without a time to count over, the count is over at once.
    if (m_countingTime <= 0) {
        m_counting = false;
        showValue(m_endValue);
    }
}

bool GCounterTextNode::OnUpdate(uint32_t elapsedMs) {
    if (!m_counting)
        return false;
    // The counting time can be set to zero or below while a count runs; the next tick then jumps
    // to the end value.
    if (m_countingTime <= 0) {
        m_counting = false;
        showValue(m_endValue);
        return true;
    }
    // Summed in 64 bits so that a large elapsed time cannot overflow. Past the counting time it is
    // clamped: 900 + 150 ms with a time of 1000 stores 1000, ends the count and shows the end
    // value.
    const int64_t lifeTime = int64_t(m_lifeTime) + elapsedMs;
    if (lifeTime > m_countingTime) {
        m_lifeTime = m_countingTime;
        m_counting = false;
    } else {
        m_lifeTime = int32_t(lifeTime);
    }
    // In double precision the last step lands exactly on the end value; the share of the
    // time passed keeps the result between the start and end values.
    const double span = double(m_endValue) - double(m_startValue);
    // Example: start 0, end 100, a time of 1000 ms and 300 ms passed give 30.
    const double shown = span * m_lifeTime / m_countingTime + m_startValue;
    // The cast truncates toward zero: counting from 0 to -100, 333 ms of 1000 shows -33.
    showValue(int32_t(shown));
    return true;
}

void GCounterTextNode::showValue(int32_t value) {
    switch (m_displayMode) {
    case DISPLAY_GROUPED:
        showFigure(this, formatGroupedInt(value, thousandsDelimiter));
        break;
    case DISPLAY_MONEY:
        showFigure(this, formatMoneyText(value));
        break;
    case DISPLAY_MINUTES_SECONDS:
        showFigure(this, formatMinutesSeconds(uint32_t(value)));
        break;
    default:
        break;
    }
}

void GCounterTextNode::collectDrawables(RenderList& list) {
    TextNode::collectDrawables(list);
    // Runs at each draw while the latch stays set, even after the count has ended.
    if (m_startCounting)
        setScheduler(getSceneClock());
}

// Copying and properties

void GCounterTextNode::cloneMembers(const BaseNode& source, SceneManager* sceneManager) {
    TextNode::cloneMembers(source, sceneManager);
    // From a node of another kind, only the base text members are copied.
    if (!source.isKindOf(kTypeId))
        return;
    const auto& counter = static_cast<const GCounterTextNode&>(source);
    m_startValue = counter.m_startValue;
    m_endValue = counter.m_endValue;
    m_countingTime = counter.m_countingTime;
    m_startCounting = counter.m_startCounting;
    m_lifeTime = counter.m_lifeTime;
    m_displayMode = counter.m_displayMode;
}

void GCounterTextNode::saveProperties(CProperties& properties) const {
    TextNode::saveProperties(properties);
    // Each value is written only when it differs from its member default.
    if (m_startValue != 0)
        properties.addInt("StartValue", m_startValue);
    if (m_endValue != 100)
        properties.addInt("EndValue", m_endValue);
    if (m_countingTime != 1000)
        properties.addInt("CountingTime", m_countingTime);
    if (!m_startCounting)
        properties.addBool("StartCounting", false);
    // LifeTime is saved and loaded here, though it is not in the property table.
    if (m_lifeTime != 0)
        properties.addInt("LifeTime", m_lifeTime);
    if (m_displayMode != DISPLAY_GROUPED)
        properties.addInt("ValueDisplayMode", m_displayMode);
}

void GCounterTextNode::loadProperties(const CProperties& properties) {
    TextNode::loadProperties(properties);
    loadPropertyIfPresent(properties, "StartValue", m_startValue);
    loadPropertyIfPresent(properties, "EndValue", m_endValue);
    loadPropertyIfPresent(properties, "CountingTime", m_countingTime);
    loadPropertyIfPresent(properties, "StartCounting", m_startCounting);
    loadPropertyIfPresent(properties, "LifeTime", m_lifeTime);
    loadPropertyIfPresent(properties, "ValueDisplayMode", m_displayMode);
}
