/*
 * Runs the drink game: on load it finds the face, button and cup nodes by name, and the cups in
 * play are as many as the smaller of the cup and money-icon counts. start deals the values out in
 * random order, and refresh shows the cup at m_current with its face and money icons. The arrow
 * buttons move m_current and refresh again, and the choose button records the value and closes.
 * m_values, m_count and m_current are shared by all of these, and refresh relies on shuffle having
 * filled m_values with m_count entries.
 */
#include "game/minigames/MiniGameDrinkScene.h"

#include <algorithm>

#include "engine/core/EngineServices.h"
#include "engine/core/Random.h"

namespace {

// Collects the direct children in order; a null parent gives an empty array, which leaves the game
// with no cups in play.
CArray<BaseNode*> childrenOf(const BaseNode* parent) {
    CArray<BaseNode*> children;
    for (uint32_t i = 0; parent != nullptr && i < parent->getChildCount(); ++i)
        children.append(parent->getChild(i));
    return children;
}

// The smallest value a cup holds, and the largest a face shows.
constexpr int32_t kLowValue = 1;
constexpr int32_t kHighValue = 5;

} // namespace

void GMiniGameDrinkScene::OnLoaded() {
    const BaseNode* scene = childNamed(this, "Scene");
    const BaseNode* face = childNamed(scene, "Face");
    m_faceLow = childNamed(face, "f1");
    m_faceMiddle = childNamed(face, "f2");
    m_faceHigh = childNamed(face, "f3");
    const BaseNode* buttons = childNamed(scene, "Buttons");
    m_previousButton = childNamed(buttons, "Button1");
    m_nextButton = childNamed(buttons, "Button2");
    m_chooseButton = childNamed(buttons, "Button3");
    m_cups = childrenOf(childNamed(scene, "Cup"));
    m_moneyIcons = childrenOf(childNamed(scene, "Money"));
    // Cups beyond the money icons, or icons beyond the cups, are left out, so refresh can index
    // both arrays by the same position.
    m_count = std::min(m_cups.size(), m_moneyIcons.size());
}

void GMiniGameDrinkScene::start(const StartParameters& parameters) {
    GMiniGameScene::start(parameters);
    shuffle();
    refresh();
}

// Draws each value once from a pool of 1 to m_count: with 3 cups and draws giving 2, 1, 3,
// m_values becomes {2, 1, 3} and m_current 1, the position that received 1.
void GMiniGameDrinkScene::shuffle() {
    m_values.clear();
    m_current = 0;
    CArray<int32_t> pool;
    for (uint32_t i = 0; i < m_count; ++i)
        pool.append(int32_t(i) + kLowValue);
    CRandom& random = *CEngineServices::instance()->getRandom();
    while (pool.size() > 0) {
        const uint32_t drawn = random.nextMwc() % pool.size();
        // Remembering where the lowest value lands makes the game open on that cup.
        if (pool[drawn] == kLowValue)
            m_current = m_values.size();
        m_values.append(pool[drawn]);
        pool.eraseAt(drawn);
    }
}

void GMiniGameDrinkScene::refresh() {
    // Without cups m_values is empty, so there is nothing to index.
    if (m_count == 0)
        return;
    const int32_t value = m_values[m_current];
    if (m_faceLow != nullptr && m_faceMiddle != nullptr && m_faceHigh != nullptr) {
        m_faceLow->setVisible(value == kLowValue);
        // The high face shows only for exactly kHighValue, so with more than five cups the larger
        // values show the middle face.
        m_faceHigh->setVisible(value == kHighValue);
        m_faceMiddle->setVisible(value != kLowValue && value != kHighValue);
    }
    for (uint32_t i = 0; i < m_count; ++i) {
        m_cups[i]->setVisible(i == m_current);
        // Shows as many money icons as the value: value 3 lights icons 0 to 2.
        m_moneyIcons[i]->setVisible(int32_t(i) < value);
    }
}

bool GMiniGameDrinkScene::OnSceneSwitch(CEventSceneSwitchStarted& event) {
    GMiniGameScene::OnSceneSwitch(event);
    return event.getTo() == this;
}

bool GMiniGameDrinkScene::OnButtonPressed(CEventControlClicked& event) {
    const BaseNode* clicked = event.getNode();
    if (clicked == nullptr)
        return false;
    if (clicked == m_previousButton || clicked == m_nextButton) {
        if (m_count > 0) {
            // Going back adds m_count - 1 instead of subtracting 1, which keeps the unsigned sum
            // from wrapping: with 4 cups, previous from 0 gives (0 + 3) % 4 = 3.
            const uint32_t step = clicked == m_nextButton ? 1 : m_count - 1;
            m_current = (m_current + step) % m_count;
            refresh();
        }
        // An arrow press counts as handled even with no cups.
        return true;
    }
    if (clicked == m_chooseButton) {
        choose();
        return true;
    }
    return false;
}

void GMiniGameDrinkScene::choose() {
    if (m_count > 0) {
        setResult(1);
        setChosenValue(m_values[m_current]);
        // Hides the chosen cup before the game closes.
        m_cups[m_current]->setVisible(false);
    }
    close();
}
