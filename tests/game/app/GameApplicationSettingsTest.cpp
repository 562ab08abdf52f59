/*
 * Calls the application's applySoundSettings, applyDisplaySettings and duckMusic directly, after
 * writing the player's profile values, and checks the effects on the sound groups, the music cue,
 * the engine's creation parameters and the window's cursor. Profile volumes run from 0 to 100 and
 * become group volumes from 0 to 1. Group 1 follows the music settings, while groups 0, 2 and 3
 * follow the sound settings. Ducking is checked by advancing the harness clock between requests.
 */
#include "game/app/GameApplication.h"

#include <gtest/gtest.h>

#include "engine/audio/SoundPack.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Engine.h"
#include "engine/io/ContentManager.h"
#include "engine/io/ProfileManager.h"
#include "headless/game/app/GameHarness.h"

namespace {

class GameApplicationSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.start()); }

    CSoundPlayer& sound() const { return *game.engine().getSoundPlayer(); }

    // Writes the four sound keys into the active player's profile without applying them; each test
    // calls applySoundSettings itself.
    void setPlayer(bool soundOn, float soundVolume, bool musicOn, float musicVolume) {
        CProfileParameters& player = game.player();
        player.setBool("SoundOn", soundOn);
        player.setFloat("SoundVolume", soundVolume);
        player.setBool("MusicOn", musicOn);
        player.setFloat("MusicVolume", musicVolume);
    }

    // Audio is opened before the pack is loaded through the content manager. Its cues are added to
    // the sound player so that MenuMusic can be played.
    void loadSoundPack() {
        game.application().openAudio();
        const CRefPointer<CContent> pack = game.application().getContentManager()->load(
            SoundPack::kContentType, u"sounds/SoundPack.xml", true);
        ASSERT_TRUE(pack);
        static_cast<SoundPack*>(pack.get())->addCuesTo(sound());
    }

    GameHarness game;
};

TEST_F(GameApplicationSettingsTest, SoundSettingsSetTheGroupVolumes) {
    struct Case {
        bool soundOn;
        float soundVolume;
        bool musicOn;
        float musicVolume;
        float sound;
        float music;
    };
    // For example, sound on at 20 gives 0.2 to groups 0, 2 and 3. Sound off gives 0 whatever its
    // volume, and the music groups work the same way.
    const Case cases[] = {
        {true, 20, true, 70, 0.2f, 0.7f},
        {false, 20, true, 70, 0.0f, 0.7f},
        {true, 100, false, 70, 1.0f, 0.0f},
        {false, 40, false, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        setPlayer(c.soundOn, c.soundVolume, c.musicOn, c.musicVolume);
        game.application().applySoundSettings();
        for (int32_t group : {0, 2, 3})
            EXPECT_FLOAT_EQ(sound().getGroupVolume(group), c.sound) << "group " << group;
        EXPECT_FLOAT_EQ(sound().getGroupVolume(1), c.music);
    }
}

TEST_F(GameApplicationSettingsTest, MenuMusicPlaysOnceAndStopsAtOnceWhenSwitchedOff) {
    loadSoundPack();
    const CNameId music(CString("MenuMusic"));
    setPlayer(true, 50, true, 50);
    game.application().applySoundSettings();
    // The second call must not start a second copy of the music.
    game.application().applySoundSettings();
    ASSERT_EQ(sound().getPlayingInstances().size(), 1u) << "played exclusively";
    const CRefPointer<SoundCue> playing = sound().getPlayingInstances()[0];
    EXPECT_EQ(playing->getName(), music);
    // State 2 is playing and state 0 is stopped. The check runs right after applying, with no
    // advance, so there is no fade-out.
    EXPECT_EQ(playing->getState(), 2) << "playing";

    setPlayer(true, 50, false, 50);
    game.application().applySoundSettings();
    EXPECT_EQ(playing->getState(), 0) << "stopped without a fade-out";
}

TEST_F(GameApplicationSettingsTest, NothingAppliesWithoutAPlayer) {
    sound().setGroupVolume(0.3f, 0);
    game.application().applySoundSettings();
    game.application().applyDisplaySettings();
    game.application().duckMusic(false);
    game.advance(200);
    // Without a player, none of the calls touches the group volume set by hand, and full screen
    // stays on.
    EXPECT_FLOAT_EQ(sound().getGroupVolume(0), 0.3f);
    EXPECT_TRUE(game.engine().getCreationParameters().fullScreen);
}

TEST_F(GameApplicationSettingsTest, DisplaySettingsSwitchFullScreenAndCursor) {
    const HostWindow window = game.window();
    game.player().setBool("FullScreen", false);
    game.player().setBool("WindowsCursor", false);
    game.application().applyDisplaySettings();
    EXPECT_FALSE(game.engine().getCreationParameters().fullScreen);
    EXPECT_EQ(game.engine().getCreationParameters().width, 1024u);
    // With WindowsCursor off, a 32x32 cursor is created and set on the window; with it on, the
    // window gets the system arrow.
    EXPECT_NE(game.host.findCall("createCursor 32x32 hot 3,2"), -1);
    EXPECT_NE(game.host.window(window)->cursor, kSystemArrowCursor);

    game.player().setBool("FullScreen", true);
    game.player().setBool("WindowsCursor", true);
    game.application().applyDisplaySettings();
    EXPECT_TRUE(game.engine().getCreationParameters().fullScreen);
    EXPECT_EQ(game.host.window(window)->cursor, kSystemArrowCursor);
}

TEST_F(GameApplicationSettingsTest, SmallDesktopKeepsFullScreen) {
    // The desktop is set to the logical screen's size, 1024 x 768, and the game is started again.
    // The windowed choice is then ignored and full screen is kept.
    game.host.desktopMode = {1024, 768, 32, 60};
    ASSERT_TRUE(game.start());
    game.player().setBool("FullScreen", false);
    game.application().applyDisplaySettings();
    EXPECT_TRUE(game.engine().getCreationParameters().fullScreen);
}

// The music moves 50 volume points a second towards 30 points under the sound's volume (not
// below 0), and back; a request that reverses a fade turns it where it stands.
TEST_F(GameApplicationSettingsTest, DuckingLowersTheMusicAndBringsItBack) {
    // Sound at 20 gives a target of 20 - 30 = -10, which is clamped to 0. From 0.5, falling 0.05
    // every 100 ms gives 0.25 after 500 ms and 0 after 1000 ms. duckMusic(false) starts the
    // lowering and duckMusic(true) the return.
    setPlayer(true, 20, true, 50);
    game.application().applySoundSettings();
    game.application().duckMusic(false);
    game.advance(500);
    EXPECT_NEAR(sound().getGroupVolume(1), 0.25f, 1e-4f);
    game.advance(600);
    EXPECT_NEAR(sound().getGroupVolume(1), 0.0f, 1e-4f);
    game.application().duckMusic(true);
    game.advance(400);
    // Rising from 0 at 0.05 per 100 ms gives 0.2 after 400 ms.
    EXPECT_NEAR(sound().getGroupVolume(1), 0.2f, 1e-4f);
    game.application().duckMusic(false);
    game.advance(200);
    // Turning down again at 0.2, 200 ms gives 0.1.
    EXPECT_NEAR(sound().getGroupVolume(1), 0.1f, 1e-4f) << "turned while rising";
    game.application().duckMusic(true);
    game.advance(2000);
    // The return stops at the music's own volume, 0.5, however long the clock runs.
    EXPECT_NEAR(sound().getGroupVolume(1), 0.5f, 1e-4f);
}

TEST_F(GameApplicationSettingsTest, DuckingLeavesMusicThatWouldNotBeLowered) {
    struct Case {
        bool soundOn;
        float soundVolume;
        bool musicOn;
        float musicVolume;
    };
    // Lowered level above the music, sound too quiet, sound off, music off.
    const Case cases[] = {
        {true, 100, true, 50}, {true, 9, true, 50}, {false, 50, true, 50}, {true, 50, false, 50}};
    for (const Case& c : cases) {
        setPlayer(c.soundOn, c.soundVolume, c.musicOn, c.musicVolume);
        game.application().applySoundSettings();
        // Each case must leave group 1's volume exactly where applySoundSettings put it, even
        // after 500 ms of ducking.
        const float before = sound().getGroupVolume(1);
        game.application().duckMusic(false);
        game.advance(500);
        EXPECT_FLOAT_EQ(sound().getGroupVolume(1), before) << c.soundVolume << " " << c.musicOn;
    }
}

} // namespace
