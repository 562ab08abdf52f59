/*
 * Resolves names against the disk and against mounted archive readers, and turns archives into
 * readers through an ordered list of factories. openInputFile tries the disk first and then each
 * archive in mount order, while fileExists asks the archives first. addArchive first offers the
 * path by name to each factory. If none builds a reader, it opens the path as a file and lets each
 * factory inspect its content, rewinding the file before every probe and every read. Readers and
 * factories sit in two arrays of reference-counted pointers, and readers are found again by
 * raw-pointer identity. Data folders are made as base/publisher/title, and the latest failure's
 * errno and folder are kept until the next request clears them.
 */
#include "engine/io/VirtualFileSystem.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

#include "engine/core/Logger.h"
#include "engine/core/PosixFolders.h"
#include "engine/io/DiskInputFile.h"
#include "engine/io/DiskOutputFile.h"
#include "engine/io/FolderReaderFactory.h"
#include "engine/io/MemoryBlockFile.h"
#include "engine/io/Path.h"
#include "engine/io/QcaReaderFactory.h"
#include "engine/io/XdgFolders.h"
#include "engine/io/ZipReaderFactory.h"

namespace {

// "%06d": six digits with leading zeros.
CStringW sixDigits(uint32_t value) {
    // Seven slots leave room for the terminating zero after six digits. Filling from the right
    // pads with zeros and drops any digit above the sixth, so 4021 gives 004021.
    char16_t digits[7] = {};
    for (int i = 5; i >= 0; --i) {
        digits[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
    return CStringW(digits);
}

void logCouldNotCreate(const CStringW& name) {
    CLogger::instance()->log(u"Could not create archive for: " + name, CLogger::LevelError);
}

} // namespace

// The order counts, because createFromContent and addArchive take the first factory that succeeds:
// Qca is tried before zip, and the folder factory is tried after both. Factories registered later
// come after these three.
CVirtualFileSystem::CVirtualFileSystem() : m_random(new CRandom) {
    m_factories.append(CRefPointer<IVirtualFilesReaderFactory>(new CQcaReaderFactory(this)));
    m_factories.append(CRefPointer<IVirtualFilesReaderFactory>(new CZipReaderFactory(this)));
    m_factories.append(CRefPointer<IVirtualFilesReaderFactory>(new CFolderReaderFactory(this)));
}

// The mounted readers are dropped before the factories that built them.
CVirtualFileSystem::~CVirtualFileSystem() {
    m_archives.clear();
    m_factories.clear();
}

// With checkArchives, any mounted reader that indexes the name answers true before the disk is
// consulted. An empty name never counts as present on disk.
bool CVirtualFileSystem::fileExists(const CStringW& name, bool checkArchives) {
    if (checkArchives) {
        for (const CRefPointer<IVirtualFilesReader>& archive : m_archives) {
            if (archive->indexOfName(name) != -1) {
                return true;
            }
        }
    }
    struct stat info;
    return !name.isEmpty() && stat(toDiskPath(name).c_str(), &info) == 0;
}

bool CVirtualFileSystem::removeFile(const CStringW& name) {
    return std::remove(toDiskPath(name).c_str()) == 0;
}

bool CVirtualFileSystem::renameFile(const CStringW& from, const CStringW& to) {
    return std::rename(toDiskPath(from).c_str(), toDiskPath(to).c_str()) == 0;
}

CStringW CVirtualFileSystem::makeUniqueFileName(const CStringW& directory, const CStringW& prefix) {
    for (;;) {
        // The modulus 999999 limits draws to 0 through 999998, so six nines never appear. The loop
        // has no bound and only returns once a name is free on disk, because archives are not
        // checked here.
        const CStringW candidate = prefix + sixDigits(m_random->next() % 999999);
        if (!fileExists(directory + u"/" + candidate, false)) {
            return candidate;
        }
    }
}

// A file on disk shadows the same name in every archive. Otherwise the first archive, in mount
// order, that opens the entry wins.
CRefPointer<IInputFile> CVirtualFileSystem::openInputFile(const CStringW& name) {
    CRefPointer<IInputFile> file = createDiskInputFile(name);
    for (uint32_t i = 0; !file && i < m_archives.size(); ++i) {
        file = m_archives[i]->openEntry(name);
    }
    return file;
}

CRefPointer<IInputFile> CVirtualFileSystem::createMemoryInputFile(uint8_t* data, int32_t size,
                                                                  const CStringW& name,
                                                                  bool deleteWhenDropped) {
    // A null buffer yields no file instead of a wrapper around nothing. The size and the
    // deleteWhenDropped flag are passed to CMemoryBlockFile as given.
    if (!data) {
        return nullptr;
    }
    return CRefPointer<IInputFile>(new CMemoryBlockFile(data, size, name, deleteWhenDropped));
}

CRefPointer<IOutputFile> CVirtualFileSystem::createMemoryOutputFile(uint8_t* data, int32_t size,
                                                                    const CStringW& name,
                                                                    bool deleteWhenDropped) {
    // Same rule as the input variant: the one block-file class serves both interfaces.
    if (!data) {
        return nullptr;
    }
    return CRefPointer<IOutputFile>(new CMemoryBlockFile(data, size, name, deleteWhenDropped));
}

CRefPointer<IOutputFile> CVirtualFileSystem::openOutputFile(const CStringW& name, bool append) {
    return createDiskOutputFile(name, append);
}

CRefPointer<IVirtualFilesReader> CVirtualFileSystem::createFromContent(IInputFile* file,
                                                                       const char* password) {
    for (const CRefPointer<IVirtualFilesReaderFactory>& factory : m_factories) {
        // The file is rewound before each probe and again before reading, because acceptsContent
        // may move its position. A factory that accepts the content but builds no reader lets the
        // next factory try.
        file->seekTo(0, false);
        if (!factory->acceptsContent(file)) {
            continue;
        }
        file->seekTo(0, false);
        CRefPointer<IVirtualFilesReader> reader = factory->createFromFile(file, password);
        if (reader) {
            return reader;
        }
    }
    return nullptr;
}

IVirtualFilesReader* CVirtualFileSystem::mount(CRefPointer<IVirtualFilesReader> reader) {
    // The raw pointer is taken before the move, since the reference no longer holds it afterwards.
    // This pointer is the handle that removeArchive compares against.
    IVirtualFilesReader* mounted = reader.get();
    m_archives.append(std::move(reader));
    return mounted;
}

IVirtualFilesReader* CVirtualFileSystem::addArchiveFromFile(IInputFile* file,
                                                            const char* password) {
    if (!file) {
        return nullptr;
    }
    CRefPointer<IVirtualFilesReader> reader = createFromContent(file, password);
    if (!reader) {
        logCouldNotCreate(file->getName());
        return nullptr;
    }
    return mount(std::move(reader));
}

IVirtualFilesReader* CVirtualFileSystem::addArchive(const CStringW& path, const char* password) {
    // Factories that accept the path by name build from it directly. If none succeeds, the path
    // goes through openInputFile, which may find it inside an archive already mounted, and its
    // content is probed. An error is logged only when both routes fail.
    for (const CRefPointer<IVirtualFilesReaderFactory>& factory : m_factories) {
        if (!factory->acceptsName(path)) {
            continue;
        }
        CRefPointer<IVirtualFilesReader> reader = factory->createFromPath(path, password);
        if (reader) {
            return mount(std::move(reader));
        }
    }
    if (CRefPointer<IInputFile> file = openInputFile(path)) {
        if (CRefPointer<IVirtualFilesReader> reader = createFromContent(file.get(), password)) {
            return mount(std::move(reader));
        }
    }
    logCouldNotCreate(path);
    return nullptr;
}

void CVirtualFileSystem::removeArchive(IVirtualFilesReader* reader) {
    // Matching is by identity, and only the first match is removed. A pointer that was never
    // mounted leaves the list unchanged.
    for (uint32_t i = 0; i < m_archives.size(); ++i) {
        if (m_archives[i].get() == reader) {
            m_archives.eraseAt(i);
            return;
        }
    }
}

IVirtualFilesReader* CVirtualFileSystem::getArchive(uint32_t index) const {
    return index < m_archives.size() ? m_archives[index].get() : nullptr;
}

void CVirtualFileSystem::registerArchiveFactory(CRefPointer<IVirtualFilesReaderFactory> factory) {
    // Null factories are skipped. A new factory goes after the built-in three, so it is probed
    // last.
    if (factory) {
        m_factories.append(std::move(factory));
    }
}

CRefPointer<CXmlTextReader> CVirtualFileSystem::openXmlReader(IInputFile* file) {
    if (!file) {
        return nullptr;
    }
    return CRefPointer<CXmlTextReader>(new CXmlTextReader(file));
}

// A missing file reaches the pointer overload as null and so yields no reader.
CRefPointer<CXmlTextReader> CVirtualFileSystem::openXmlReader(const CStringW& name) {
    const CRefPointer<IInputFile> file = openInputFile(name);
    return openXmlReader(file.get());
}

CRefPointer<CXmlTextWriter> CVirtualFileSystem::openXmlWriter(CRefPointer<IOutputFile> file) {
    return CRefPointer<CXmlTextWriter>(new CXmlTextWriter(std::move(file)));
}

CRefPointer<CXmlTextWriter> CVirtualFileSystem::openXmlWriter(const CStringW& name) {
    // The file is always truncated, because append is false.
    CRefPointer<IOutputFile> file = openOutputFile(name, false);
    if (!file) {
        return nullptr;
    }
    return openXmlWriter(std::move(file));
}

void CVirtualFileSystem::setDataFolderNames(const CStringW& publisherName,
                                            const CStringW& titleName) {
    m_publisherName = publisherName;
    m_titleName = titleName;
}

void CVirtualFileSystem::clearDataFolderFailure() {
    // This runs at the start of every data-folder request, so getDataFolderError and
    // getUnmadeDataFolder describe only the latest one.
    m_dataFolderError = 0;
    m_unmadeDataFolder = CStringW();
}

CStringW CVirtualFileSystem::makeDataFolder(const CStringW& base) {
    clearDataFolderFailure();
    if (base.isEmpty() || m_publisherName.isEmpty() || m_titleName.isEmpty()) {
        return CStringW();
    }
    // For example, base /data with publisher P and title T gives /data/P/T. An empty base,
    // publisher or title returns empty before any folder is made.
    const CStringW folder = base + u"/" + m_publisherName + u"/" + m_titleName;
    if (makeFolders(toDiskPath(folder).c_str())) {
        return folder;
    }
    // errno is read right after makeFolders fails, before any other call can overwrite it.
    m_dataFolderError = errno;
    m_unmadeDataFolder = folder;
    return CStringW();
}

CStringW CVirtualFileSystem::getUserDataFolder() {
    // A folder set through setUserDataFolder is returned as it is, without being created or
    // checked, and it clears any failure left by an earlier attempt.
    if (!m_userDataFolder.isEmpty()) {
        clearDataFolderFailure();
        return m_userDataFolder;
    }
    return makeDataFolder(xdgDataHome());
}

// No Linux folder is writable by every user without setup: shared data goes to XDG state.
CStringW CVirtualFileSystem::getCommonDataFolder() {
    if (!m_commonDataFolder.isEmpty()) {
        clearDataFolderFailure();
        return m_commonDataFolder;
    }
    return makeDataFolder(xdgStateHome());
}

CStringW CVirtualFileSystem::getCacheFolder() {
    if (!m_cacheFolder.isEmpty()) {
        return m_cacheFolder;
    }
    // Unlike the data folders, the cache path is relative to the working directory, and a failure
    // records no error.
    return makeFolders("cache") ? CStringW(u"cache") : CStringW();
}
