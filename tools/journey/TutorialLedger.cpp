/*
 * Checks a visit's tutorials against the profile. beginVisit records the "ShownTutorial" keys
 * already set, look collects each controller whose window comes on screen, and endVisit sets the
 * number seen against the keys newly set plus the tutorials that set no key, logs any mismatch and
 * starts over for the next visit.
 */
#include "tools/journey/TutorialLedger.h"

#include <algorithm>

#include "engine/io/ProfileManager.h"
#include "tools/journey/JourneyLog.h"
#include "tools/journey/ProgramScreens.h"

namespace {

const std::string kShownPrefix = "ShownTutorial";

bool windowOnScreen(const BaseNode* window) {
    return window != nullptr && window->getParent() != nullptr && isShown(*window);
}

// Names joined with ", ", or "none" when there are none.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "none" : text;
}

} // namespace

// Only keys that start with the prefix and hold true count, stored without the prefix; a null
// profile gives an empty set.
std::set<std::string> TutorialLedger::shownKeys(const CProfileParameters* player) {
    std::set<std::string> keys;
    for (int32_t i = 0; player != nullptr && i < player->getCount(); ++i) {
        const std::string name = player->getNameAt(i).c_str();
        if (name.rfind(kShownPrefix, 0) == 0 && player->getBool(CString(name.c_str())))
            keys.insert(name.substr(kShownPrefix.size()));
    }
    return keys;
}

void TutorialLedger::beginVisit(const CProfileParameters* player) {
    m_keysBefore = shownKeys(player);
    m_seen.clear();
}

void TutorialLedger::look(GTutorialController* controller) {
    if (controller == nullptr)
        return;
    // look is called every frame, so a controller already held is not counted a second time in the
    // same visit.
    for (const CRefPointer<GTutorialController>& seen : m_seen) {
        if (seen.get() == controller)
            return;
    }
    // Counted only once one of its windows is attached and shown.
    if (windowOnScreen(controller->getTextWindow()) || windowOnScreen(controller->getIconWindow()))
        m_seen.push_back(CRefPointer<GTutorialController>::share(controller));
}

void TutorialLedger::endVisit(const CProfileParameters* player, int32_t keylessTutorials,
                              const std::string& screen, JourneyLog& log) {
    std::vector<std::string> newKeys;
    // m_shownNames gathers every key set, the old ones too, for the whole way.
    for (const std::string& name : shownKeys(player)) {
        if (!m_keysBefore.count(name))
            newKeys.push_back(name);
        m_shownNames.insert(name);
    }
    const int32_t seen = int32_t(m_seen.size());
    m_seenCount += seen;
    // Two new keys and one keyless tutorial make 3: seeing 2 logs the first fault, seeing 4 the
    // second.
    const int32_t expected = int32_t(newKeys.size()) + keylessTutorials;
    if (seen < expected)
        log.fault(screen, "tutorials marked shown: " + joined(newKeys) + ", but " +
                              std::to_string(seen) + " of " + std::to_string(expected) +
                              " came on screen");
    else if (seen > expected)
        log.fault(screen, std::to_string(seen) + " tutorials came on screen, but only " +
                              std::to_string(expected) + " were due (newly marked shown: " +
                              joined(newKeys) + "): one was shown again");
    // Taking the keys again lets the next visit compare against them even without its own
    // beginVisit.
    m_seen.clear();
    m_keysBefore = shownKeys(player);
}
