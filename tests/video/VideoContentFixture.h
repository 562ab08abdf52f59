/*
 * Sets up a fixture in which a content manager, using the video library's content processors,
 * loads from a virtual file system mounted on a temporary folder and draws through a recording
 * render driver. The constructor installs an image loader manager factory and drops the shared
 * engine services instance before building the processors and manager. The destructor releases the
 * manager before the processors, then restores default factories. Tests write text or PNG files
 * into the folder, load them by four-character content type, and can mimic a driver swap by
 * delivering a removed event and then a created event.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/DeviceDriverEvents.h"
#include "engine/core/EngineServices.h"
#include "engine/io/ContentManager.h"
#include "engine/io/VirtualFileSystem.h"
#include "engine/video/VideoContentProcessors.h"
#include "engine/video/image/ImageLoaderManager.h"
#include "headless/io/TempFolder.h"
#include "headless/video/RecordingRenderDriver.h"
#include "video/image/ImageFixtures.h"

// A content manager with the video library's processors over a temporary folder, drawing
// through a recording driver whose textures keep their images.
class VideoContentTest : public ::testing::Test {
protected:
    VideoContentTest() {
        // The factory is replaced before destroyInstance, so this test does not reuse an instance
        // built from earlier factories.
        engineServiceFactories().imageLoaderManager = [] {
            return CServiceReference<CImageLoaderManager>::adopt(new CImageLoaderManager());
        };
        CEngineServices::destroyInstance();
        // The temporary folder becomes the file system's archive, which is where load looks for
        // the names the write helpers put there.
        files->addArchive(folder.wide(), nullptr);
        ContentProcessorFactories factories;
        registerVideoContentProcessors(factories);
        processors = CRefPointer<CContentProcessorsManager>(
            new CContentProcessorsManager({reference(driver), {}, files, {}}, factories));
        manager =
            CRefPointer<CContentManager>(new CContentManager(reference(driver), files, processors));
    }
    ~VideoContentTest() override {
        // The manager was given the processors, so it is released first; resetting the factories
        // and dropping the instance again leaves the next test with the defaults.
        manager.reset();
        processors.reset();
        engineServiceFactories() = EngineServiceFactories();
        CEngineServices::destroyInstance();
    }

    // addRef before adopt gives the adopted reference its own count, so when the service reference
    // releases it, the fixture's CRefPointer still holds the driver.
    static CServiceReference<IRenderDriver> reference(const CRefPointer<RecordingRenderDriver>& d) {
        d->addRef();
        return CServiceReference<IRenderDriver>::adopt(d.get());
    }

    void writeText(const std::string& name, const std::string& text) {
        // Names may contain subfolders, so the parent directories are created before the file is
        // opened.
        std::filesystem::create_directories((folder.path() / name).parent_path());
        std::ofstream(folder.path() / name, std::ios::binary) << text;
    }

    // A PNG of the size, drawn with pixel(x, y) as ARGB.
    template <typename Pixel>
    void writeImage(const std::string& name, int32_t width, int32_t height, Pixel pixel) {
        std::filesystem::create_directories((folder.path() / name).parent_path());
        const CRefPointer<CSoftwareImage> image =
            fixtures::drawnImage(COLOR_FORMAT_A8R8G8B8, width, height, pixel);
        // The file is opened through the virtual file system by its full path inside the folder,
        // and a separate loader manager encodes the image.
        const CRefPointer<IOutputFile> file = files->openOutputFile(folder.wide(name), false);
        const CRefPointer<CImageLoaderManager> loaders(new CImageLoaderManager());
        // ASSERT_TRUE in a void helper returns only from this helper, so the calling test goes on;
        // the name is printed on failure.
        ASSERT_TRUE(file && loaders->writeImage(image.get(), file.get())) << name;
    }
    void writeImage(const std::string& name, int32_t width, int32_t height) {
        // Opaque white everywhere when no pixel function is given.
        writeImage(name, width, height, [](int32_t, int32_t) { return 0xFFFFFFFFu; });
    }

    // The code array is four characters plus the terminator. The result is null when nothing loads
    // or when the loaded content has another type, so the static_cast only runs on a matching
    // type.
    template <typename T>
    CRefPointer<T> load(const char (&code)[5], const std::string& name) {
        const CRefPointer<CContent> content =
            manager->load(contentType(code), CStringW(name.c_str()), false);
        return content && content->getContentType() == contentType(code)
                   ? CRefPointer<T>::share(static_cast<T*>(content.get()))
                   : nullptr;
    }

    // As the device replaces its driver: the removed event, then the created event, each to
    // the processors first and then to the content manager.
    void removeDriver() {
        CEventVideoDriverRemoved removed;
        processors->deliver(1, removed);
        manager->deliver(1, removed);
    }
    void createDriver(const CRefPointer<RecordingRenderDriver>& next) {
        // The fixture's driver is replaced before delivery, so later reference(driver) calls and
        // tests see the new driver.
        driver = next;
        CEventVideoDriverCreated created(reference(next));
        processors->deliver(1, created);
        manager->deliver(1, created);
    }

    // Members are destroyed in reverse order, so the folder is removed last, after the manager,
    // processors, file system and driver that use it.
    TempFolder folder;
    CRefPointer<RecordingRenderDriver> driver{new RecordingRenderDriver()};
    CRefPointer<IVirtualFileSystem> files{new CVirtualFileSystem};
    CRefPointer<CContentProcessorsManager> processors;
    CRefPointer<CContentManager> manager;
};
