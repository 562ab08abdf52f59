/*
 * Saves and restores one client as a Client element whose Name and Type are attributes and whose
 * values are child elements. write emits optional values only when they are present. read hands
 * each child to readElement by element name, skips names it does not know, and bounds money, order
 * time, serving speed and counts as it reads them. Item requests nest under
 * AdditionalItemRequests, which carries the current index as an attribute.
 */
#include "game/level/ClientSavedState.h"

#include "engine/io/XmlTextReader.h"
#include "engine/io/XmlTextWriter.h"
#include "game/config/ConfigValues.h"
#include "game/level/SavedLevelValues.h"

namespace {

// Bound passed for Money in both directions when reading.
constexpr float kMaxSavedMoney = 1000000;
constexpr float kMaxServingSpeedMul = 1000;

void writeItemRequests(CXmlTextWriter& writer, const GClientSavedState& saved) {
    const CStringW current(saved.currentItemRequest);
    const bool isEmpty = saved.itemRequests.size() == 0;
    writer.openElement(u"AdditionalItemRequests", isEmpty, u"CurrentAdditionalItemIndex",
                       current.c_str());
    writer.writeNewLine();
    if (isEmpty)
        return;
    for (const GClientSavedState::ItemRequest& request : saved.itemRequests) {
        const CStringW resource = savedNameText(request.resource);
        const CStringW time(request.time);
        writer.openElement(u"I", true, u"Name", resource.c_str(), u"Time", time.c_str());
        writer.writeNewLine();
    }
    writer.closeElement(u"AdditionalItemRequests");
    writer.writeNewLine();
}

void readItemRequests(CXmlTextReader& reader, GClientSavedState& saved) {
    // Cleared first so that a second read does not append to older requests. A missing index
    // attribute gives -1.
    saved.itemRequests = CArray<GClientSavedState::ItemRequest>();
    saved.currentItemRequest = reader.getAttributeInt(u"CurrentAdditionalItemIndex", -1);
    readElementsUntilEnd(reader, u"AdditionalItemRequests", [&] {
        if (reader.nameIs(u"I"))
            saved.itemRequests.append({readNameAttribute(reader, u"Name"),
                                       readSavedInt(reader, u"Time", 0, kMaxSavedCount)});
    });
}

void readElement(CXmlTextReader& reader, GClientSavedState& saved) {
    if (reader.nameIs(u"Color")) {
        saved.color = readIntValue(reader);
    } else if (reader.nameIs(u"ClientState")) {
        saved.state = readIntValue(reader);
    } else if (reader.nameIs(u"ClientStateTime")) {
        saved.stateTime = readSavedCount(reader);
    } else if (reader.nameIs(u"Location")) {
        saved.location = readNameValue(reader);
    } else if (reader.nameIs(u"Staff")) {
        saved.staff = readNameValue(reader);
    } else if (reader.nameIs(u"VisitedLocationCount")) {
        saved.visitedLocationCount = readSavedCount(reader);
    } else if (reader.nameIs(u"ParentLinker")) {
        saved.parentLinker = readNameValue(reader);
    } else if (reader.nameIs(u"SingleClient")) {
        // Written as entry;client. A list with fewer than two numbers leaves queuePlace unset.
        const CArray<int> indices = readIntListAttribute(reader, kValueAttribute);
        if (indices.size() >= 2)
            saved.queuePlace = GClientSavedState::QueuePlace{indices[0], indices[1]};
    } else if (reader.nameIs(u"ClientWishList")) {
        // Each ClientWishList element gets a new list, which loads itself from the reader.
        saved.wishList = CRefPointer<GClientWishList>(new GClientWishList(nullptr));
        saved.wishList->load(reader);
    } else if (reader.nameIs(u"CurrentOrderIndex")) {
        saved.currentOrderIndex = readIntValue(reader);
    } else if (reader.nameIs(u"CurrentOrderTime")) {
        saved.currentOrderTime = readSavedFloat(reader, 0, float(kMaxSavedCount), 0);
    } else if (reader.nameIs(u"AdditionalItemRequests")) {
        readItemRequests(reader, saved);
    } else if (reader.nameIs(u"Money")) {
        // The current money is passed along with the bounds, as servingSpeedMul is below.
        saved.money = readSavedFloat(reader, -kMaxSavedMoney, kMaxSavedMoney, saved.money);
    } else if (reader.nameIs(u"Hearts")) {
        saved.hearts = readFloatValue(reader);
    } else if (reader.nameIs(u"TotalStaffServeTime")) {
        saved.totalStaffServeTime = readSavedCount(reader);
    } else if (reader.nameIs(u"TotalSelfServeTime")) {
        saved.totalSelfServeTime = readSavedCount(reader);
    } else if (reader.nameIs(u"AdditionalStaffTime")) {
        saved.additionalStaffTime = readSavedCount(reader);
    } else if (reader.nameIs(u"ServingSpeedMul")) {
        saved.servingSpeedMul =
            readSavedFloat(reader, 0, kMaxServingSpeedMul, saved.servingSpeedMul);
    }
}

} // namespace

// Child order follows the element names readElement checks; read accepts them in any order.
void GClientSavedState::write(CXmlTextWriter& writer) const {
    const CStringW nameText = savedNameText(name);
    const CStringW typeText = savedNameText(type);
    writer.openElement(u"Client", false, u"Name", nameText.c_str(), u"Type", typeText.c_str());
    writer.writeNewLine();
    // Optional values are written only when set, so a reread leaves the absent ones empty.
    if (color)
        writeSavedInt(writer, u"Color", *color);
    writeSavedInt(writer, u"ClientState", state);
    writeSavedInt(writer, u"ClientStateTime", stateTime);
    if (location)
        writeSavedName(writer, u"Location", *location);
    if (staff)
        writeSavedName(writer, u"Staff", *staff);
    writeSavedInt(writer, u"VisitedLocationCount", visitedLocationCount);
    if (parentLinker)
        writeSavedName(writer, u"ParentLinker", *parentLinker);
    if (queuePlace)
        writeSavedText(writer, u"SingleClient",
                       CStringW(queuePlace->entry).append(u";").append(queuePlace->client));
    if (wishList)
        wishList->save(writer);
    writeSavedInt(writer, u"CurrentOrderIndex", currentOrderIndex);
    if (currentOrderTime)
        writeSavedFloat(writer, u"CurrentOrderTime", *currentOrderTime);
    writeItemRequests(writer, *this);
    writeSavedFloat(writer, u"Money", money);
    // A state without hearts is written with 0.
    writeSavedFloat(writer, u"Hearts", hearts.value_or(0));
    writeSavedInt(writer, u"TotalStaffServeTime", totalStaffServeTime);
    writeSavedInt(writer, u"TotalSelfServeTime", totalSelfServeTime);
    writeSavedInt(writer, u"AdditionalStaffTime", additionalStaffTime);
    writeSavedFloat(writer, u"ServingSpeedMul", servingSpeedMul);
    writer.closeElement(u"Client");
    writer.writeNewLine();
}

void GClientSavedState::read(CXmlTextReader& reader) {
    // Attributes are taken before the children, while the reader still stands on the Client
    // element.
    name = readNameAttribute(reader, u"Name");
    type = readNameAttribute(reader, u"Type");
    readElementsUntilEnd(reader, u"Client", [&] { readElement(reader, *this); });
}
