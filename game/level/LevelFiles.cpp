#include "game/level/LevelFiles.h"

#include "engine/core/Logger.h"
#include "engine/io/ContentManager.h"
#include "engine/io/FileReplacer.h"
#include "engine/io/IVirtualFileSystem.h"
#include "engine/scene/BaseNode.h"

namespace {

// The saves' temporary files: this and six digits.
constexpr const char16_t* kNewFilePrefix = u"new";

} // namespace

IVirtualFileSystem* levelFileSystem(const BaseNode& level) {
    CContentManager* content = level.getContentManager();
    return content != nullptr ? content->getFileSystem() : nullptr;
}

// The new bytes reach the disk under another name first and a rename puts them in place. Saves
// cut off before the rename left their new files.
bool writeLevelFile(IVirtualFileSystem* files, const CStringW& folder, const char16_t* name,
                    const char16_t* what, IInputFile& content) {
    const CStringW path = folder + u"/" + name;
    if (files == nullptr || folder.isEmpty())
        return failLevelSave(what, path, u"there is no file system or folder to write to");
    CFileReplacer::removeLeftTemporaries(folder, kNewFilePrefix);
    const CStringW temporary = folder + u"/" + files->makeUniqueFileName(folder, kNewFilePrefix);
    const CFileReplacer::Failure failure =
        CFileReplacer::replace(*files, content, temporary, path, CFileReplacer::copyBytes);
    return !failure.happened() || failLevelSave(what, path, failure.describe().c_str());
}

bool failLevelSave(const char16_t* what, const CStringW& path, const char16_t* reason) {
    CStringW line(u"Could not save the ");
    line.append(what).append(u" to ").append(path).append(u": ").append(reason);
    CLogger::instance()->log(line, CLogger::LevelError);
    return false;
}
