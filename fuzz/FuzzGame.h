#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/audio/SoundPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/io/ContentManager.h"
#include "engine/io/MemoryBlockFile.h"
#include "engine/io/ProfileManager.h"
#include "engine/io/XmlTextReader.h"
#include "engine/platform/host/HostMessages.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/config/GameServices.h"
#include "headless/game/app/GameHarness.h"
#include "headless/game/app/ScreenInput.h"

// The whole game in the fuzzing process, started as the program starts it (GameHarness: the
// scripted window layer and Direct3D runtime, data folders of its own, a clock that moves only
// when told) and led once through its logos and intro to the main menu. Each input then starts
// over from a main menu of its own and goes through the game's screens as a player does, with
// the mouse and the keyboard of the window.
namespace fuzz_game {

class FuzzGame {
public:
    static constexpr uint32_t kFrameMs = 20;
    static constexpr uint32_t kStepMs = 200;

    // Started on the first call and ended as the process exits, before anything static that
    // the start made (the engine's, OpenAL's) goes.
    static FuzzGame& instance() {
        if (s_started == nullptr) {
            s_started = new FuzzGame;
            std::atexit([] {
                delete s_started;
                s_started = nullptr;
            });
        }
        return *s_started;
    }

    GameHarness& game() { return m_game; }
    SceneManager& menus() { return *m_game.application().getSceneManager(); }
    SceneNode* current() { return menus().getCurrentScene(); }
    std::string currentType() {
        SceneNode* scene = current();
        return scene != nullptr ? CString(scene->getTypeName().c_str()).c_str() : "";
    }
    // The node below the current scene by its path of names, "Scene/Menu/OptionsButton".
    BaseNode* find(const std::string& path) {
        BaseNode* node = current();
        std::string rest = path;
        while (node != nullptr && !rest.empty()) {
            const size_t slash = rest.find('/');
            node = node->findChild(CNameId(CString(rest.substr(0, slash).c_str())), 1);
            rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        }
        return node;
    }

    // The doubles log every call, and a long run would grow the logs without end.
    void advance(uint32_t ms) {
        m_game.advance(ms);
        m_game.direct3D().log.clear();
        m_game.host.clearCalls();
    }
    // Clicks the node if it is there, then lets a step pass.
    bool click(const std::string& path) {
        BaseNode* node = find(path);
        if (node != nullptr)
            screen_input::clickNode(m_game, *node);
        advance(kStepMs);
        return node != nullptr;
    }
    void pointAt(const BaseNode& node) {
        screen_input::moveTo(m_game, screen_input::centreOf(node));
    }
    void typeKey(uint32_t virtualKey, bool control = false) {
        m_game.host.setKeyDown(VK_CONTROL, control);
        m_game.typeKey(virtualKey, 0);
        m_game.runMessages();
        m_game.host.setKeyDown(VK_CONTROL, false);
    }

    // A main menu of its own as the only screen, the level's manager empty and nothing playing:
    // what every input starts from.
    void startOver() {
        developerMode = false;
        SceneManager* levels = m_game.application().getLevelSceneManager();
        if (levels != nullptr)
            levels->openScene(nullptr, CNameId());
        const CRefPointer<CContent> loaded = m_game.application().getContentManager()->load(
            contentType("snod"), u"scenes/MainMenuScene.qscn", true);
        menus().openScene(static_cast<SceneNode*>(static_cast<BaseNode*>(loaded.get())), CNameId());
        CSoundPlayer* sound = m_game.engine().getSoundPlayer();
        for (int32_t group = 0; sound != nullptr && group < 4; ++group)
            sound->stopGroup(group);
        advance(kStepMs);
    }

    // The players replaced by the first "Profile" of a profile document, read as the profile
    // manager reads one of "profile.dat", and made the current one; false without one.
    bool readPlayer(const uint8_t* data, size_t size) {
        CProfileManager& profiles = m_game.profiles();
        while (profiles.getProfileCount() > 0)
            profiles.removeProfile(0);
        const CRefPointer<CMemoryBlockFile> file(
            new CMemoryBlockFile(const_cast<uint8_t*>(data), int32_t(size), u"profile.dat", false));
        const CRefPointer<CXmlTextReader> reader(new CXmlTextReader(file.get()));
        reader->setDamageReported(false);
        while (reader->readNext()) {
            if (reader->nodeKind() != CXmlTextReader::kElement ||
                !(reader->nodeName() == u"Profile"))
                continue;
            const CStringW name = reader->getAttribute(u"Name");
            if (name.isEmpty() || !profiles.addProfile(name))
                return false;
            CProfileParameters& player = *profiles.getProfile(0);
            player.readParameters(reader.get());
            player.addMissingFrom(*profiles.getPlayerDefaults());
            return profiles.setActiveProfile(0);
        }
        return false;
    }

private:
    FuzzGame() {
        // The game's sound mixes on a loopback device; no sound card is asked for.
        setenv("ALSOFT_DRIVERS", "null", 0);
        if (!m_game.start())
            std::abort();
        CLogger::instance()->setMinLevel(CLogger::LevelError);
        m_game.player().setBool("ShowTutorialOn", false);
        for (int32_t ms = 0; ms < 30000 && currentType() != "GMainMenuScene"; ms += kStepMs) {
            if (currentType() == "GLogosScene")
                screen_input::clickNode(m_game, *current());
            advance(kStepMs);
        }
        if (currentType() != "GMainMenuScene")
            std::abort();
    }

    inline static FuzzGame* s_started = nullptr;
    GameHarness m_game;
};

} // namespace fuzz_game
