/*
 * Adapts the image loader manager to the content system. Every load and save fetches the manager
 * from the engine services at call time, and it may be absent.
 */
#include "engine/video/image/ImageProcessor.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Logger.h"
#include "engine/video/image/ImageLoaderManager.h"

namespace {

CImageLoaderManager* imageLoaderManager() {
    return CEngineServices::instance()->getImageLoaderManager();
}

} // namespace

CRefPointer<CContent> CImageProcessor::load(CContentManager&, IInputFile* file,
                                            const CContentKey& key) {
    CImageLoaderManager* loaders = imageLoaderManager();
    // A missing manager is treated like an undecodable file: the result is null and the warning is
    // logged.
    CRefPointer<CSoftwareImage> image = loaders ? loaders->loadImage(file, key) : nullptr;
    if (!image)
        CLogger::instance()->log(CStringW(u"Can't load image: ").append(file->getName()),
                                 CLogger::LevelWarning);
    return image;
}

bool CImageProcessor::canSave(const CStringW&) const {
    return imageLoaderManager() != nullptr;
}

bool CImageProcessor::save(CContentManager&, CContent* object, IOutputFile* file, int32_t option) {
    CImageLoaderManager* loaders = imageLoaderManager();
    // The type check must come first, because the static_cast below assumes a software image.
    if (!loaders || !object || object->getContentType() != contentType("imag"))
        return false;
    // option reaches writeImage as quality, so kNoQuality (-1) becomes 100 there.
    return loaders->writeImage(static_cast<CSoftwareImage*>(object), file, option);
}
