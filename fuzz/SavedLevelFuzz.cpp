// Restores arbitrary bytes as a saved level ("save.dat") into a level built in memory as the
// screens build one, with a location of every kind, three staff members and a queue whose
// clients have been made (FuzzLevel.h). The level then plays on for a while and is saved again,
// so that whatever a file restores reaches the ticks and writers of the clients, the locations
// and machines, and the staff.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/RefPointer.h"
#include "engine/io/VirtualFile.h"
#include "engine/io/XmlTextWriter.h"
#include "fuzz/FuzzLevel.h"
#include "game/level/LevelSaveCodec.h"

namespace {

constexpr uint32_t kPlayedMs = 2000;

void save(GGameLevelScene& level) {
    const CRefPointer<CVirtualFile> file(new CVirtualFile(u"save.dat", 4096));
    const CRefPointer<CXmlTextWriter> writer(
        new CXmlTextWriter(CRefPointer<IOutputFile>::share(file.get())));
    GLevelSaveCodec(level).save(*writer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16))
        return 0;
    fuzz_level::FuzzLevel fixture;
    fixture.start(fixture.fixtureConfig(), false);
    GGameLevelScene& level = fixture.level();
    GLevelSaveCodec(level).load(
        *fuzz_level::readerOver(std::string(reinterpret_cast<const char*>(data), size)));
    save(level);
    fixture.play(kPlayedMs);
    save(level);
    return 0;
}
