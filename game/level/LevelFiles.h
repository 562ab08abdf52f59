#pragma once

#include "engine/core/String.h"

class BaseNode;
class IInputFile;
class IVirtualFileSystem;

// The files the developer saves from a level (its walk grid, the saved level): written through
// the file system of the content manager that loaded the level, whole or not at all.

// None for a level made without content.
IVirtualFileSystem* levelFileSystem(const BaseNode& level);
// Writes folder/name through a new file that then replaces the old one, so that a failure
// never leaves half a file; a failure is logged, naming what was saved, and answers false.
bool writeLevelFile(IVirtualFileSystem* files, const CStringW& folder, const char16_t* name,
                    const char16_t* what, IInputFile& content);
// Logs why the save of what to the path failed; false.
bool failLevelSave(const char16_t* what, const CStringW& path, const char16_t* reason);
