/*
 * Fills the three mini-game tables from their files. A generic reader turns each "level" element
 * into one record and applies a per-game table of field handlers to its children. The shared
 * instance is emptied before every reload, so records never pile up across loads. The files are
 * read in a fixed order: roulette, dance, then ball. A file that fails to open only logs and
 * leaves its table empty.
 */
#include "game/config/MiniGameConfigurations.h"

#include "engine/core/Logger.h"
#include "engine/io/IVirtualFileSystem.h"
#include "engine/io/XmlTextReader.h"
#include "game/config/ConfigValues.h"

namespace {

// The mini-game files keep their values in a lower-case attribute.
constexpr const char16_t* kValue = u"value";

// A missing "value" attribute reads as 0.
int32_t intValue(const CXmlTextReader& reader) {
    return reader.getAttributeInt(kValue, 0);
}

const GConfigField<GMiniGameBallConfig> kBallFields[] = {
    {u"CorrectImagePngPrefixPath",
     [](GMiniGameBallConfig& record, CXmlTextReader& reader) {
         record.correctImagePrefix = reader.getAttribute(kValue);
     }},
    {u"ImageFilenames",
     [](GMiniGameBallConfig& record, CXmlTextReader& reader) {
         // Each "ImageFilenames" element appends one name, so file order is the order of the
         // pictures.
         record.imageFilenames.append(reader.getAttribute(kValue));
     }},
};

const GConfigField<GMiniGameDanceConfig> kDanceFields[] = {
    {u"speed",
     [](GMiniGameDanceConfig& record, CXmlTextReader& reader) {
         // Only positive speeds are kept. value="300" gives 300.0. "0", "-5" or no attribute at
         // all falls back to 250 with a warning. A record with no "speed" element keeps the
         // struct's default without a warning.
         const int32_t speed = intValue(reader);
         if (speed > 0) {
             record.speed = float(speed);
             return;
         }
         record.speed = GMiniGameDanceConfig::kDefaultSpeed;
         CLogger::instance()->log(u"The dance mini-game's speed must be above 0; 250 is used",
                                  CLogger::LevelWarning);
     }},
    {u"BlockWidths",
     [](GMiniGameDanceConfig& record, CXmlTextReader& reader) {
         // Each element appends one length in file order. Whether a length is a block or a gap
         // follows only from its position.
         record.blockWidths.append(float(intValue(reader)));
     }},
};

const GConfigField<GMiniGameRoulConfig> kRoulFields[] = {
    {u"angle1",
     [](GMiniGameRoulConfig& record, CXmlTextReader& reader) { record.angle1 = intValue(reader); }},
    {u"angle2",
     [](GMiniGameRoulConfig& record, CXmlTextReader& reader) { record.angle2 = intValue(reader); }},
    {u"speed",
     [](GMiniGameRoulConfig& record, CXmlTextReader& reader) { record.speed = intValue(reader); }},
};

// Each "level" element is appended even when it has no known fields; such a record keeps its
// defaults. The table's size is deduced from the array.
template <typename Record, uint32_t Count>
void readRecords(CXmlTextReader& reader, CArray<Record>& table,
                 const GConfigField<Record> (&fields)[Count]) {
    while (reader.readNext()) {
        if (isEndElement(reader, u"MiniGame"))
            return;
        if (!isElement(reader, u"level"))
            continue;
        Record record;
        // This consumes the record up to its "level" end tag, so the next readNext continues after
        // the record.
        readConfigFields(reader, u"level", record, fields);
        table.append(std::move(record));
    }
}

template <typename Read>
void loadFile(IVirtualFileSystem* files, const char16_t* name, Read read) {
    // A null file system is handled like a file that does not open.
    const CRefPointer<CXmlTextReader> reader =
        files != nullptr ? files->openXmlReader(CStringW(name)) : nullptr;
    if (!reader) {
        CLogger::instance()->log(CStringW(u"Unable to find configuration for the minigame: ") +
                                     name,
                                 CLogger::LevelError);
        return;
    }
    read(*reader);
}

} // namespace

GMiniGameConfigurations& GMiniGameConfigurations::shared() {
    // A function-local static is built on the first call and then shared by every caller.
    static GMiniGameConfigurations tables;
    return tables;
}

void GMiniGameConfigurations::loadFiles(IVirtualFileSystem* files) {
    // Clearing first makes a reload replace the tables instead of appending to them.
    clear();
    loadFile(files, kRoulFile, [this](CXmlTextReader& reader) { readRoul(reader); });
    loadFile(files, kDanceFile, [this](CXmlTextReader& reader) { readDance(reader); });
    loadFile(files, kBallFile, [this](CXmlTextReader& reader) { readBall(reader); });
}

void GMiniGameConfigurations::clear() {
    m_ball.clear();
    m_dance.clear();
    m_roul.clear();
}

void GMiniGameConfigurations::readBall(CXmlTextReader& reader) {
    readRecords(reader, m_ball, kBallFields);
}

void GMiniGameConfigurations::readDance(CXmlTextReader& reader) {
    readRecords(reader, m_dance, kDanceFields);
}

void GMiniGameConfigurations::readRoul(CXmlTextReader& reader) {
    readRecords(reader, m_roul, kRoulFields);
}
