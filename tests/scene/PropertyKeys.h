#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Properties.h"

// The names of a property table in their order.
inline std::vector<std::string> keysOf(const CProperties& properties) {
    std::vector<std::string> keys;
    for (int32_t i = 0; i < properties.getCount(); ++i)
        keys.push_back(properties.getNameAt(i).c_str());
    return keys;
}
