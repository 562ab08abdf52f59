#pragma once

#include "engine/core/RefPointer.h"
#include "game/effects/MagnetReceiver.h"

class GClientNode;

// The client a magnet's heart flies to, held weakly: the client is hidden during the flight,
// shown again when the heart lands, and its heart icons follow its hearts again at the end.
// None for no client.
CRefPointer<IMagnetReceiver> clientMagnetReceiver(GClientNode* client);
