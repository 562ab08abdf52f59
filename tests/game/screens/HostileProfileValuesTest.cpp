/*
 * Checks that the screens show values from a hand-edited profile within the ranges the game itself
 * writes, while the profile keeps the raw value. Each test makes a fresh profile the active one,
 * puts an out-of-range name, volume or award view state into it, and opens the screen that reads
 * it. The main menu is the hub: every case leaves its screen with Escape, so the next case starts
 * from the menu.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/audio/SoundPlayer.h"
#include "engine/scene/TextNode.h"
#include "engine/ui/EditNode.h"
#include "engine/ui/ListNode.h"
#include "engine/ui/SliderNode.h"
#include "game/config/AwardTracker.h"
#include "game/config/GameServices.h"
#include "tests/game/screens/ScreenFixture.h"

// Values a hand-edited profile may hold, as the screens read them: each shows within the range
// the game shows, while the profile keeps what it holds.
namespace {

class HostileProfileValuesTest : public ScreenTest {
protected:
    // Adds a profile and activates the last index, which the code takes to be the profile just
    // added. The returned reference points into the profile manager, so a caller must not use it
    // after removing that profile.
    CProfileParameters& currentPlayer(const CStringW& playerName) {
        CProfileManager& profiles = game.profiles();
        profiles.addProfile(playerName);
        profiles.setActiveProfile(profiles.getProfileCount() - 1);
        return *profiles.getActiveProfile();
    }
    // An ASSERT inside a void helper only returns from the helper, so a failed return to the menu
    // does not stop the calling test.
    void leaveForTheMenu() {
        typeKey(kKeyEscape);
        ASSERT_EQ(currentName(), "MainMenuScene");
    }
    // Turns wide text into a byte string through CString, for failure messages and ASCII
    // comparisons.
    static std::string narrow(const CStringW& text) { return CString(text.c_str()).c_str(); }
};

// The main menu's greeting and the player list show a name as far as the new-player dialog
// would have taken it.
TEST_F(HostileProfileValuesTest, NamesShowAsFarAsTheNewPlayerDialogTakesThem) {
    struct Case {
        std::u16string name;
        std::u16string shown;
    };
    // Sixteen code units is where the screens and the dialog cut a name.
    const std::u16string sixteen(16, u'A');
    // The cases are far too long, one over, exactly sixteen, and short. In the last case 15 'A's
    // plus a surrogate pair make 17 units, and a cut at 16 would split the pair, so only the 15
    // 'A's show.
    const Case cases[] = {
        {std::u16string(200000, u'A'), sixteen},
        {sixteen + u"B", sixteen},
        {sixteen, sixteen},
        {u"Mia", u"Mia"},
        // A character of two code units is not cut in half.
        {std::u16string(15, u'A') + u"\U0001F600", std::u16string(15, u'A')},
    };
    for (const Case& c : cases) {
        const CStringW name(c.name.c_str());
        CProfileParameters& player = currentPlayer(name);
        openMenu();
        const auto* welcome = findAs<TextNode>("Scene/Menu/WelcomeText");
        EXPECT_EQ(std::u16string(welcome->getText().c_str()), u"Welcome, " + c.shown + u"!")
            << c.name.size();
        click("Scene/Menu/ChangePlayerButton");
        ASSERT_EQ(currentName(), "SelectPlayerScene");
        const auto* list = findAs<ListNode>("Scene/PlayersList");
        // The newest profile is expected as the list's last row. The const_cast is there because
        // getItem is called on a non-const list.
        const ListItem* item = const_cast<ListNode*>(list)->getItem(list->getItemsCount() - 1);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(std::u16string(item->texts[0].c_str()), c.shown) << c.name.size();
        // The stored name keeps its full length in code units, for example 200000, whatever the
        // screens show.
        EXPECT_EQ(player.getName().length(), c.name.size()) << "the profile keeps the name";
        // Removing the case's profile keeps the next case's profile last in the list.
        game.profiles().removeProfile(game.profiles().getProfileCount() - 1);
    }
    currentPlayer(u"Ann");
    openMenu();
    click("Scene/Menu/ChangePlayerButton");
    click("Scene/NewPlayerButton");
    ASSERT_EQ(currentName(), "SelectPlayerInputNameScene");
    // Typing twenty characters into the new-player dialog shows how far the dialog takes a name.
    type(std::u16string(20, u'b'));
    settle();
    EXPECT_EQ(narrow(findAs<EditNode>("Scene/NameEdit")->getText()), std::string(16, 'b'))
        << "the dialog stops where the screens cut";
}

// The options' sliders and the sound as applied take a volume from 0 to 100; what is no
// number is 0.
TEST_F(HostileProfileValuesTest, VolumesReadFromNoughtToAHundred) {
    struct Case {
        float stored;
        float shown;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    // NaN, negative values and both infinities read as 0. Values above the range, even 1e30, read
    // as 100, and 37 passes through unchanged.
    const Case cases[] = {
        {std::nanf(""), 0}, {-40, 0},   {infinity, 0}, {-infinity, 0},
        {1e30f, 100},       {101, 100}, {37, 37},
    };
    CProfileParameters& player = currentPlayer(u"Ann");
    openMenu();
    for (const Case& c : cases) {
        player.setFloat("SoundVolume", c.stored);
        player.setFloat("MusicVolume", c.stored);
        // Both volume keys hold the same value, so both sound groups are expected at shown / 100,
        // for example 37 giving 0.37.
        theGame->applySoundSettings();
        CSoundPlayer& sound = *game.engine().getSoundPlayer();
        EXPECT_FLOAT_EQ(sound.getGroupVolume(0), c.shown / 100) << c.stored;
        EXPECT_FLOAT_EQ(sound.getGroupVolume(1), c.shown / 100) << c.stored;
        click("Scene/Menu/OptionsButton");
        ASSERT_EQ(currentName(), "OptionsScene");
        EXPECT_EQ(findAs<SliderNode>("Scene/SoundSlider")->getValue(), c.shown) << c.stored;
        EXPECT_EQ(findAs<SliderNode>("Scene/MusicSlider")->getValue(), c.shown) << c.stored;
        const float kept = player.getFloat("SoundVolume");
        // NaN never equals itself, so a stored NaN counts as kept only when both values are NaN.
        EXPECT_TRUE(kept == c.stored || (std::isnan(kept) && std::isnan(c.stored))) << c.stored;
        leaveForTheMenu();
    }
}

// An award's view state out of those the gallery knows shows as the nearest one, with its
// look and its hint.
TEST_F(HostileProfileValuesTest, AwardViewStatesShowAsTheNearestKnownOne) {
    struct Case {
        const char16_t* state;
        const char* look;
        const char* hintPrefix;
    };
    // Values above the gallery's states, and 2, show the "On" look with the after-hint. Negative
    // and non-numeric text shows "Off" with the before-hint.
    const Case cases[] = {
        {u"7", "On", "%AwardAfter_"},     {u"2147483647", "On", "%AwardAfter_"},
        {u"-3", "Off", "%AwardBefore_"},  {u"1e300", "On", "%AwardAfter_"},
        {u"nan", "Off", "%AwardBefore_"}, {u"2", "On", "%AwardAfter_"},
    };
    currentPlayer(u"Ann");
    openMenu();
    GAwardTracker& awards = *theGame->getAwardTracker();
    for (const Case& c : cases) {
        awards.loadViewState(c.state);
        click("Scene/Menu/AwardsButton");
        ASSERT_EQ(currentName(), "AwardsScene");
        BaseNode* award = find("Scene/AchievementsNode/Achievement_1");
        EXPECT_EQ(stateOf(award), c.look) << narrow(c.state);
        // The pointer rests on the award's centre for 60 steps so that its hint text appears.
        screen_input::moveTo(game, screen_input::centreOf(*award));
        game.advance(60);
        const std::string hint = narrow(findAs<TextNode>("Scene/HintNode/HintText")->getText());
        // rfind with position 0 returns 0 only when the hint starts with the expected prefix.
        EXPECT_EQ(hint.rfind(c.hintPrefix, 0), 0u) << narrow(c.state) << " " << hint;
        // The pointer moves off the award before leaving, so the next case's hover starts over.
        screen_input::moveTo(game, CVector3d(2, 2, 0));
        leaveForTheMenu();
    }
}

} // namespace
