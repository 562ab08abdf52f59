/*
 * Keeps the node bounds behind arrive and runs the leave-and-return probes. arrive keys its counts
 * by screen type and group, learns a bound from the first two visits and logs a fault for any
 * later visit past that bound with slack. probe leaves and returns through the Way's two functions
 * and waits for the screen to settle. It then compares the node count and the live allocation
 * count after the last return with those after the first.
 */
#include "tools/journey/ScreenCensus.h"

#include <algorithm>

#include "engine/scene/SceneManager.h"
#include "headless/game/level/LevelHarness.h"
#include "tools/journey/JourneyLog.h"
#include "tools/journey/LiveAllocations.h"
#include "tools/journey/ProgramScreens.h"

namespace {

// The visits whose counts set the bound.
constexpr int32_t kLearningVisits = 2;
// What a screen's random life (walkers, balloons, effects) may vary by.
constexpr double kNodeSlack = 1.25;
constexpr int64_t kNodeMargin = 40;
// After a return the screen's transitions and effects settle.
constexpr uint32_t kSettleMs = 2000;
constexpr uint32_t kSwitchMs = 5000;
// What the random life of a screen (walkers, cars, balloons) and the caches of a program may
// vary by between returns.
constexpr double kReturnNodeSlack = 1.25;
constexpr int64_t kReturnNodeMargin = 20;
constexpr double kReturnObjectSlack = 1.05;
constexpr int64_t kReturnObjectMargin = 1500;

} // namespace

// Counts the root and every node under it, recursively.
int64_t ScreenCensus::countNodes(const BaseNode& root) {
    int64_t count = 1;
    for (uint32_t i = 0; i < root.getChildCount(); ++i)
        count += countNodes(*root.getChild(i));
    return count;
}

void ScreenCensus::arrive(ProgramScreens& screens, const std::string& group, JourneyLog& log) {
    const SceneNode* screen = screens.current();
    if (screen == nullptr)
        return;
    const std::string type = screens.currentType();
    const int64_t nodes = countNodes(*screen);
    Visits& visits = m_visits[type + " " + group];
    ++visits.count;
    // The first kLearningVisits visits set the bound to the largest count among them and never
    // raise a fault.
    if (visits.count <= kLearningVisits) {
        visits.bound = std::max(visits.bound, nodes);
        return;
    }
    // A bound of 400 nodes allows int(400 * 1.25) + 40 = 540.
    const int64_t limit = int64_t(double(visits.bound) * kNodeSlack) + kNodeMargin;
    if (nodes <= limit)
        return;
    log.fault(type, "visit " + std::to_string(visits.count) + " holds " + std::to_string(nodes) +
                        " nodes; its first visits held at most " + std::to_string(visits.bound));
    // Told once: the bound follows what was found.
    visits.bound = nodes;
}

bool ScreenCensus::probe(ProgramScreens& screens, const Way& way, int32_t returns,
                         JourneyLog& log) {
    const std::string type = screens.currentType();
    int64_t firstNodes = 0;
    int64_t firstObjects = 0;
    for (int32_t visit = 1; visit <= returns; ++visit) {
        // If either function fails, the probe ends at once, since the Way has already told its
        // fault.
        if (!way.leave() || !way.back())
            return false;
        // The way must bring back the same screen type within 5 s.
        if (!screens.reach(type, kSwitchMs)) {
            log.fault(screens.currentType(), way.name + " does not lead back to " + type);
            return false;
        }
        // Counts are taken only after 2 s of settling.
        screens.wait(kSettleMs);
        const int64_t nodes = countNodes(*screens.current());
        const int64_t objects = liveAllocations();
        if (visit == 1) {
            firstNodes = nodes;
            firstObjects = objects;
        }
        // Only the last return is compared, and only with the first; with a single return the
        // first is compared with itself.
        if (visit < returns)
            continue;
        const std::string when = "after return " + std::to_string(visit) + " " + way.name;
        if (nodes > int64_t(double(firstNodes) * kReturnNodeSlack) + kReturnNodeMargin)
            log.fault(type, when + " it holds " + std::to_string(nodes) +
                                " nodes; after the first it held " + std::to_string(firstNodes));
        // 100,000 live objects after the first return allow int(100000 * 1.05) + 1500 = 106,500
        // after the last.
        if (objects > int64_t(double(firstObjects) * kReturnObjectSlack) + kReturnObjectMargin)
            log.fault(type, when + " the program holds " + std::to_string(objects) +
                                " live objects; after the first it held " +
                                std::to_string(firstObjects));
    }
    // With zero returns the loop never runs, and true comes back with no counts taken.
    return true;
}
