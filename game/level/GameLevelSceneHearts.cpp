/*
 * Sends heart effects from the level's boombox and queue box to its clients. giveBoomboxHeart
 * picks the client with the fewest hearts that still has about half a heart of room, and breaks
 * ties at random. flyBoomboxHeart detaches one of the boombox's orbiting hearts and hands it to
 * flyHeart, which wraps it in a magnet node under the effects holder, aimed at the client's heart
 * icon. The client's icons are frozen while the heart flies, but the hearts themselves are added
 * at once.
 */
#include <cmath>

#include "engine/ui/RangeDraw.h"
#include "game/config/GameServices.h"
#include "game/effects/BoomboxHeartsEffectNode.h"
#include "game/effects/MagnetMovableNode.h"
#include "game/level/ClientMagnetReceiver.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/LocationNode.h"

// Hearts that fly from the level's effects to its clients: the boombox's for the saddest
// client, and those the queue box and the clients' abilities send.

namespace {

// The starting value for the search; the first eligible client below it replaces it.
constexpr float kNoHeartsYet = 100000;

} // namespace

bool GGameLevelScene::giveBoomboxHeart(GLocationNode* location, float hearts) {
    float best = kNoHeartsYet;
    CArray<GClientNode*> saddest;
    for (const CRefPointer<GLocationNode>& place : m_locations) {
        for (const GObjectRef<GCharacterNode>& at : place->getClients()) {
            GClientNode* client = asGClientNode(at.get());
            if (client == nullptr || client->getClientState() == GClientNode::kStateLeaving)
                continue;
            const float own = client->getHearts();
            // A new minimum needs at least 0.499 hearts of room below the maximum. Example: a
            // client with 1.0 of 5 can set it, but one with 4.6 of 5 cannot.
            if (own < best && float(client->getMaxHearts()) - own >= 0.499f) {
                best = own;
                saddest.clear();
                saddest.append(client);
            } else if (std::fabs(own - best) < 0.01f) {
                saddest.append(client);
            }
        }
    }
    if (saddest.size() == 0)
        return false;
    // A tie is broken by the engine's random generator.
    GClientNode* chosen = saddest[engineRandom().next() % saddest.size()];
    playCue(nameOf("BoomboxAction"), false);
    // The flight is set up before addHearts because flyBoomboxHeart looks up the icon for the
    // hearts the client will have: with 2 hearts and a gift of 1, it wants the icon for 3.
    flyBoomboxHeart(location, *chosen, hearts);
    chosen->addHearts(hearts);
    return true;
}

// One of the location's orbiting hearts flies to the client's icon for its new hearts; the
// client's icons keep their look until it arrives.
void GGameLevelScene::flyBoomboxHeart(GLocationNode* location, GClientNode& client, float hearts) {
    const ControlNode* root = location != nullptr ? location->getTemplateRoot() : nullptr;
    BaseNode* found = root != nullptr ? root->findChild(nameOf("Hearts"), 1) : nullptr;
    BaseNode* icon = client.getLook().getHeartIcon(client.getHearts() + hearts);
    // Without the boombox effect, an icon or an effects holder, no heart flies, but the caller
    // still adds the hearts.
    if (found == nullptr || !found->isKindOf(GBoomboxHeartsEffectNode::kTypeId) ||
        icon == nullptr || !m_effectsHolder)
        return;
    CVector2d velocity;
    const CRefPointer<BaseNode> heart =
        static_cast<GBoomboxHeartsEffectNode*>(found)->detachNearestObject(client.getPosition().x,
                                                                           velocity);
    // The heart is launched 40 units sideways toward the client's side of the scene, with a y
    // speed of -400.
    const float side = client.getPosition().x > getPosition().x ? 40 : -40;
    if (GMagnetMovableNode* magnet = flyHeart(heart, client, *icon, CVector2d(side, -400)))
        magnet->setPullAcceleration(800);
}

GMagnetMovableNode* GGameLevelScene::flyHeart(const CRefPointer<BaseNode>& heart,
                                              GClientNode& client, BaseNode& icon,
                                              CVector2d launch) {
    if (!heart || !m_effectsHolder)
        return nullptr;
    heart->updateAbsoluteTransform();
    const CMatrix4& matrix = heart->getAbsoluteMatrix();
    // Entries 12 and 13 of the absolute matrix are its x and y translation; when a game is
    // present, they are converted from screen to scene space.
    CVector3d start(matrix[12], matrix[13], 0);
    if (theGame != nullptr)
        start = theGame->screenToScene(start);
    const CRefPointer<GMagnetMovableNode> magnet(
        new GMagnetMovableNode(CContentKey(), m_effectsHolder.get(), nullptr));
    magnet->setPosition(CVector3d(start.x, start.y, 0));
    // The heart is moved under the magnet and placed at its origin, so only the magnet's position
    // carries it; putting the pivot at half the bounds centres it.
    heart->setParent(magnet.get());
    heart->setPosition(CVector3d());
    const CVector3d& bounds = heart->getBounds();
    magnet->setBounds(bounds);
    magnet->setPivotPoint(CVector2d(bounds.x / 2, bounds.y / 2));
    magnet->setTarget(&icon, clientMagnetReceiver(&client));
    magnet->setVelocity(launch);
    heart->setState(nameOf("Delivering"), nullptr, CNameId());
    heart->setChildrenState(nameOf("Delivering"), nullptr);
    // Freezing the icons keeps their look until the heart reaches them.
    client.getLook().setHeartsFrozen(true);
    client.getLook().setKeepHeartsShown(true);
    client.getLook().updateHeartIcons();
    return magnet.get();
}

bool GGameLevelScene::queueBoxAction(GLocationNode* location, float hearts) {
    m_arrivals.boostWaiting(hearts);
    // Both effects run; the result of giveBoomboxHeart is ignored, and the action always reports
    // success.
    giveBoomboxHeart(location, hearts);
    return true;
}
