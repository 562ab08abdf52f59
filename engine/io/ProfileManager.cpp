/*
 * Keeps the manager's four fixed parameter sets and a list of named profiles, and moves them
 * between XML documents and two profile.dat files. A load reads the file into a memory copy
 * through openScrambledFile and walks it with an XML reader. A file that ends before its closing
 * Profiles tag is renamed aside by keepDamagedFile, and what was read is written back. A save
 * builds the whole document in a memory file and hands it, through writeScrambledFile, to
 * CFileReplacer with xorCopy as the copy step. Every save failure passes through failSave, which
 * logs it and keeps its cause in m_saveFailure.
 */
#include "engine/io/ProfileManager.h"

#include <cstring>
#include <utility>

#include "engine/core/Logger.h"
#include "engine/core/Utf.h"
#include "engine/io/VirtualFile.h"
#include "engine/io/XmlTextReader.h"
#include "engine/io/XmlTextWriter.h"

namespace {

// Block size of the memory files that hold a whole profile document while it is read or built.
constexpr uint32_t kMemoryBlockSize = 65536;
// Bytes moved per read in xorCopy; the buffer lives on the stack.
constexpr int32_t kCopyChunk = 4096;
// Past this many the last name is used again.
constexpr uint32_t kMaxKeptDamagedFiles = 99;

} // namespace

CProfileManager::CProfileManager(CRefPointer<IVirtualFileSystem> fileSystem)
    : m_fileSystem(std::move(fileSystem)), m_systemDefaults(new CProfileParameters(this)),
      m_playerDefaults(new CProfileParameters(this)), m_globalProfile(new CProfileParameters(this)),
      m_commonProfile(new CProfileParameters(this)) {}

// Sets may outlive the manager in their holders' hands; they must not call back into it.
CProfileManager::~CProfileManager() {
    // Each of these sets was made with this manager as its owner, so the defaults are detached
    // too.
    for (CProfileParameters* set : {m_systemDefaults.get(), m_playerDefaults.get(),
                                    m_globalProfile.get(), m_commonProfile.get()})
        set->detachFromManager();
    for (const CRefPointer<CProfileParameters>& profile : m_profiles)
        profile->detachFromManager();
}

CProfileParameters* CProfileManager::getProfile(int32_t index) const {
    // Both bounds are checked on the signed index before the unsigned cast, so -1 or
    // getProfileCount() gives null rather than a wrapped index.
    return index >= 0 && index < getProfileCount() ? m_profiles[uint32_t(index)].get() : nullptr;
}

CProfileParameters* CProfileManager::findProfile(const CStringW& name) const {
    for (const CRefPointer<CProfileParameters>& profile : m_profiles) {
        // An exact comparison; addProfile relies on this search to refuse duplicate names.
        if (profile->getName() == name)
            return profile.get();
    }
    return nullptr;
}

bool CProfileManager::setActiveProfile(int32_t index) {
    CProfileParameters* profile = getProfile(index);
    if (!profile)
        return false;
    m_activeProfile = profile;
    return true;
}

bool CProfileManager::addProfile(const CStringW& name) {
    if (findProfile(name))
        return false;
    CRefPointer<CProfileParameters> profile(new CProfileParameters(this));
    profile->setName(name);
    profile->addMissingFrom(*m_playerDefaults);
    m_profiles.append(std::move(profile));
    return true;
}

void CProfileManager::removeProfile(int32_t index) {
    if (!getProfile(index))
        return;
    // Cleared whichever index goes, since it may point at the set being erased.
    m_activeProfile = nullptr;
    // Detached before the erase, since a holder may keep the set alive after the list drops it.
    m_profiles[uint32_t(index)]->detachFromManager();
    m_profiles.eraseAt(uint32_t(index));
}

bool CProfileManager::load() {
    // The system defaults are merged only after the user file has been read, so they fill only
    // what the file lacked.
    loadUserProfiles();
    loadCommonProfile();
    m_commonProfile->addMissingFrom(*m_systemDefaults);
    // Always true: a missing or damaged file does not fail the load.
    return true;
}

bool CProfileManager::loadUserProfiles() {
    const CStringW path = profilePath(m_fileSystem->getUserDataFolder());
    // A null reader means the file is missing or did not open: false with no damage handling, so a
    // first start makes no .damaged file.
    const CRefPointer<CXmlTextReader> reader = openProfileReader(path);
    if (!reader)
        return false;
    uint32_t leftOut = 0;
    bool whole = false;
    // The loop stops right after the closing Profiles tag, so nothing past it is read.
    while (!whole && reader->readNext()) {
        whole =
            reader->nodeKind() == CXmlTextReader::kEndElement && reader->nodeName() == u"Profiles";
        if (reader->nodeKind() == CXmlTextReader::kElement)
            readUserElement(*reader, leftOut);
    }
    if (leftOut > 0) {
        CStringW line(u"Profiles past the first ");
        line.append(kMaxProfilesRead).append(u" are left out: ").append(leftOut);
        CLogger::instance()->log(line, CLogger::LevelWarning);
    }
    // The file is rewritten from what was read only when the damaged copy was moved aside; if the
    // rename failed, the damaged file stays in place.
    if (!whole && keepDamagedFile(path))
        writeProfileFile(path, true);
    return whole;
}

// A profile whose name is empty or taken, or that comes past the limit, is skipped; its values
// are then read over as unknown nodes.
void CProfileManager::readUserElement(CXmlTextReader& reader, uint32_t& leftOut) {
    if (reader.nodeName() == u"CommonProfile") {
        m_commonProfile->readParameters(&reader);
        return;
    }
    if (!(reader.nodeName() == u"Profile"))
        return;
    // The count includes profiles held before this load, so with 1000 already present every
    // Profile element is counted as left out.
    if (getProfileCount() >= kMaxProfilesRead) {
        ++leftOut;
        return;
    }
    const CStringW name = reader.getAttribute(u"Name");
    // Only the exact text true marks a profile; when several are marked, the last one read stays
    // active.
    const bool active = reader.getAttribute(u"Active") == u"true";
    if (name.isEmpty() || !addProfile(name))
        return;
    // addProfile has just appended, so the new profile is the last in the list.
    CProfileParameters* profile = m_profiles[m_profiles.size() - 1].get();
    profile->readParameters(&reader);
    profile->addMissingFrom(*m_playerDefaults);
    if (active)
        m_activeProfile = profile;
}

bool CProfileManager::loadCommonProfile() {
    const CStringW path = profilePath(m_fileSystem->getCommonDataFolder());
    const CRefPointer<CXmlTextReader> reader = openProfileReader(path);
    if (!reader)
        return false;
    // Returns as soon as the closing Profiles tag is seen; reaching the end of the input without
    // it means the file is damaged.
    while (reader->readNext()) {
        const int32_t kind = reader->nodeKind();
        if (kind == CXmlTextReader::kEndElement && reader->nodeName() == u"Profiles")
            return true;
        // Only GlobalProfile elements are read; CommonProfile or Profile elements in this file are
        // passed over.
        if (kind == CXmlTextReader::kElement && reader->nodeName() == u"GlobalProfile")
            m_globalProfile->readParameters(reader.get());
    }
    // Written with userFile false, so only the global set goes back into the common file.
    if (keepDamagedFile(path))
        writeProfileFile(path, false);
    return false;
}

// The next save would overwrite what the player may still want back: the damaged file moves
// to the first free name of "profile.dat.damaged", "profile.dat.damaged.2" and so on.
bool CProfileManager::keepDamagedFile(const CStringW& path) {
    CStringW kept = path + u".damaged";
    // With .damaged and .damaged.2 taken: number 2 finds .damaged taken and tries .damaged.2,
    // number 3 finds that taken and tries .damaged.3, and number 4 finds .damaged.3 free and
    // stops.
    for (uint32_t number = 2;
         number <= kMaxKeptDamagedFiles && m_fileSystem->fileExists(kept, false); ++number) {
        kept = path + u".damaged.";
        kept.append(unsigned(number));
    }
    CStringW line(u"Profile file ");
    line.append(path);
    // The rename's result decides both the wording of the warning and whether the caller rewrites
    // the file.
    const bool keptAside = m_fileSystem->renameFile(path, kept);
    if (keptAside)
        line.append(u" is damaged: kept as ")
            .append(kept)
            .append(u"; what could be read is written anew");
    else
        line.append(u" is damaged and cannot be kept as ")
            .append(kept)
            .append(u"; the next save replaces it");
    CLogger::instance()->log(line, CLogger::LevelWarning);
    return keptAside;
}

bool CProfileManager::saveUserProfiles() {
    return writeProfileFile(profilePath(m_fileSystem->getUserDataFolder()), true);
}

bool CProfileManager::saveCommonProfile() {
    return writeProfileFile(profilePath(m_fileSystem->getCommonDataFolder()), false);
}

bool CProfileManager::checkSaving() {
    const CStringW path = profilePath(m_fileSystem->getUserDataFolder());
    // An empty path means the user data folder is unknown or could not be made.
    if (path.isEmpty())
        return failForMissingFolder();
    // The same .tmp name that writeScrambledFile writes through is tried, so the check meets what
    // a save would meet.
    const CFileReplacer::Failure failure =
        CFileReplacer::tryCreating(*m_fileSystem, path + u".tmp");
    return !failure.happened() || failSave(path, failure);
}

bool CProfileManager::onParametersChanged(CProfileParameters* set) {
    if (!set)
        return false;
    // The global set lives in the common file; the common set and every profile live in the user
    // file, so one change rewrites all of that user's profiles.
    if (set == m_globalProfile.get())
        return saveCommonProfile();
    if (set == m_commonProfile.get())
        return saveUserProfiles();
    for (const CRefPointer<CProfileParameters>& profile : m_profiles) {
        if (profile.get() == set)
            return saveUserProfiles();
    }
    // Default sets, and sets no longer in the list, end here.
    return false;
}

CStringW CProfileManager::profilePath(const CStringW& folder) {
    return folder.isEmpty() ? CStringW() : folder + u"/profile.dat";
}

// A damaged file is reported with the name it is kept under.
CRefPointer<CXmlTextReader> CProfileManager::openProfileReader(const CStringW& path) {
    const CRefPointer<IInputFile> file = openScrambledFile(path);
    // The reader works on the memory copy, never on the disk file.
    CRefPointer<CXmlTextReader> reader = file ? m_fileSystem->openXmlReader(file.get()) : nullptr;
    if (reader)
        reader->setDamageReported(false);
    return reader;
}

// The whole document is made in memory first, so that the file on disk is replaced at once.
bool CProfileManager::writeProfileFile(const CStringW& path, bool userFile) {
    if (path.isEmpty())
        return failForMissingFolder();
    const CRefPointer<CVirtualFile> memory(new CVirtualFile(u"profile.dat", kMemoryBlockSize));
    {
        const CRefPointer<CXmlTextWriter> writer =
            m_fileSystem->openXmlWriter(CRefPointer<IOutputFile>(memory));
        // Nothing has reached the disk yet, so the old file stays as it was.
        if (!writer)
            return failSave(path, {u"no XML writer", 0});
        writer->writeHeader();
        writer->openElement(u"Profiles", false);
        writer->writeNewLine();
        // The user file holds the common set and the profiles; the common file holds only the
        // global set.
        if (userFile) {
            writeUserSets(*writer);
        } else {
            writer->openElement(u"GlobalProfile", false);
            writer->writeNewLine();
            m_globalProfile->writeParameters(writer.get());
            writer->closeElement(u"GlobalProfile");
            writer->writeNewLine();
        }
        writer->closeElement(u"Profiles");
        writer->writeNewLine();
    }
    // Rewound so that the copy step reads the document from its first byte.
    memory->seekTo(0, false);
    return writeScrambledFile(memory.get(), path);
}

void CProfileManager::writeUserSets(CXmlTextWriter& writer) const {
    writer.openElement(u"CommonProfile", false);
    writer.writeNewLine();
    m_commonProfile->writeParameters(&writer);
    writer.closeElement(u"CommonProfile");
    writer.writeNewLine();
    for (const CRefPointer<CProfileParameters>& profile : m_profiles) {
        // Only the active profile gets the Active attribute; the others pass a null name and
        // value.
        const bool active = profile.get() == m_activeProfile;
        writer.openElement(u"Profile", false, u"Name", profile->getName().c_str(),
                           active ? u"Active" : nullptr, active ? u"true" : nullptr);
        writer.writeNewLine();
        profile->writeParameters(&writer);
        writer.closeElement(u"Profile");
        writer.writeNewLine();
    }
}

CRefPointer<IInputFile> CProfileManager::openScrambledFile(const CStringW& path) {
    if (path.isEmpty())
        return nullptr;
    const CRefPointer<IInputFile> disk = m_fileSystem->openInputFile(path);
    if (!disk)
        return nullptr;
    CRefPointer<CVirtualFile> memory(new CVirtualFile(u"profile.dat", kMemoryBlockSize));
    // The whole file is copied into memory and rewound, so the disk file is released when this
    // returns.
    xorCopy(*disk, *memory);
    memory->seekTo(0, false);
    return memory;
}

// A crash at any point leaves the old file or the new one whole: the new bytes reach the disk
// under another name before a rename, atomic on the file system, puts them in place.
bool CProfileManager::writeScrambledFile(IInputFile* file, const CStringW& path) {
    if (!file)
        return false;
    const CFileReplacer::Failure failure =
        CFileReplacer::replace(*m_fileSystem, *file, path + u".tmp", path, xorCopy);
    return !failure.happened() || failSave(path, failure);
}

bool CProfileManager::xorCopy(IInputFile& input, IOutputFile& output) {
    uint8_t buffer[kCopyChunk];
    for (;;) {
        // A read of zero or fewer bytes ends the copy with true; a write that takes fewer bytes
        // than were read ends it with false.
        const int32_t count = input.readBytes(buffer, kCopyChunk);
        if (count <= 0)
            return true;
        if (output.writeBytes(buffer, count) != count)
            return false;
    }
}

// Read right after the folder was asked for and came back empty: the file is named in the
// folder that could not be made, when there is one.
bool CProfileManager::failForMissingFolder() {
    // An empty unmade folder gives plain profile.dat as the name; a nonzero error gives the
    // cannot-be-made message, and failSave then stores that error's system text.
    const CStringW folder = m_fileSystem->getUnmadeDataFolder();
    const int error = m_fileSystem->getDataFolderError();
    return failSave(
        folder.isEmpty() ? CStringW(u"profile.dat") : profilePath(folder),
        {error != 0 ? u"the data folder cannot be made" : u"the data folder is unknown", error});
}

bool CProfileManager::failSave(const CStringW& path, const CFileReplacer::Failure& failure) {
    // A system error wins over the step name: {no XML writer, 0} stores no XML writer, while a
    // nonzero error stores strerror's text.
    m_saveFailure =
        failure.error != 0 ? utf8ToUtf16(std::strerror(failure.error)) : CStringW(failure.step);
    CStringW line(u"Could not save profiles to ");
    line.append(path).append(u": ").append(failure.describe());
    CLogger::instance()->log(line, CLogger::LevelError);
    return false;
}
