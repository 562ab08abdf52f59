/*
 * Reads the program's screens through the harness's scene manager and acts on them through
 * screen_input, moving time at two paces. frame advances one 20 ms frame and wait advances 100 ms
 * frames, and both clear the Direct3D log and the host's calls after each step. The reach
 * functions check the screen type between such steps until it comes or the time runs out. click
 * presses a shown node, then waits for the screen to answer.
 */
#include "tools/journey/ProgramScreens.h"

#include "engine/io/ProfileManager.h"
#include "engine/scene/SceneManager.h"
#include "headless/game/app/ScreenInput.h"
#include "headless/game/level/LevelHarness.h"

namespace {

// What a screen takes to answer a click: its button's look and the transition it starts.
constexpr uint32_t kAnswerMs = 600;

} // namespace

ProgramScreens::ProgramScreens(LevelHarness& harness) : m_harness(harness) {}

GameHarness& ProgramScreens::game() const {
    return m_harness.game;
}

CProfileParameters* ProgramScreens::player() const {
    return game().profiles().getActiveProfile();
}

SceneNode* ProgramScreens::current() const {
    return game().application().getSceneManager()->getCurrentScene();
}

std::string ProgramScreens::currentType() const {
    const SceneNode* scene = current();
    return scene != nullptr ? CString(scene->getTypeName().c_str()).c_str() : "";
}

// Walks the path one name at a time: "Scene/AwardDesc" finds Scene under the root, then AwardDesc
// under it. The loop stops at the first missing name and returns null.
BaseNode* ProgramScreens::below(BaseNode* root, const std::string& path) {
    BaseNode* node = root;
    for (size_t start = 0; node != nullptr && start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        node = node->findChild(CNameId(CString(path.substr(start, end - start).c_str())), 1);
        start = end + 1;
    }
    return node;
}

void ProgramScreens::frame() {
    game().advance(kFrameMs);
    game().direct3D().log.clear();
    game().host.clearCalls();
}

void ProgramScreens::wait(uint32_t ms) {
    // Rounds up to whole 100 ms frames: 250 ms runs three, and 0 runs none.
    for (uint32_t waited = 0; waited < ms; waited += kWaitFrameMs) {
        game().advanceFrame(kWaitFrameMs);
        game().direct3D().log.clear();
        game().host.clearCalls();
    }
}

bool ProgramScreens::reach(const std::string& type, uint32_t ms) {
    // The type is checked before each wait, so a screen already in front returns true with no time
    // spent.
    for (uint32_t waited = 0; waited < ms && currentType() != type; waited += kWaitFrameMs)
        wait(kWaitFrameMs);
    return currentType() == type;
}

bool ProgramScreens::reachPastLogos(const std::string& type, uint32_t ms) {
    for (uint32_t waited = 0; waited < ms && currentType() != type; waited += kWaitFrameMs) {
        // Each logos screen is clicked at its centre, and that click waits kAnswerMs on top of the
        // 100 ms frame.
        if (currentType() == "GLogosScene")
            clickNode(*current());
        wait(kWaitFrameMs);
    }
    return currentType() == type;
}

bool ProgramScreens::reachInFrames(const std::string& type, uint32_t ms) {
    for (uint32_t waited = 0; waited < ms && currentType() != type; waited += kFrameMs)
        frame();
    return currentType() == type;
}

bool ProgramScreens::click(const std::string& path) {
    if (!press(path))
        return false;
    // kAnswerMs of 600 ms runs as six 100 ms frames after the press.
    wait(kAnswerMs);
    return true;
}

bool ProgramScreens::press(const std::string& path) {
    const BaseNode* node = find(path);
    // A node hidden anywhere among its parents is not pressed.
    if (node == nullptr || !isShown(*node))
        return false;
    screen_input::press(game(), *node);
    return true;
}

void ProgramScreens::clickNode(const BaseNode& node) {
    clickAt(screen_input::centreOf(node));
}

void ProgramScreens::clickAt(const CVector3d& at) {
    pointTo(at);
    screen_input::click(game(), at);
    wait(kAnswerMs);
}

void ProgramScreens::pointTo(const CVector3d& at) {
    screen_input::pointTo(game(), at);
}

void ProgramScreens::type(const std::u16string& text) {
    for (const char16_t character : text)
        game().typeKey(
            uint32_t(character >= u'a' && character <= u'z' ? character - 32 : character),
            character);
    frame();
}

bool isShown(const BaseNode& node) {
    // Climbs to the root, and any hidden node on the way hides this one.
    for (const BaseNode* at = &node; at != nullptr; at = at->getParent()) {
        if (!at->isVisible())
            return false;
    }
    return true;
}
