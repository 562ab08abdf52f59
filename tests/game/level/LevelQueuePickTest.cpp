#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/host/HostMessages.h"
#include "engine/scene/SpriteNode.h"
#include "engine/video/IDriverTexture.h"
#include "engine/video/image/SoftwareImage.h"
#include "engine/video/textures/AtlasTexture.h"
#include "engine/video/textures/ImageTexture.h"
#include "game/config/LevelNumbering.h"
#include "game/level/ClientNode.h"
#include "game/level/LocationNode.h"
#include "headless/game/app/ScreenInput.h"
#include "headless/game/level/LevelHarness.h"
#include "tests/game/level/BusyRoom.h"
#include "tests/game/level/LevelLayoutFixture.h"

// The queue as a player clicks it: with every slot filled, a click at the middle of what can
// be seen of a client's body picks that client, whatever of the others (bodies, bubbles,
// hearts) stands near, in every level of both difficulties.
namespace {

// The game as it plays: its textures let their pixels go once uploaded, so that a click hits a
// sprite's whole quad; what is seen of a body is read from its picture's file.
class LevelQueuePickTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        harness = std::make_unique<LevelHarness>();
        harness->armClientQueue = false;
        ASSERT_TRUE(harness->start());
        harness->setDragViaClick(true);
    }
    static void TearDownTestSuite() { harness.reset(); }

    static inline std::unique_ptr<LevelHarness> harness;
};

// Window pixels between the points tried on a body.
constexpr float kStep = 2;
// Fainter pixels are a picture's soft edge, not what a player sees of it.
constexpr uint32_t kSeenAlpha = 48;

const SpriteNode* bodyOf(const GClientNode& client) {
    const BaseNode* body = client.findChild(level_layout::named("Body"), 0);
    return body != nullptr && body->isKindOf(SpriteNode::kTypeId)
               ? static_cast<const SpriteNode*>(body)
               : nullptr;
}

const CSoftwareImage* pictureOf(CContentManager& content, const SpriteNode& body) {
    static std::map<std::u16string, CRefPointer<CContent>> loaded;
    const CImageTexture* page = body.getImage() != nullptr ? body.getImage()->getPage() : nullptr;
    if (page == nullptr)
        return nullptr;
    const std::u16string name = page->getImageName().c_str();
    CRefPointer<CContent>& picture = loaded[name];
    if (!picture)
        picture = content.load(contentType("imag"), page->getImageName(), false);
    return static_cast<const CSoftwareImage*>(picture.get());
}

// Whether the body's picture shows at the window point: the quad's corners 0, 1 and 3 span it
// and its texture coordinates.
bool shows(CContentManager& content, const SpriteNode& body, const CVector3d& point) {
    const CSoftwareImage* picture = pictureOf(content, body);
    const IDriverTexture* texture = body.getImage()->getPage()->getTexture();
    if (picture == nullptr || texture == nullptr)
        return false;
    const CVertex* corner = body.getQuad().vertices;
    const float ax = corner[1].position.x - corner[0].position.x;
    const float ay = corner[1].position.y - corner[0].position.y;
    const float bx = corner[3].position.x - corner[0].position.x;
    const float by = corner[3].position.y - corner[0].position.y;
    const float px = point.x - corner[0].position.x;
    const float py = point.y - corner[0].position.y;
    const float determinant = ax * by - ay * bx;
    if (determinant == 0)
        return false;
    const float s = (px * by - py * bx) / determinant;
    const float t = (ax * py - ay * px) / determinant;
    if (s < 0 || s >= 1 || t < 0 || t >= 1)
        return false;
    const float u = corner[0].texCoord.x + s * (corner[1].texCoord.x - corner[0].texCoord.x);
    const float v = corner[0].texCoord.y + t * (corner[3].texCoord.y - corner[0].texCoord.y);
    const int32_t x = int32_t(u * float(texture->getSize().width));
    const int32_t y = int32_t(v * float(texture->getSize().height));
    return x >= 0 && y >= 0 && x < picture->getWidth() && y < picture->getHeight() &&
           picture->pixelAt(x, y).getAlpha() > kSeenAlpha;
}

// The body's quad on the window.
CRect quadOf(const SpriteNode& body) {
    const CQuadRecord& quad = body.getQuad();
    CRect rect(quad.vertices[0].position.x, quad.vertices[0].position.y,
               quad.vertices[0].position.x, quad.vertices[0].position.y);
    for (const auto& vertex : quad.vertices) {
        rect.left = std::min(rect.left, vertex.position.x);
        rect.top = std::min(rect.top, vertex.position.y);
        rect.right = std::max(rect.right, vertex.position.x);
        rect.bottom = std::max(rect.bottom, vertex.position.y);
    }
    return rect;
}

// The point of the client's body that no other body drawn over it hides, nearest the middle
// of all such points; false when none is seen.
bool visibleMiddle(CContentManager& content, const GClientNode& client,
                   const std::vector<GClientNode*>& queue, CVector3d& middle) {
    const SpriteNode* body = bodyOf(client);
    if (body == nullptr)
        return false;
    const float depth = body->getAbsoluteMatrix()[14];
    std::vector<CVector3d> seen;
    const CRect area = quadOf(*body);
    for (float y = area.top + kStep / 2; y < area.bottom; y += kStep) {
        for (float x = area.left + kStep / 2; x < area.right; x += kStep) {
            const CVector3d point(x, y, 0);
            if (!shows(content, *body, point))
                continue;
            const bool hidden = std::any_of(queue.begin(), queue.end(), [&](GClientNode* other) {
                const SpriteNode* front = other != &client ? bodyOf(*other) : nullptr;
                return front != nullptr && front->getAbsoluteMatrix()[14] > depth &&
                       shows(content, *front, point);
            });
            if (!hidden)
                seen.push_back(point);
        }
    }
    if (seen.empty())
        return false;
    CVector3d mean;
    for (const CVector3d& point : seen)
        mean = mean + point * (1.0f / float(seen.size()));
    middle = *std::min_element(seen.begin(), seen.end(), [&](const auto& a, const auto& b) {
        return (a - mean).getLength() < (b - mean).getLength();
    });
    return true;
}

std::vector<GClientNode*> queuedClients(GGameLevelScene& level) {
    std::vector<GClientNode*> queue;
    BaseNode* characters = level.findChild(level_layout::named("CharactersNode"), 1);
    for (uint32_t i = 0; i < characters->getChildCount(); ++i) {
        GClientNode* client = asGClientNode(characters->getChild(i));
        const GLocationNode* at = client != nullptr ? client->getLocation() : nullptr;
        if (client != nullptr &&
            (at == nullptr || level_layout::startsWith(level_layout::nameOf(*at), "Queue")))
            queue.push_back(client);
    }
    return queue;
}

TEST_F(LevelQueuePickTest, AClickOnWhatIsSeenOfAQueuedClientsBodyPicksHer) {
    for (int32_t difficulty : {0, 1}) {
        for (int32_t index = 1; index <= GLevelNumbering::kLastLevel; ++index) {
            const std::string where =
                "level " + std::to_string(index) + (difficulty != 0 ? " easy" : " hard");
            GGameLevelScene* level = harness->loadLevel(index, difficulty);
            ASSERT_NE(level, nullptr) << where;
            busy_room::fillQueue(*level);
            harness->advance(10);
            const std::vector<GClientNode*> queue = queuedClients(*level);
            EXPECT_GE(queue.size(), level->getQueueSlots().size()) << where;
            for (GClientNode* client : queue) {
                CVector3d middle;
                ASSERT_TRUE(visibleMiddle(harness->content(), *client, queue, middle))
                    << where << ": nothing of " << level_layout::nameOf(*client) << " is seen";
                screen_input::click(harness->game, middle);
                EXPECT_EQ(level->getCarrier().getGrabbedClient(), client)
                    << where << ": a click at " << middle.x << "," << middle.y << " on "
                    << level_layout::nameOf(*client) << " picks "
                    << (level->getCarrier().getGrabbedClient() != nullptr
                            ? level_layout::nameOf(*level->getCarrier().getGrabbedClient())
                            : std::string("nobody"));
                screen_input::post(harness->game, WM_RBUTTONDOWN, middle);
                harness->advance(2);
                ASSERT_EQ(level->getCarrier().getHeldClient(), nullptr) << where;
            }
        }
    }
}

} // namespace
