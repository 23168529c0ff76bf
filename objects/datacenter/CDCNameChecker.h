// CDCNameChecker: the names a node may take in one folder of a data-centre library: a valid node
// name that no sub-folder and no item of the folder has already (exact bytes). The node being
// renamed, when given, is left out of the comparison.
#pragma once

#include "model/INameChecker.h"

class CDCLibDir;
class CDCLibNode;

class CDCNameChecker : public INameChecker
{
public:
    /// The folder (may be null: every valid name is then unique) and the node being renamed
    /// (may be null).
    explicit CDCNameChecker(const CDCLibDir* folder, const CDCLibNode* renamed = nullptr)
        : m_folder(folder), m_renamed(renamed)
    {
    }

    bool IsValid(const char* name) const override;
    bool IsUnique(const char* name) const override;

private:
    const CDCLibDir* m_folder;
    const CDCLibNode* m_renamed;
};
