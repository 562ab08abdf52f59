#pragma once

#include "engine/core/String.h"
#include "game/level/GameLevelScene.h"

class CXmlTextReader;
class CXmlTextWriter;
class GLocationNode;
class IInputFile;

// The saved level, "save.dat": a snapshot of the running simulation that the developer writes
// and restores into the same level built afresh. Its parts are restored in the order they are
// written, so that every name finds its node: the spawn records, the staff, the clients, and
// then the locations, which link the characters that stand at them. A codec is made for the
// one save or restore.
class GLevelSaveCodec {
public:
    explicit GLevelSaveCodec(GGameLevelScene& level) : m_level(level) {}

    // Writes folder + "/save.dat" through a new file that then replaces the old one; a failure
    // is logged and answers false.
    bool writeSaveFile(const CStringW& folder);
    // Restores folder + "/save.dat"; false when it does not open, and, with a warning, when it
    // is cut short.
    bool readSaveFile(const CStringW& folder);
    void save(CXmlTextWriter& writer);
    // Reads up to the end of "SaveData". Values out of range are kept within it, references
    // that find nothing stay empty, and tasks at no location are dropped.
    void load(CXmlTextReader& reader);

private:
    // True when the file holds the saved level's document to its end.
    static bool isWholeSaveFile(IInputFile& file);
    void saveTrackedClients(CXmlTextWriter& writer) const;
    // Each reads the element the reader stands on, up to its end.
    void loadElement(CXmlTextReader& reader, GGameLevelScene::Day& day);
    void loadClients(CXmlTextReader& reader);
    void loadTrackedClients(CXmlTextReader& reader);
    void loadStaffStates(CXmlTextReader& reader);
    void loadAppearLocationStates(CXmlTextReader& reader);
    void loadLocationStates(CXmlTextReader& reader);
    void loadClient(CXmlTextReader& reader);
    void loadLocationState(CXmlTextReader& reader, GLocationNode* location);

    GGameLevelScene& m_level;
};
