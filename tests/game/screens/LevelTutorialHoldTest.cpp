#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/InputEvents.h"
#include "game/level/GameLevelScene.h"
#include "game/screens/GameShopScene.h"
#include "tests/game/screens/GamePlaySceneFixture.h"

// A tutorial that runs holds the level: its clients keep their hearts and its queue lets in
// only what the tutorial arms. Whichever way a tutorial starts or ends (the in-level screen, its
// skip button, the shop, a hint that lets the queue go, a restart), the level is held exactly
// while a tutorial holds it.
namespace level_tutorial_hold {

const char kWaitingTutorial[] = "<Tutorial><Hint><Text Value=\"Wait\"/></Hint></Tutorial>";
// Its first hint lets the queue run on by itself; the next waits.
const char kLettingGoTutorial[] =
    "<Tutorial><Hint><Actions><Action Type=\"NextClient\" AllowNext=\"1\"/></Actions></Hint>"
    "<Hint><Text Value=\"Wait\"/></Hint></Tutorial>";

class LevelTutorialHoldTest : public GamePlaySceneTest {
protected:
    void SetUp() override {
        GamePlaySceneTest::SetUp();
        harness.game.player().setBool("ShowTutorialOn", true);
    }
    void writeContent() override {
        harness.write("levels/tutorials/Level1.xml", kWaitingTutorial);
        harness.write("levels/tutorials/Level2.xml", kLettingGoTutorial);
        harness.write("levels/tutorials/ShopLevel3.xml", kWaitingTutorial);
    }
    // The start pop-ups closed, each once it has come in.
    void closePopups() {
        for (int popup = 0; popup < 3 && manager().getCurrentScene() != screen.get(); ++popup) {
            harness.advance(30);
            manager().getCurrentScene()->navigateBack(0, CNameId(), CNameId());
            harness.advance(30);
        }
    }
    void click(const char* path) {
        const CRefPointer<CEvent> event(new CEventControlClicked(find(path)));
        screen->OnEvent(*event);
        harness.advance(5);
    }
    void expectHeld(const char* where, bool held) const {
        EXPECT_EQ(level->hasTutorial(), held) << where;
    }
};

TEST_F(LevelTutorialHoldTest, EveryPathHoldsTheLevelExactlyWhileATutorialDoes) {
    CRefPointer<GGamePlayScene> earlier;
    CRefPointer<GGameShopScene> shop;
    struct Step {
        const char* path;
        std::function<void()> take;
        bool held;
    };
    const Step steps[] = {
        {"started on the in-level screen",
         [&] {
             play(1);
             closePopups();
         },
         true},
        {"skipped", [&] { click("Scene/GameMenu/SkipTutorialButton"); }, false},
        {"a hint lets the queue go",
         [&] {
             harness.game.player().setBool("ShowTutorialOn", true);
             play(2);
             closePopups();
         },
         false},
        {"restarted while one runs",
         [&] {
             play(1);
             closePopups();
             earlier = screen;
             manager().getCurrentScene()->navigateBack(0, CNameId(), CNameId());
             harness.advance(2);
             level->reset(false);
             show();
         },
         true},
        {"the restarted screen's running while the earlier goes", [&] { earlier = nullptr; }, true},
        {"started in the shop",
         [&] {
             load(3);
             const CRefPointer<CContent> loaded =
                 harness.content().load(contentType("snod"), u"scenes/GameShopScene.qscn", true);
             shop = CRefPointer<GGameShopScene>::share(
                 static_cast<GGameShopScene*>(static_cast<BaseNode*>(loaded.get())));
             ASSERT_TRUE(shop->setLevel(level, harness.catalog()));
             manager().getCurrentScene()->openScene(shop.get(), false, CNameId(), CNameId());
             harness.advance(30);
         },
         true},
        {"skipped in the shop",
         [&] {
             const CRefPointer<CEvent> event(
                 new CEventControlClicked(nodeAtPath(shop.get(), "Scene/Menu/SkipTutorialButton")));
             shop->OnEvent(*event);
             harness.advance(5);
         },
         false},
    };
    for (const Step& step : steps) {
        step.take();
        expectHeld(step.path, step.held);
    }
}

} // namespace level_tutorial_hold
