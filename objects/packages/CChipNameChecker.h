// CChipNameChecker: the names a node may take in one folder of an IC packages library: a valid
// node name (not empty, not beginning with "[", without "/" or "\") that no sub-folder and no
// package of the folder has already (exact bytes).
#pragma once

#include "model/INameChecker.h"

class CChipsBrowserNode_Dir;

class CChipNameChecker : public INameChecker
{
public:
    /// The folder in which the name must be unique; null: every valid name is unique.
    explicit CChipNameChecker(const CChipsBrowserNode_Dir* folder) : m_folder(folder) {}

    /// The form of a name, wherever it goes.
    static bool IsValidName(const char* name);

    bool IsValid(const char* name) const override { return IsValidName(name); }
    bool IsUnique(const char* name) const override;

private:
    const CChipsBrowserNode_Dir* m_folder;
};
