/*
 * Builds, for each test, a temporary folder mounted into a virtual file system, an OpenAL driver
 * on the loopback device, and a content manager whose processors turn sound files and sound packs
 * into sounds of that driver. The folder, file system and driver come from their member
 * initialisers, which run before the constructor body, so the body can mount the folder and build
 * the processors and manager from them. Tests write files into the folder with writeFile,
 * writeText or writeLevel. They then load a sound by name with load or parse a pack with readPack,
 * and pass driver events on with deliver.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/SoundPack.h"
#include "engine/audio/SoundPackProcessor.h"
#include "engine/audio/SoundProcessor.h"
#include "engine/core/DeviceDriverEvents.h"
#include "engine/io/ContentManager.h"
#include "engine/io/VirtualFileSystem.h"
#include "engine/io/XmlContentFrame.h"
#include "headless/io/TempFolder.h"
#include "tests/audio/LoopbackDriver.h"

// Sound content on disk, loaded through a content manager with the 'isnd' and 'sndp'
// processors into sounds of an OpenAL driver on the loopback device.
class SoundContentFixture : public ::testing::Test {
protected:
    SoundContentFixture() {
        // The folder's root is mounted, so files written later are found by relative names such as
        // "sounds/SoundPack.xml".
        files->addArchive(folder.wide(), nullptr);
        ContentProcessorFactories factories;
        factories.sound = &CSoundProcessor::create;
        factories.soundPack = &CSoundPackProcessor::create;
        ContentProcessorServices services;
        services.audioDriver = reference(driver);
        services.fileSystem = files;
        processors = CRefPointer<CContentProcessorsManager>(
            new CContentProcessorsManager(services, factories));
        manager = CRefPointer<CContentManager>(new CContentManager({}, files, processors));
    }

    static CServiceReference<IAudioDriver> reference(const CRefPointer<COpenALAudioDriver>& d) {
        // A temporary copy of the pointer is detached and its reference is handed to adopt, which
        // leaves the fixture's own driver member untouched.
        return CServiceReference<IAudioDriver>::adopt(CRefPointer<COpenALAudioDriver>(d).detach());
    }

    void writeFile(const std::string& name, const sounds::Bytes& bytes) {
        // Parent folders are created first, so that names with subfolders, such as the pack under
        // "sounds/", can be written.
        std::filesystem::create_directories((folder.path() / name).parent_path());
        std::ofstream(folder.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    void writeText(const std::string& name, const std::string& text) {
        writeFile(name, sounds::Bytes(text.begin(), text.end()));
    }

    // A mono sound at the device rate: frames samples of one level.
    void writeLevel(const std::string& name, uint32_t frames, int16_t level) {
        writeFile(name, sounds::wave16(1, loopback::kRate, std::vector<int16_t>(frames, level)));
    }

    CRefPointer<CSoundSource> load(const char16_t* name) {
        const CRefPointer<CContent> content =
            manager->load(CSoundSource::kContentType, name, false);
        // load returns general content. The cast yields null when the content is missing or is not
        // a sound source, so callers can test the result.
        return CRefPointer<CSoundSource>::share(dynamic_cast<CSoundSource*>(content.get()));
    }

    // Reads a pack written to "sounds/SoundPack.xml", with the loopback driver's threshold.
    CRefPointer<SoundPack> readPack(const std::string& xml) {
        writeText("sounds/SoundPack.xml", xml);
        const CRefPointer<IInputFile> file = files->openInputFile(u"sounds/SoundPack.xml");
        const CRefPointer<CXmlTextReader> reader = files->openXmlReader(file.get());
        const CRefPointer<SoundPack> pack(
            new SoundPack(CContentKey(manager.get(), file->getName())));
        // The scope is held while readXml runs, so the pack is read inside the manager's directory
        // scope for the pack file's name.
        const CContentDirectoryScope scope(*manager, file->getName());
        pack->readXml(*reader, *manager, driver.get());
        return pack;
    }

    // Driver events go to the processors first, then to the content manager's caches.
    void deliver(CEvent& event) {
        processors->deliver(CEventReceiver::RouteSelfThenChildren, event);
        manager->deliver(CEventReceiver::RouteSelfThenChildren, event);
    }

    TempFolder folder;
    CRefPointer<IVirtualFileSystem> files{new CVirtualFileSystem};
    CRefPointer<COpenALAudioDriver> driver = loopback::makeDriver();
    CRefPointer<CContentProcessorsManager> processors;
    CRefPointer<CContentManager> manager;
};
