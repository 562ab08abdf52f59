/*
 * Turns 'imag' images into driver textures wrapped as 'itex' content and keeps them in step with
 * driver changes. onVideoDriverRemoved and onVideoDriverCreated update the held driver.
 * notifyCached clears or rebuilds the textures of every cached image texture. Each image texture
 * remembers its image name, so rebuild can reload the image through its owner manager and ask the
 * current driver for a new texture.
 */
#include "engine/video/textures/ImageTextureProcessor.h"

#include <utility>

#include "engine/core/DeviceDriverEvents.h"
#include "engine/io/ContentManager.h"
#include "engine/video/IRenderDriver.h"
#include "engine/video/image/SoftwareImage.h"
#include "engine/video/textures/ImageTexture.h"

namespace {

CRefPointer<IDriverTexture> textureFromImage(IRenderDriver* driver,
                                             const CRefPointer<CContent>& image) {
    // Gives none when there is no driver or the content is not an image, so callers only need to
    // check the result.
    if (!driver || !image || image->getContentType() != contentType("imag"))
        return nullptr;
    return driver->createDeviceTexture(static_cast<CSoftwareImage*>(image.get()));
}

} // namespace

CImageTextureProcessor::CImageTextureProcessor(CServiceReference<IRenderDriver> videoDriver)
    : m_videoDriver(std::move(videoDriver)) {
    // Device events are the category whose driver removal and creation events are handled below.
    setCategoryMask(CEvent::CategoryDevice);
}

CRefPointer<CContent> CImageTextureProcessor::load(CContentManager& manager, IInputFile* file,
                                                   const CContentKey& key) {
    CRefPointer<IDriverTexture> texture =
        textureFromImage(m_videoDriver.get(), manager.loadFromFile(contentType("imag"), file));
    if (!texture)
        return nullptr;
    return CRefPointer<CContent>(new CImageTexture(key, file->getName(), texture.get()));
}

bool CImageTextureProcessor::save(CContentManager&, CContent*, IOutputFile*, int32_t) {
    return false;
}

void CImageTextureProcessor::notifyCached(CEvent& event, ContentCacheMap& cache) {
    if (event.getTypeId() == CEventVideoDriverRemoved::Id) {
        // On removal every cached entry drops its texture; the entries stay cached with none until
        // a driver is created.
        for (auto& entry : cache)
            static_cast<CImageTexture*>(entry.value.get())->setTexture(nullptr);
    } else if (event.getTypeId() == CEventVideoDriverCreated::Id) {
        rebuild(cache);
    }
}

void CImageTextureProcessor::rebuild(ContentCacheMap& cache) {
    IRenderDriver* driver = m_videoDriver.get();
    if (!driver || driver->getDriverKind() == DRIVER_KIND_NULL)
        return;
    for (auto& entry : cache) {
        auto* imageTexture = static_cast<CImageTexture*>(entry.value.get());
        CContentManager* owner = imageTexture->getContentKey().getOwner();
        // An image texture with no owner manager cannot reload its image, so it keeps its current
        // texture.
        if (!owner)
            continue;
        CRefPointer<IDriverTexture> texture = textureFromImage(
            driver, owner->load(contentType("imag"), imageTexture->getImageName(), false));
        // When the image no longer loads or the driver makes no texture, the entry keeps its
        // current texture, which is none after a removal.
        if (texture)
            imageTexture->setTexture(texture.get());
    }
}

bool CImageTextureProcessor::onVideoDriverRemoved(CEvent&) {
    m_videoDriver.reset();
    return false;
}

bool CImageTextureProcessor::onVideoDriverCreated(CEvent& event) {
    m_videoDriver = static_cast<CEventVideoDriverCreated&>(event).getDriver();
    return false;
}
