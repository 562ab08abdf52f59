/*
 * Builds an 'atex' atlas texture for an image file that has no atlas collection entry. The file is
 * loaded as an 'itex' image texture through the content manager, and the atlas texture covers
 * exactly the image's part of the driver texture. Saving is not supported.
 */
#include "engine/video/textures/AtlasTextureProcessor.h"

#include "engine/io/ContentManager.h"
#include "engine/video/textures/AtlasTexture.h"
#include "engine/video/textures/ImageTexture.h"

CRefPointer<CContent> CAtlasTextureProcessor::load(CContentManager& manager, IInputFile* file,
                                                   const CContentKey& key) {
    const CRefPointer<CContent> content = manager.loadFromFile(contentType("itex"), file);
    // The manager may hand back content of another type, so the type is checked before the cast
    // below.
    if (!content || content->getContentType() != contentType("itex"))
        return nullptr;
    CRefPointer<CImageTexture> page =
        CRefPointer<CImageTexture>::share(static_cast<CImageTexture*>(content.get()));
    const IDriverTexture* texture = page->getTexture();
    if (!texture)
        return nullptr;
    // The image may lie in the top-left corner of a larger texture.
    const CPixelSize image = texture->getSourceSize();
    const CPixelSize storage = texture->getSize();
    // An image with no pixels would give an empty rectangle, so it loads as none.
    if (image.width == 0 || image.height == 0)
        return nullptr;
    // The rectangle is in texture coordinates from 0 to 1: a 100 by 50 image stored in a 128 by 64
    // texture gives right 0.78125 and bottom 0.78125.
    const CRect rect(0, 0, float(image.width) / float(storage.width),
                     float(image.height) / float(storage.height));
    return CRefPointer<CContent>(new CAtlasTexture(key, page, rect, {}, {}));
}

bool CAtlasTextureProcessor::save(CContentManager&, CContent*, IOutputFile*, int32_t) {
    return false;
}
