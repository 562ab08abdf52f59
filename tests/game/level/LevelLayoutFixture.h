#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/io/ContentManager.h"
#include "engine/scene/NodeEvents.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/video/IRenderDriver.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "headless/game/level/LevelHarness.h"
#include "tests/game/app/DrawnRects.h"

// What the layout checks share: the game with its levels and the in-level screen's panel and
// menu button over them, and what a level draws as the pieces of its objects.
namespace level_layout {

constexpr float kScreenWidth = 1024;
constexpr float kScreenHeight = 768;
// Pictures that meet by less than this in either direction only touch.
constexpr float kTouch = 4;

// The game without an armed queue, its pictures keeping their pixels so that what they show can
// be told; null when it does not start.
inline std::unique_ptr<LevelHarness> startKeepingPixels() {
    auto harness = std::make_unique<LevelHarness>();
    harness->armClientQueue = false;
    if (!harness->start())
        return nullptr;
    harness->game.engine().getVideoDriver()->setTextureOption(TEXTURE_RELEASE_SOURCE_IMAGE, false);
    return harness;
}

inline CNameId named(const char* name) {
    return CNameId(CString(name));
}

inline std::string nameOf(const BaseNode& node) {
    return node.getName().toString().c_str();
}

inline bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The nearest ancestor of the node (itself included) below the object's root with that name.
inline bool underPart(const BaseNode* node, const BaseNode& object, const char* part) {
    for (; node != nullptr && node != &object; node = node->getParent()) {
        if (node->getName() == named(part))
            return true;
    }
    return false;
}

// One seen part of an object: a location, a character (a queued group is one), a piece of
// the room, or the panel or menu button of the in-level screen; "depth" orders the drawing, so
// that a deeper piece covers a shallower one.
struct Piece {
    const BaseNode* object;
    std::string name;
    const BaseNode* node;
    CRect rect;
    float depth;
};

class LevelLayoutFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        harness = startKeepingPixels();
        ASSERT_TRUE(harness);
        SceneManager& menus = *harness->game.application().getSceneManager();
        const CRefPointer<CContent> templates =
            harness->content().load(contentType("snod"), u"scenes/TemplateCollection.qscn", true);
        menus.setTemplateCollection(
            static_cast<TemplateCollectionNode*>(static_cast<BaseNode*>(templates.get())));
        const CRefPointer<CContent> screen =
            harness->content().load(contentType("snod"), u"scenes/GamePlayScene.qscn", true);
        playScreen = CRefPointer<BaseNode>::share(static_cast<BaseNode*>(screen.get()));
        ASSERT_TRUE(playScreen);
        // Its buttons take their looks from the menus' templates, as when it opens.
        playScreen->setScene(&menus, static_cast<SceneNode*>(playScreen.get()));
        playScreen->sendToChildren(
            CEventReceiver::RouteSelfThenChildren,
            *CRefPointer<CEvent>(new CEventNodeTemplatesChanged(menus.getTemplateCollection())));
    }
    static void TearDownTestSuite() {
        playScreen = nullptr;
        harness.reset();
    }

    // The object a drawn node belongs to: the piece of the room, location or character it is
    // part of (a follower in the queue belongs to its group's head), or the screen's part.
    static const BaseNode* objectOf(const BaseNode* node, const GGameLevelScene& level) {
        static const char* const kHolders[] = {"Bg", "LocationsNode", "CharactersNode", "Scene"};
        for (; node != nullptr && node != &level; node = node->getParent()) {
            const BaseNode* parent = node->getParent();
            if (parent == nullptr)
                return nullptr;
            for (const char* holder : kHolders) {
                if (parent->getName() != named(holder))
                    continue;
                if (const GClientNode* client = asGClientNode(const_cast<BaseNode*>(node)))
                    return headOf(*client, level);
                return node;
            }
        }
        return nullptr;
    }

    static const BaseNode* headOf(const GClientNode& client, const GGameLevelScene& level) {
        const BaseNode* characters = level.findChild(named("CharactersNode"), 1);
        for (uint32_t i = 0; characters != nullptr && i < characters->getChildCount(); ++i) {
            const GClientNode* head = asGClientNode(characters->getChild(i));
            for (const GClientNode* member = head; member != nullptr;
                 member = member->getFollower()) {
                if (member == &client && member != head)
                    return head;
            }
        }
        return &client;
    }

    // What the level and the in-level screen's panel and menu button draw now; only what the
    // node draws, when one is given.
    static std::vector<Piece> piecesOf(GGameLevelScene& level, BaseNode* only = nullptr) {
        std::vector<Piece> pieces;
        const auto add = [&](const std::vector<DrawnRect>& drawn) {
            for (const DrawnRect& entry : drawn) {
                const BaseNode* object = objectOf(entry.node, level);
                if (object == nullptr || object->getName() == named("Floor") ||
                    object->getName() == named("DarkFg") ||
                    object->getName() == named("PopupsLayer"))
                    continue;
                pieces.push_back({object, nameOf(*object), entry.node, entry.rect,
                                  entry.node->getAbsoluteMatrix()[14]});
            }
        };
        if (only != nullptr) {
            add(drawnRects(*only, level));
            return pieces;
        }
        add(drawnRects(level));
        add(drawnRects(*playScreen));
        return pieces;
    }

    static inline std::unique_ptr<LevelHarness> harness;
    static inline CRefPointer<BaseNode> playScreen;
};

} // namespace level_layout
