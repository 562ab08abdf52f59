/*
 * Loads 'font' content by scanning an XML file for the first Font element whose Type is Bitmap,
 * then hands the reader to a new CBitmapFont. Other elements are skipped, and a closing Font
 * element ends the search with no result. Saving is not supported.
 */
#include "engine/video/textures/FontProcessor.h"

#include <utility>

#include "engine/io/XmlContentFrame.h"
#include "engine/video/textures/BitmapFont.h"

CFontProcessor::CFontProcessor(CRefPointer<IVirtualFileSystem> fileSystem)
    : m_fileSystem(std::move(fileSystem)) {}

CRefPointer<CContent> CFontProcessor::load(CContentManager& manager, IInputFile* file,
                                           const CContentKey& key) {
    const CRefPointer<CXmlTextReader> reader =
        m_fileSystem ? m_fileSystem->openXmlReader(file) : nullptr;
    if (!reader)
        return nullptr;
    while (reader->readNext()) {
        const int32_t kind = reader->nodeKind();
        if (kind == CXmlTextReader::kEndElement && reader->nodeName() == u"Font")
            break;
        if (kind != CXmlTextReader::kElement || !(reader->nodeName() == u"Font") ||
            !(reader->getAttribute(u"Type") == u"Bitmap"))
            continue;
        CRefPointer<CBitmapFont> font(new CBitmapFont(key));
        // Page file names read during readXml resolve against the font file's folder while this
        // scope lives, which ends when load returns.
        const CContentDirectoryScope scope(manager, file->getName());
        font->readXml(*reader);
        return font;
    }
    return nullptr;
}

bool CFontProcessor::save(CContentManager&, CContent*, IOutputFile*, int32_t) {
    return false;
}
