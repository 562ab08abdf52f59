/*
 * Writes a named file on disk through a CStdioFile. The constructor opens it, writes and seeks
 * pass straight through to the stream, and the destructor closes it, logging an error line when
 * the close fails. createDiskOutputFile is the way in: it answers null in place of a file that did
 * not open.
 */
#include "engine/io/DiskOutputFile.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Logger.h"
#include "engine/core/Utf.h"
#include "engine/io/Path.h"

CDiskOutputFile::CDiskOutputFile(const CStringW& name, bool append) : m_name(name) {
    if (!name.isEmpty()) {
        m_stream.openForWriting(toDiskPath(name).c_str(), append);
    }
}

CDiskOutputFile::~CDiskOutputFile() {
    if (m_stream.close())
        return;
    CStringW line(u"Could not finish writing ");
    line.append(m_name).append(u": ").append(utf8ToUtf16(std::strerror(errno)));
    CLogger::instance()->log(line, CLogger::LevelError);
}

int32_t CDiskOutputFile::writeBytes(const void* buffer, int32_t count) {
    return m_stream.write(buffer, count);
}

bool CDiskOutputFile::seekTo(int32_t position, bool relative) {
    return m_stream.seek(position, relative);
}

CRefPointer<IOutputFile> createDiskOutputFile(const CStringW& name, bool append) {
    CDiskOutputFile* file = new CDiskOutputFile(name, append);
    if (!file->isOpen()) {
        // The destructor is protected, so an unopened file is let go through release rather than
        // deleted.
        file->release();
        return nullptr;
    }
    return CRefPointer<IOutputFile>(file);
}
