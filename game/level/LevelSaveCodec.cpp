/*
 * Writes a level's state as an XML save file and restores it from one. Saving builds the XML in an
 * in-memory file through save, which writes the day counters, money, tracked arrivals, staff,
 * clients, queue slots and locations, then hands the bytes to writeLevelFile. Loading first scans
 * the file for a closing SaveData element, rewinds, and passes each top-level element to
 * loadElement, collecting day counters in a copy that is applied once at the end. Staff and
 * locations must already exist in the level, since their states are matched by name, while clients
 * are cloned anew from templates.
 */
#include "game/level/LevelSaveCodec.h"

#include "engine/core/Logger.h"
#include "engine/core/MathHelpers.h"
#include "engine/core/StringFunctions.h"
#include "engine/io/IVirtualFileSystem.h"
#include "engine/io/VirtualFile.h"
#include "engine/io/XmlTextReader.h"
#include "engine/io/XmlTextWriter.h"
#include "engine/scene/NodeEvents.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/config/ConfigValues.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/HeroNode.h"
#include "game/level/LevelFiles.h"
#include "game/level/LocationNode.h"
#include "game/level/SavedLevelValues.h"
#include "game/level/StaffNode.h"

namespace {

constexpr uint32_t kMemoryBlockSize = 16384;

void openList(CXmlTextWriter& writer, const char16_t* element) {
    // Lists open on a line of their own, so each child element starts a new line.
    writer.openElement(element, false);
    writer.writeNewLine();
}

void closeList(CXmlTextWriter& writer, const char16_t* element) {
    writer.closeElement(element);
    writer.writeNewLine();
}

} // namespace

// The XML writer reports no failure, so the file is made in memory and then written whole.
bool GLevelSaveCodec::writeSaveFile(const CStringW& folder) {
    IVirtualFileSystem* files = levelFileSystem(m_level);
    // Without a file system nothing is built; the logged path still names save.dat in the folder.
    if (files == nullptr)
        return failLevelSave(u"level", folder + u"/save.dat", u"the level has no file system");
    const CRefPointer<CVirtualFile> memory(new CVirtualFile(u"save.dat", kMemoryBlockSize));
    // save writes through a writer on a shared reference to the memory file, which stays held here
    // for the copy below.
    save(*files->openXmlWriter(CRefPointer<IOutputFile>::share(memory.get())));
    // writeLevelFile checks the folder and logs its own failures, so its answer is returned as it
    // is.
    return writeLevelFile(files, folder, u"save.dat", u"level", *memory);
}

// A file cut short (a save cut off on an older version, a copy that did not finish) would
// restore part of a level: it is refused whole.
bool GLevelSaveCodec::readSaveFile(const CStringW& folder) {
    IVirtualFileSystem* files = levelFileSystem(m_level);
    const CStringW path = folder + u"/save.dat";
    const CRefPointer<IInputFile> file =
        files != nullptr && !folder.isEmpty() ? files->openInputFile(path) : nullptr;
    // A missing file, file system or folder answers false without a log, unlike a cut file.
    if (!file)
        return false;
    if (!isWholeSaveFile(*file)) {
        CLogger::instance()->log(
            CStringW(u"The saved level ").append(path).append(u" is cut short: not restored"),
            CLogger::LevelWarning);
        return false;
    }
    // The wholeness check read towards the end, so the file is rewound before the real parse.
    file->seekTo(0, false);
    load(*CRefPointer<CXmlTextReader>(new CXmlTextReader(file.get())));
    return true;
}

// Reads with damage reports off and answers true at the first closing SaveData element; a file
// that ends before it answers false.
bool GLevelSaveCodec::isWholeSaveFile(IInputFile& file) {
    const CRefPointer<CXmlTextReader> reader(new CXmlTextReader(&file));
    reader->setDamageReported(false);
    while (reader->readNext()) {
        if (isEndElement(*reader, u"SaveData"))
            return true;
    }
    return false;
}

// The written order need not match any reading order, since loadElement dispatches on each
// element's name; e.g. ChainType, written after TrackedClients, is read wherever it stands.
void GLevelSaveCodec::save(CXmlTextWriter& writer) {
    writer.writeHeader();
    openList(writer, u"SaveData");
    const GGameLevelScene::Day& day = m_level.getDay();
    // Stored as 1 or 0; loading treats only 1 as closed.
    writeSavedInt(writer, u"WasClosed", day.closed ? 1 : 0);
    writeSavedInt(writer, u"ServedClients", day.servedClients);
    writeSavedInt(writer, u"LostClients", day.lostClients);
    // Money goes as one text value of joined integers and comes back as an integer list from the
    // value attribute.
    writeSavedText(writer, u"Money",
                   CStringW(joinIntList(m_level.getMoneyLedger().getSavedAmounts()).c_str()));
    writeSavedFloat(writer, u"Hearts", day.heartsTotal);
    writeSavedInt(writer, u"ElapsedTime", day.elapsedMs);
    saveTrackedClients(writer);
    writeSavedName(writer, u"ChainType", m_level.getMoneyLedger().getChainType());
    writeSavedInt(writer, u"ChainSize", m_level.getMoneyLedger().getChainSize());
    openList(writer, u"Staff");
    // A level without a hero writes none.
    if (GHeroNode* hero = m_level.getHero())
        hero->saveState(writer);
    // Empty references in the staff list are skipped rather than written as blanks.
    for (const GObjectRef<GStaffNode>& member : m_level.getStaff()) {
        if (member)
            member->saveState(writer);
    }
    closeList(writer, u"Staff");
    openList(writer, u"Clients");
    const BaseNode* characters = m_level.getCharacters();
    // Characters that are not clients are passed over here.
    for (uint32_t i = 0; characters != nullptr && i < characters->getChildCount(); ++i) {
        if (GClientNode* client = asGClientNode(characters->getChild(i)))
            client->getSavedState().write(writer);
    }
    closeList(writer, u"Clients");
    openList(writer, u"ClientAppearLocations");
    for (const CRefPointer<GLocationNode>& slot : m_level.getQueueSlots())
        slot->saveState(writer);
    closeList(writer, u"ClientAppearLocations");
    openList(writer, u"Locations");
    for (const CRefPointer<GLocationNode>& location : m_level.getLocations())
        location->saveState(writer);
    closeList(writer, u"Locations");
    closeList(writer, u"SaveData");
}

void GLevelSaveCodec::saveTrackedClients(CXmlTextWriter& writer) const {
    openList(writer, u"TrackedClients");
    // Each arrival record becomes one C element; a client that is gone is written as None, so the
    // list keeps one name per entered client.
    for (const GArrivalQueue::SpawnRecord& record : m_level.getArrivalQueue().getRecords()) {
        CArray<CNameId> names;
        for (const GObjectRef<GClientNode>& client : record.enteredClients)
            names.append(client ? client->getName() : nameOf("None"));
        // The flag and the countdown become attribute text, e.g. a record not yet spawned with
        // countdown 1500 is written with WasInGame 0 and TimeBeforeInGame 1500.
        const CStringW spawned(record.spawned ? 1 : 0);
        const CStringW countdown(record.countdown);
        writer.openElement(u"C", true, u"WasInGame", spawned.c_str(), u"TimeBeforeInGame",
                           countdown.c_str(), u"Clients", joinNameIds(names).c_str());
        writer.writeNewLine();
    }
    closeList(writer, u"TrackedClients");
}

void GLevelSaveCodec::load(CXmlTextReader& reader) {
    // A strong reference keeps the level alive while clients are cloned and linked into it.
    const CRefPointer<GGameLevelScene> self = CRefPointer<GGameLevelScene>::share(&m_level);
    // The day starts from the current values, so a counter that the file lacks keeps its value.
    GGameLevelScene::Day day = m_level.getDay();
    // Nested lists are consumed by their own readers, so the loop sees the next top-level element
    // each time.
    while (reader.readNext() && !isEndElement(reader, u"SaveData")) {
        if (reader.nodeKind() == CXmlTextReader::kElement)
            loadElement(reader, day);
    }
    // The day is applied once all elements are read, and only then do the staff and the hero
    // resume, after their states and the locations are loaded.
    m_level.restoreDay(day);
    for (const GObjectRef<GStaffNode>& member : m_level.getStaff()) {
        if (member)
            member->resumeAfterRestore();
    }
    if (GHeroNode* hero = m_level.getHero())
        hero->resumeAfterRestore();
}

// Unknown element names are ignored; Hearts is limited to between 0 and kMaxSavedCount, with the
// current total passed as the default.
void GLevelSaveCodec::loadElement(CXmlTextReader& reader, GGameLevelScene::Day& day) {
    if (reader.nameIs(u"WasClosed")) {
        day.closed = readIntValue(reader) == 1;
    } else if (reader.nameIs(u"ServedClients")) {
        day.servedClients = readSavedCount(reader);
    } else if (reader.nameIs(u"LostClients")) {
        day.lostClients = readSavedCount(reader);
    } else if (reader.nameIs(u"ElapsedTime")) {
        day.elapsedMs = readSavedCount(reader);
    } else if (reader.nameIs(u"ChainSize")) {
        m_level.getMoneyLedger().restoreChainSize(readSavedCount(reader));
    } else if (reader.nameIs(u"Money")) {
        m_level.getMoneyLedger().restoreAmounts(readIntListAttribute(reader, kValueAttribute));
    } else if (reader.nameIs(u"Hearts")) {
        day.heartsTotal = readSavedFloat(reader, 0, float(kMaxSavedCount), day.heartsTotal);
    } else if (reader.nameIs(u"TrackedClients")) {
        loadTrackedClients(reader);
    } else if (reader.nameIs(u"ChainType")) {
        m_level.getMoneyLedger().restoreChainType(readNameValue(reader));
    } else if (reader.nameIs(u"Clients")) {
        loadClients(reader);
    } else if (reader.nameIs(u"Staff")) {
        loadStaffStates(reader);
    } else if (reader.nameIs(u"ClientAppearLocations")) {
        loadAppearLocationStates(reader);
    } else if (reader.nameIs(u"Locations")) {
        loadLocationStates(reader);
    }
}

void GLevelSaveCodec::loadTrackedClients(CXmlTextReader& reader) {
    uint32_t index = 0;
    // Records are restored by position: the n-th C element goes to the n-th arrival record. Other
    // elements do not advance the index, and elements beyond the queue are dropped; e.g. three C
    // elements for a queue of two restore only the first two.
    readElementsUntilEnd(reader, u"TrackedClients", [&] {
        GArrivalQueue& queue = m_level.getArrivalQueue();
        if (!reader.nameIs(u"C") || index >= queue.getRecords().size())
            return;
        const bool spawned = readFlagAttribute(reader, u"WasInGame");
        // The countdown is limited to plus or minus kMaxSavedCount.
        const int32_t countdown =
            readSavedInt(reader, u"TimeBeforeInGame", -kMaxSavedCount, kMaxSavedCount);
        queue.restoreRecord(index++, spawned, countdown, readSavedNameList(reader, u"Clients"));
    });
}

void GLevelSaveCodec::loadClients(CXmlTextReader& reader) {
    readElementsUntilEnd(reader, u"Clients", [&] {
        if (reader.nameIs(u"Client"))
            loadClient(reader);
    });
}

// A client of a type that cannot be made is skipped.
void GLevelSaveCodec::loadClient(CXmlTextReader& reader) {
    GClientSavedState saved;
    // The saved state is read before anything is made, so its element is consumed even when the
    // client is then skipped.
    saved.read(reader);
    GClientConfig* config = m_level.getObjectConfigurations()
                                ? m_level.getObjectConfigurations()->getClientConfig(saved.type)
                                : nullptr;
    SceneManager* manager = m_level.getSceneManager();
    TemplateCollectionNode* templates =
        manager != nullptr ? manager->getTemplateCollection() : nullptr;
    const BaseNode* model = config != nullptr && templates != nullptr
                                ? templates->getTemplate(config->templateName)
                                : nullptr;
    BaseNode* characters = m_level.getCharacters();
    if (model == nullptr || !model->isKindOf(GClientNode::kTypeId) || characters == nullptr)
        return;
    // Cloned without a scene manager, the client receives the templates by an event and by
    // OnPostSceneNodeInit instead, before its level, data and saved state are set.
    const CRefPointer<BaseNode> clone = model->clone(characters, nullptr);
    GClientNode* client = asGClientNode(clone.get());
    client->sendToChildren(CEventReceiver::RouteSelfThenChildren,
                           *CRefPointer<CEvent>(new CEventNodeTemplatesChanged(templates)));
    client->OnPostSceneNodeInit(templates);
    client->setLevel(&m_level);
    client->setClientData(config, nullptr, nullptr);
    client->restoreSavedState(saved);
    // With the state restored, the arrival queue can link the new node back into its records.
    m_level.getArrivalQueue().relinkClient(*client);
}

void GLevelSaveCodec::loadStaffStates(CXmlTextReader& reader) {
    readElementsUntilEnd(reader, u"Staff", [&] {
        // Other elements inside the list are read past.
        if (!reader.nameIs(u"Staff")) {
            skipSavedElement(reader);
            return;
        }
        GHeroNode* hero = m_level.getHero();
        const CNameId name = readNameAttribute(reader, u"Name");
        // A member is matched by its Name attribute, the hero first and then m_staff in order; a
        // saved member the level does not have is read past.
        GStaffNode* member = hero != nullptr && hero->getName() == name ? hero : nullptr;
        for (uint32_t i = 0; member == nullptr && i < m_level.getStaff().size(); ++i) {
            if (m_level.getStaff()[i] && m_level.getStaff()[i]->getName() == name)
                member = m_level.getStaff()[i].get();
        }
        if (member != nullptr)
            member->loadState(reader);
        else
            skipSavedElement(reader);
    });
}

void GLevelSaveCodec::loadAppearLocationStates(CXmlTextReader& reader) {
    readElementsUntilEnd(reader, u"ClientAppearLocations", [&] {
        // A name the level's queue slots do not have leaves the slot null, so its element is
        // skipped.
        const CNameId name = readNameAttribute(reader, u"Name");
        GLocationNode* slot = nullptr;
        for (uint32_t i = 0; slot == nullptr && i < m_level.getQueueSlots().size(); ++i) {
            if (m_level.getQueueSlots()[i]->getName() == name)
                slot = m_level.getQueueSlots()[i].get();
        }
        loadLocationState(reader, slot);
    });
}

void GLevelSaveCodec::loadLocationStates(CXmlTextReader& reader) {
    readElementsUntilEnd(reader, u"Locations", [&] {
        // Locations are matched by name the same way, over the level's locations.
        const CNameId name = readNameAttribute(reader, u"Name");
        GLocationNode* found = nullptr;
        for (uint32_t i = 0; found == nullptr && i < m_level.getLocations().size(); ++i) {
            if (m_level.getLocations()[i]->getName() == name)
                found = m_level.getLocations()[i].get();
        }
        loadLocationState(reader, found);
    });
}

// Elements that name no location, and whatever else stands among them, are read past.
void GLevelSaveCodec::loadLocationState(CXmlTextReader& reader, GLocationNode* location) {
    if (location != nullptr && reader.nameIs(u"Location"))
        location->loadState(reader);
    else
        skipSavedElement(reader);
}
