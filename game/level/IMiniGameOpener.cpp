/*
 * Defines the program-wide mini-game opener, which starts out null.
 */
#include "game/level/IMiniGameOpener.h"

IMiniGameOpener* miniGameOpener = nullptr;
