/*
 * Gives each input a content manager over the video library's content processors, a render driver
 * whose textures hold only sizes, and a temporary folder of generated images. FuzzVideoContent is
 * built on the first instance() call: it registers an image loader factory, makes the folder,
 * writes the images, mounts the folder and builds the processors manager. makeManager then pairs
 * the shared driver, files and processors with a new CContentManager. FuzzRenderDriver turns each
 * software image it is given into a FuzzDriverTexture.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/EngineServices.h"
#include "engine/core/RefPointer.h"
#include "engine/io/ContentManager.h"
#include "engine/io/VirtualFileSystem.h"
#include "engine/video/NullRenderDriver.h"
#include "engine/video/VideoContentProcessors.h"
#include "engine/video/image/ImageLoaderManager.h"
#include "engine/video/image/SoftwareImage.h"

// A texture that only knows its sizes: storage padded to powers of two, as on drivers without
// non-power-of-two textures, so that image and texture sizes differ.
class FuzzDriverTexture : public IDriverTexture {
public:
    FuzzDriverTexture(uint32_t width, uint32_t height) : m_width(width), m_height(height) {}

    void* mapPixels(bool) override { return nullptr; }
    void unmapPixels() override {}
    CPixelSize getSourceSize() const override { return {m_width, m_height}; }
    CPixelSize getSize() const override { return {padded(m_width), padded(m_height)}; }
    uint32_t getDriverKind() const override { return DRIVER_KIND_NULL; }
    int32_t getColorFormat() const override { return COLOR_FORMAT_A8R8G8B8; }
    uint32_t getPitch() const override { return 0; }
    bool hasMipLevels() const override { return false; }
    void regenerateMipLevels() override {}
    bool isRenderTarget() const override { return false; }
    CSoftwareImage* getSourceImage() const override { return nullptr; }
    void dropSourceImage() override {}

private:
    // Smallest power of two not below size: 3 gives 4, 5 gives 8, 16 stays 16, and 0 or 1 give 1.
    static uint32_t padded(uint32_t size) {
        uint32_t storage = 1;
        while (storage < size)
            storage *= 2;
        return storage;
    }

    uint32_t m_width;
    uint32_t m_height;
};

class FuzzRenderDriver : public CNullRenderDriver {
public:
    FuzzRenderDriver() : CNullRenderDriver(CreationParameters(), nullptr, nullptr) {}

    // Only the image's width and height are kept; no pixels reach the texture.
    CRefPointer<IDriverTexture> createDeviceTexture(CSoftwareImage* image) override {
        return CRefPointer<IDriverTexture>(
            new FuzzDriverTexture(uint32_t(image->getWidth()), uint32_t(image->getHeight())));
    }
};

// The video library's content processors over a folder holding two page images in each of
// "atlases" and "fonts": "p.png" (3 x 5 pixels) and "q.png" (16 x 16). Made once per process;
// each input gets a fresh content manager, so that nothing cached carries over.
class FuzzVideoContent {
public:
    static FuzzVideoContent& instance() {
        static FuzzVideoContent content;
        return content;
    }

    CRefPointer<CContentManager> makeManager() const {
        return CRefPointer<CContentManager>(
            new CContentManager(driverReference(), m_files, m_processors));
    }

private:
    FuzzVideoContent() {
        // Registered before the images are written and the processors are made.
        engineServiceFactories().imageLoaderManager = [] {
            return CServiceReference<CImageLoaderManager>::adopt(new CImageLoaderManager());
        };
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vantor-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_folder = pattern;
        for (const char* folder : {"atlases", "fonts"}) {
            std::filesystem::create_directories(m_folder / folder);
            writeImage(m_folder / folder / "p.png", 3, 5);
            writeImage(m_folder / folder / "q.png", 16, 16);
        }
        // Joining an empty name adds a trailing separator, so the archive path names the folder
        // and ends in a slash.
        m_files->addArchive(CStringW((m_folder / "").string().c_str()), nullptr);
        ContentProcessorFactories factories;
        registerVideoContentProcessors(factories);
        m_processors = CRefPointer<CContentProcessorsManager>(
            new CContentProcessorsManager({driverReference(), {}, m_files, {}}, factories));
    }
    ~FuzzVideoContent() {
        // The error_code overload reports failures without throwing from the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    CServiceReference<IRenderDriver> driverReference() const {
        // The extra reference is taken first because adopt takes over one without adding its own,
        // which leaves m_driver's count balanced.
        m_driver->addRef();
        return CServiceReference<IRenderDriver>::adopt(m_driver.get());
    }

    void writeImage(const std::filesystem::path& path, int32_t width, int32_t height) {
        // A new image of that size in A8R8G8B8, written as it comes from create; a missing file or
        // a failed write ends the process.
        const CRefPointer<CSoftwareImage> image =
            CSoftwareImage::create(CContentKey(), COLOR_FORMAT_A8R8G8B8, width, height);
        const CRefPointer<IOutputFile> file =
            m_files->openOutputFile(CStringW(path.string().c_str()), false);
        const CRefPointer<CImageLoaderManager> loaders(new CImageLoaderManager());
        if (!file || !loaders->writeImage(image.get(), file.get()))
            std::abort();
    }

    std::filesystem::path m_folder;
    CRefPointer<FuzzRenderDriver> m_driver{new FuzzRenderDriver()};
    CRefPointer<IVirtualFileSystem> m_files{new CVirtualFileSystem};
    CRefPointer<CContentProcessorsManager> m_processors;
};
