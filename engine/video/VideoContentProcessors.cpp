/*
 * Fills the content-processor factory table with one lambda per video content kind. Each lambda
 * builds a new processor only when it is called, hands it the driver or file system it needs from
 * the services passed in, and returns it wrapped in a CRefPointer, so every call yields a separate
 * processor.
 */
#include "engine/video/VideoContentProcessors.h"

#include "engine/video/image/ImageProcessor.h"
#include "engine/video/textures/AtlasCollectionProcessor.h"
#include "engine/video/textures/AtlasTextureProcessor.h"
#include "engine/video/textures/FontProcessor.h"
#include "engine/video/textures/ImageTextureProcessor.h"

// The image and atlas-texture processors ignore the services argument; the others keep a pointer
// from it, so the services must outlive the processors they feed.
void registerVideoContentProcessors(ContentProcessorFactories& factories) {
    factories.image = [](const ContentProcessorServices&) {
        return CRefPointer<IContentProcessor>(new CImageProcessor());
    };
    factories.imageTexture = [](const ContentProcessorServices& services) {
        return CRefPointer<IContentProcessor>(new CImageTextureProcessor(services.videoDriver));
    };
    factories.atlasTexture = [](const ContentProcessorServices&) {
        return CRefPointer<IContentProcessor>(new CAtlasTextureProcessor());
    };
    factories.atlasCollection = [](const ContentProcessorServices& services) {
        return CRefPointer<IContentProcessor>(new CAtlasCollectionProcessor(services.fileSystem));
    };
    factories.font = [](const ContentProcessorServices& services) {
        return CRefPointer<IContentProcessor>(new CFontProcessor(services.fileSystem));
    };
}
