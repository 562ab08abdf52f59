#pragma once

#include <gtest/gtest.h>

#include "engine/io/ProfileManager.h"
#include "headless/game/app/GameOnSdl.h"
#include "tests/game/screens/ScreenFixture.h"

// The game on SDL's offscreen windows at its main menu, with the menu's content loaded by the
// intro: "Anna" plays in a window, without the tutorials.
class MenuOnSdlTest : public ScreenTest {
protected:
    void SetUp() override {
        gameOnSdl() = &game;
        game.settings.registerLibraries = &registerGameOnSdl;
        ASSERT_TRUE(game.start());
        CProfileParameters& anna = addPlayer(u"Anna", 1);
        anna.setBool("FullScreen", false);
        anna.setBool("ShowTutorialOn", false);
        game.profiles().setActiveProfile(0);
        game.profiles().saveUserProfiles();
        ASSERT_TRUE(game.start());
        for (int ms = 0; ms < 20000 && currentName() != "MainMenuScene"; ms += 100)
            game.advance(100);
        ASSERT_EQ(currentName(), "MainMenuScene");
    }
    void TearDown() override {
        game.stop();
        gameOnSdl() = nullptr;
    }
};
