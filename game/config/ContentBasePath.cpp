#include "game/config/ContentBasePath.h"

// A function-local static gives one path, created on first call and shared by every caller.
CStringW& contentBasePath() {
    static CStringW path;
    return path;
}
