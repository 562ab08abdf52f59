/*
 * Writes a location's state, links and resources as one element and reads them back, checking the
 * range of each read value before it is used. saveState writes a fixed series of elements;
 * loadState hands each child element to loadStateElement, which takes them in any order and
 * ignores names it does not match. The saved state time is held aside while reading and assigned
 * only after setState has re-entered the restored state, and the capacity and recharge displays
 * are then refreshed. Staff are linked and placed as their elements are read; afterwards the
 * level's hero and each staff member claim their tasks here.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/StringFunctions.h"
#include "engine/io/XmlTextReader.h"
#include "engine/io/XmlTextWriter.h"
#include "game/config/ConfigValues.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/HeroNode.h"
#include "game/level/LocationNode.h"
#include "game/level/SavedLevelValues.h"
#include "game/level/StaffNode.h"

// A location in the saved level: its "Location" element, written and read back into the same
// location of a level built afresh. The clients are restored before it and the hero and staff
// before them, so that it can link them by name.

namespace {

// Saved state numbers from 0 up to kStateActionAnimation are accepted; any other number leaves the
// current state.
constexpr int32_t kStateCount = GLocationNode::kStateActionAnimation + 1;

void writeCharacter(CXmlTextWriter& writer, const char16_t* element,
                    const GCharacterNode* character) {
    // An absent character writes no element, and loading then leaves that link as it was.
    if (character != nullptr)
        writeSavedName(writer, element, character->getName());
}

void writeResources(CXmlTextWriter& writer, const CArray<LocationResource>& resources) {
    const bool isEmpty = resources.size() == 0;
    // An empty list is opened with the same flag the attribute-only R elements use and gets no
    // closing element.
    writer.openElement(u"ProvidedResources", isEmpty);
    writer.writeNewLine();
    if (isEmpty)
        return;
    for (const LocationResource& resource : resources) {
        const CStringW name = savedNameText(resource.name);
        const CStringW initial(resource.initialAmount);
        const CStringW maximum(resource.maxAmount);
        const CStringW amount(resource.amount);
        writer.openElement(u"R", true, u"Name", name.c_str(), u"InitialAmount", initial.c_str(),
                           u"MaxAmount", maximum.c_str(), u"Amount", amount.c_str());
        writer.writeNewLine();
    }
    writer.closeElement(u"ProvidedResources");
    writer.writeNewLine();
}

// An amount within what the resource can hold, so that play never counts from nonsense.
LocationResource readResource(const CXmlTextReader& reader) {
    LocationResource resource;
    resource.name = readNameAttribute(reader, u"Name");
    resource.initialAmount = readSavedInt(reader, u"InitialAmount", -1, kMaxSavedCount);
    resource.maxAmount = readSavedInt(reader, u"MaxAmount", -1, kMaxSavedCount);
    const float amount = reader.getAttributeFloat(u"Amount", 0);
    // The ceiling is the resource's own maximum when that is positive, otherwise kMaxSavedCount:
    // with a maximum of 3, a saved 7.5 reads as 3 and a saved -4 as -1.
    const float most = resource.maxAmount > 0 ? float(resource.maxAmount) : float(kMaxSavedCount);
    // A non-finite amount such as NaN reads as 0 and does not reach the clamp.
    resource.amount = std::isfinite(amount) ? std::clamp(amount, -1.0f, most) : 0;
    return resource;
}

} // namespace

void GLocationNode::saveState(CXmlTextWriter& writer) {
    const CStringW name = savedNameText(getName());
    writer.openElement(u"Location", false, u"Name", name.c_str());
    writer.writeNewLine();
    writeSavedInt(writer, u"Color", getColor());
    writeSavedInt(writer, u"LocationState", m_state);
    writeSavedInt(writer, u"LocationStateTime", m_stateTime);
    // No Clients element is written when there are none, and a reference that no longer holds a
    // client is left out of the list.
    if (hasClients()) {
        CArray<CNameId> names;
        for (const GObjectRef<GCharacterNode>& client : m_clients) {
            if (client)
                names.append(client->getName());
        }
        writeSavedText(writer, u"Clients", joinNameIds(names));
    }
    writeCharacter(writer, u"Hero", getHero());
    writeCharacter(writer, u"Staff", getStaff());
    writeCharacter(writer, u"Recharger", getRecharger());
    writeSavedName(writer, u"ActionAnimationRes", m_actionResource);
    writeSavedInt(writer, u"ActionAnimationTime", m_actionTime);
    writeSavedInt(writer, u"StaffRechargeTime", m_staffRechargeTime);
    writeSavedInt(writer, u"SelfRechargeTime", m_selfRechargeTime);
    if (m_config)
        writeSavedName(writer, u"LocationType", m_config->name);
    writeResources(writer, m_resources);
    writeSavedInt(writer, u"ColorMatchCounts", m_colorMatchCount);
    writer.closeElement(u"Location");
    writer.writeNewLine();
}

void GLocationNode::loadState(CXmlTextReader& reader) {
    // Holds a reference to this location for the whole load.
    const CRefPointer<GLocationNode> self = CRefPointer<GLocationNode>::share(this);
    // Without a saved LocationStateTime, the time the location already had is kept.
    int32_t stateTime = m_stateTime;
    readElementsUntilEnd(reader, u"Location", [&] {
        if (reader.nameIs(u"LocationStateTime"))
            stateTime = readSavedCount(reader);
        else
            loadStateElement(reader);
    });
    // setState runs with the restored state before the saved time is put back, so whatever time
    // setState leaves is overwritten.
    setState(m_state);
    m_stateTime = stateTime;
    updateCapacityDisplay();
    updateRechargeProgress();
    GGameLevelScene* level = getLevel();
    if (level == nullptr)
        return;
    // After all links are restored, the hero and then each remaining staff member of the level is
    // asked to take up its tasks at this location.
    if (GStaffNode* hero = level->getHero())
        hero->claimTasksAt(*this);
    for (const GObjectRef<GStaffNode>& member : level->getStaff()) {
        if (member)
            member->claimTasksAt(*this);
    }
}

void GLocationNode::loadStateElement(CXmlTextReader& reader) {
    GGameLevelScene* level = getLevel();
    if (reader.nameIs(u"Color")) {
        const int32_t color = readIntValue(reader);
        // A colour outside the level's colour count is refused, and the location keeps its own.
        if (isSavedIndexIn(color, GGameLevelScene::kColorCount, u"location colour"))
            setColor(color);
    } else if (reader.nameIs(u"LocationState")) {
        const int32_t state = readIntValue(reader);
        if (isSavedIndexIn(state, kStateCount, u"location state"))
            m_state = State(state);
    } else if (reader.nameIs(u"Clients")) {
        // A name the level cannot find yields null, which linkRestoredClient ignores.
        for (const CNameId name : readSavedNameList(reader, kValueAttribute))
            linkRestoredClient(level != nullptr ? level->findClient(name) : nullptr);
    } else if (reader.nameIs(u"Hero") || reader.nameIs(u"Staff") || reader.nameIs(u"Recharger")) {
        // The element's own name, Hero, Staff or Recharger, is the role passed on; an unknown
        // staff name links nothing.
        GStaffNode* member = level != nullptr ? level->findStaff(readNameValue(reader)) : nullptr;
        if (member != nullptr)
            linkRestoredStaff(*member, reader.nodeName());
    } else if (reader.nameIs(u"ActionAnimationRes")) {
        m_actionResource = readNameValue(reader);
    } else if (reader.nameIs(u"ActionAnimationTime")) {
        m_actionTime = readSavedCount(reader);
    } else if (reader.nameIs(u"StaffRechargeTime")) {
        m_staffRechargeTime = readSavedCount(reader);
    } else if (reader.nameIs(u"SelfRechargeTime")) {
        m_selfRechargeTime = readSavedCount(reader);
    } else if (reader.nameIs(u"ProvidedResources")) {
        // A ProvidedResources element replaces the whole resource list, and children other than R
        // are skipped.
        m_resources = CArray<LocationResource>();
        readElementsUntilEnd(reader, u"ProvidedResources", [&] {
            if (reader.nameIs(u"R"))
                m_resources.append(readResource(reader));
        });
    } else if (reader.nameIs(u"ColorMatchCounts")) {
        // The colour counts the streak up again, which shows it; a location that never had a
        // client has none to show.
        const int32_t count = readSavedInt(reader, kValueAttribute, 0, kMaxSavedCount);
        // A saved count of 3 becomes 2 here and is brought back to 3 by setColor; a saved 0 would
        // give -1, so it is set to 0 instead and setColor is not called.
        m_colorMatchCount = count - 1;
        if (count > 0)
            setColor(getColor());
        else
            m_colorMatchCount = 0;
    }
}

// A client stands at one location: one that another location holds already stays there.
void GLocationNode::linkRestoredClient(GClientNode* client) {
    if (client != nullptr && client->getLocation() == nullptr)
        client->linkRestoredLocation(*this);
}

void GLocationNode::linkRestoredStaff(GStaffNode& member, const CStringW& role) {
    member.setLocation(this);
    CVector2d mount = getStaffMountPoint();
    // Any role other than Hero or Staff fills the recharger slot, and only the hero uses the hero
    // mount point.
    if (role == u"Hero") {
        m_hero = &member;
        mount = getHeroMountPoint();
    } else if (role == u"Staff") {
        m_staff = &member;
    } else {
        m_recharger = &member;
    }
    // One saved on its way walks here again from where the level put it.
    if (member.getStaffState() == GStaffNode::kStateWalking)
        return;
    const CVector3d& at = getPosition();
    // A location at (100, 50) with a mount point of (10, -5) places the member at (110, 45).
    member.placeAt({at.x + mount.x, at.y + mount.y});
}
