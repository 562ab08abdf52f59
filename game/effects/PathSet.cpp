/*
 * Fills the set with one GPath per Path element until the Paths end element. load returns false
 * when the reader runs out first, and loadFile logs that.
 */
#include "game/effects/PathSet.h"

#include "engine/core/Logger.h"
#include "engine/io/IVirtualFileSystem.h"
#include "engine/io/XmlTextReader.h"
#include "game/config/ConfigValues.h"

bool GPathSet::load(CXmlTextReader& reader) {
    // On an early end, the paths read so far stay.
    m_paths.clear();
    while (reader.readNext()) {
        if (isElement(reader, u"Path")) {
            CRefPointer<GPath> path(new GPath());
            path->load(reader);
            m_paths.append(path);
        } else if (isEndElement(reader, u"Paths")) {
            return true;
        }
    }
    return false;
}

void GPathSet::loadFile(IVirtualFileSystem& files, const CStringW& name) {
    const CRefPointer<CXmlTextReader> reader = files.openXmlReader(name);
    // A file that does not open leaves the set as it was.
    if (!reader)
        return;
    // Said below in the set's own words, also for a whole document without its "Paths" end.
    reader->setDamageReported(false);
    if (!load(*reader))
        CLogger::instance()->log(CStringW(u"Paths file ends early: ") + name,
                                 CLogger::LevelWarning);
}
