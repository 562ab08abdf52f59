/*
 * The two globals start null and off until the application sets them.
 */
#include "game/config/GameServices.h"

IGameServices* theGame = nullptr;
bool developerMode = false;
