/*
 * Owns one instance of each decoder and encoder through reference-counted pointers. They are
 * created once in the constructor and shared by every later load and write, and neither method
 * changes the lists.
 */
#include "engine/video/image/ImageLoaderManager.h"

#include "engine/io/LoaderSearch.h"
#include "engine/video/image/JpegImageDecoder.h"
#include "engine/video/image/JpegImageEncoder.h"
#include "engine/video/image/JpgaImageDecoder.h"
#include "engine/video/image/PngImageDecoder.h"
#include "engine/video/image/PngImageEncoder.h"
#include "engine/video/image/QimgImageDecoder.h"

namespace {

// Replaces kNoQuality before encoders see it. Other values, 0 included, reach the encoders
// unchanged.
constexpr int32_t kDefaultQuality = 100;

} // namespace

CImageLoaderManager::CImageLoaderManager() {
    m_decoders.append(CRefPointer<IImageDecoder>(new CJpegImageDecoder()));
    m_decoders.append(CRefPointer<IImageDecoder>(new CJpgaImageDecoder()));
    m_decoders.append(CRefPointer<IImageDecoder>(new CPngImageDecoder()));
    m_decoders.append(CRefPointer<IImageDecoder>(new CQimgImageDecoder()));
    m_encoders.append(CRefPointer<IImageEncoder>(new CJpegImageEncoder()));
    m_encoders.append(CRefPointer<IImageEncoder>(new CPngImageEncoder()));
}

CRefPointer<CSoftwareImage> CImageLoaderManager::loadImage(IInputFile* file,
                                                           const CContentKey& key) const {
    if (!file)
        return nullptr;
    // The callback runs within this call, so capturing file and key by reference is enough.
    return loadByExtensionThenContent(
        m_decoders, *file, [&](const IImageDecoder& decoder) { return decoder.load(file, key); });
}

bool CImageLoaderManager::writeImage(const CSoftwareImage* image, IOutputFile* file,
                                     int32_t quality) const {
    if (!image || !file)
        return false;
    if (quality == kNoQuality)
        quality = kDefaultQuality;
    for (const CRefPointer<IImageEncoder>& encoder : m_encoders) {
        // An encoder that takes the extension but fails to write lets the next one try. The result
        // is false once all have been asked.
        if (encoder->acceptsExtension(file->getName()) && encoder->write(file, image, quality))
            return true;
    }
    return false;
}
