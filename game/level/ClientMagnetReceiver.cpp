/*
 * Adapts a client node to the magnet's receiver interface through a weak object reference, so that
 * once the client is destroyed isGone() turns true and both callbacks do nothing. A heart's
 * arrival unfreezes the client's hearts, and the end of the flight drops the forced heart display
 * and refreshes the heart icons.
 */
#include "game/level/ClientMagnetReceiver.h"

#include "game/level/ClientNode.h"
#include "game/level/ObjectLink.h"

namespace {

class GClientMagnetReceiver : public IMagnetReceiver {
public:
    explicit GClientMagnetReceiver(GClientNode* client) : m_client(client) {}

    bool isGone() const override { return !m_client; }

    void OnHeartArrived() override {
        if (GClientNode* client = m_client.get())
            client->getLook().setHeartsFrozen(false);
    }

    void OnFlightEnded() override {
        if (GClientNode* client = m_client.get()) {
            client->getLook().setKeepHeartsShown(false);
            client->getLook().updateHeartIcons();
        }
    }

private:
    GObjectRef<GClientNode> m_client;
};

} // namespace

CRefPointer<IMagnetReceiver> clientMagnetReceiver(GClientNode* client) {
    if (client == nullptr)
        return CRefPointer<IMagnetReceiver>();
    return CRefPointer<IMagnetReceiver>(new GClientMagnetReceiver(client));
}
