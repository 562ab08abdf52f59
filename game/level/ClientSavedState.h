#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Array.h"
#include "engine/core/NameId.h"
#include "engine/core/RefPointer.h"
#include "game/config/ClientWishList.h"

class CXmlTextReader;
class CXmlTextWriter;

// A client in the saved level: the values of its "Client" element, as the client hands them
// over and takes them back. Reading keeps every number within what play can carry on from;
// what depends on the client (its states, colours, hearts and lists) it checks as it restores.
// The optional values are the elements written only when the client has them.
struct GClientSavedState {
    struct ItemRequest {
        CNameId resource;
        int32_t time;
    };
    // Its record's entry in the level's queue and its place among the entry's clients.
    struct QueuePlace {
        int32_t entry;
        int32_t client;
    };

    CNameId name;
    CNameId type;
    std::optional<int32_t> color;
    int32_t state = 0;
    int32_t stateTime = 0;
    // Written for the reader: the location's own element takes the client back.
    std::optional<CNameId> location;
    std::optional<CNameId> staff;
    int32_t visitedLocationCount = 0;
    std::optional<CNameId> parentLinker;
    std::optional<QueuePlace> queuePlace;
    // Shared with the client that was saved, not copied.
    CRefPointer<GClientWishList> wishList;
    int32_t currentOrderIndex = -1;
    std::optional<float> currentOrderTime;
    CArray<ItemRequest> itemRequests;
    int32_t currentItemRequest = -1;
    float money = 0;
    // None leaves the hearts its type starts with.
    std::optional<float> hearts;
    int32_t totalStaffServeTime = 0;
    int32_t totalSelfServeTime = 0;
    int32_t additionalStaffTime = 0;
    float servingSpeedMul = 1.0f;

    void write(CXmlTextWriter& writer) const;
    // Reads the "Client" element the reader stands on, up to its end.
    void read(CXmlTextReader& reader);
};
