/*
 * Loads and saves atlas collections by handing XML reading and writing to the virtual file system.
 * load builds an AtlasTextureCollection for the key and lets it read the document. save writes a
 * header followed by the collection's own XML.
 */
#include "engine/video/textures/AtlasCollectionProcessor.h"

#include <utility>

#include "engine/io/XmlContentFrame.h"
#include "engine/video/textures/AtlasTextureCollection.h"

CAtlasCollectionProcessor::CAtlasCollectionProcessor(CRefPointer<IVirtualFileSystem> fileSystem)
    : m_fileSystem(std::move(fileSystem)) {}

CRefPointer<CContent> CAtlasCollectionProcessor::load(CContentManager& manager, IInputFile* file,
                                                      const CContentKey& key) {
    // Without a file system neither loading nor saving is possible, and canSave reports the same
    // result for every name.
    if (!m_fileSystem)
        return nullptr;
    return loadXmlContent(
        manager, *m_fileSystem, file, key,
        [](const CContentKey& k) {
            return CRefPointer<AtlasTextureCollection>(new AtlasTextureCollection(k));
        },
        [](AtlasTextureCollection& collection, CXmlTextReader& reader) {
            collection.readXml(reader);
        });
}

bool CAtlasCollectionProcessor::canSave(const CStringW&) const {
    return bool(m_fileSystem);
}

bool CAtlasCollectionProcessor::save(CContentManager&, CContent* object, IOutputFile* file,
                                     int32_t) {
    // The content-type check guards the static cast below, and save returns false when no writer
    // can be opened.
    if (!m_fileSystem || !object || object->getContentType() != contentType("atxc"))
        return false;
    const CRefPointer<CXmlTextWriter> writer =
        m_fileSystem->openXmlWriter(CRefPointer<IOutputFile>::share(file));
    if (!writer)
        return false;
    writer->writeHeader();
    static_cast<AtlasTextureCollection*>(object)->writeXml(*writer);
    return true;
}
