#pragma once

#include <cstdint>

#include "engine/core/Vector3d.h"

class CContentManager;
class GAwardTracker;
class LevelsConfiguration;
class ObjectConfigurations;
class SceneManager;
class UpgradeCatalog;

// What the game's lower rooms (level, widgets, tutorial, screens) ask of the application on
// top: its managers, its models and the settings it applies. The application registers itself
// as theGame for its lifetime, so these rooms never include it.
class IGameServices {
public:
    virtual SceneManager* getSceneManager() const = 0;
    virtual SceneManager* getLevelSceneManager() const = 0;
    virtual CContentManager* getContentManager() const = 0;
    virtual GAwardTracker* getAwardTracker() const = 0;
    virtual LevelsConfiguration* getLevelList() const = 0;
    virtual ObjectConfigurations* getObjectConfigurations() const = 0;
    // None when the index is outside the catalogues.
    virtual UpgradeCatalog* getUpgradeCatalog(int32_t settingIndex) const = 0;

    // The active player's volumes and music; nothing without an active player.
    virtual void applySoundSettings() = 0;
    // The active player's full screen and cursor; nothing without an active player.
    virtual void applyDisplaySettings() = 0;
    // Whether the desktop is tall enough for the game's window with its frame.
    virtual bool canShowWindow() const = 0;
    // Whether the game shows full screen now, whoever switched it last (the player's setting or
    // the developer's key).
    virtual bool isFullScreen() const = 0;
    // Lowers the music under a level's sound (false) or brings it back (true).
    virtual void duckMusic(bool restore) = 0;
    // Draws one frame now, as the engine's render event would.
    virtual void renderFrame() = 0;
    virtual CVector3d screenToScene(const CVector3d& point) const = 0;
    // Milliseconds of the last update event; 0 before the first.
    virtual uint32_t getLastUpdateMs() const = 0;
    // False from the window's deactivation to its next activation.
    virtual bool isWindowActive() const = 0;

protected:
    ~IGameServices() = default;
};

// The application from the start of its constructor to the end of its destructor.
extern IGameServices* theGame;
// Switched on for the rest of the run by typing the code word.
extern bool developerMode;
