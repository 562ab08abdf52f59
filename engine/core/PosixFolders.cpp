#include "engine/core/PosixFolders.h"

#include <cerrno>
#include <sys/stat.h>

#include "engine/core/String.h"

bool folderExists(const char* utf8Path) {
    struct stat info;
    return utf8Path != nullptr && stat(utf8Path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool makeFolders(const char* utf8Path) {
    if (utf8Path == nullptr || *utf8Path == 0) {
        errno = ENOENT;
        return false;
    }
    if (folderExists(utf8Path))
        return true;
    // Each parent is made by cutting a copy of the path at its separator. Failures on the way
    // (a parent that exists but cannot be listed) only matter if the last folder is missing;
    // the first of them is then the cause.
    int firstError = 0;
    const auto makeOne = [&firstError](const char* folder) {
        if (mkdir(folder, 0777) != 0 && errno != EEXIST && firstError == 0)
            firstError = errno;
    };
    CString path(utf8Path);
    char* text = path.data();
    for (char* at = text + 1; *at != 0; ++at) {
        if (*at != '/' || at[-1] == '/')
            continue;
        *at = 0;
        makeOne(text);
        *at = '/';
    }
    makeOne(text);
    if (folderExists(text))
        return true;
    // Every part was there: one of them is no folder.
    errno = firstError != 0 ? firstError : ENOTDIR;
    return false;
}
