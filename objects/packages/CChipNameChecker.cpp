// The IC packages library's name rule inside one folder.
#include "objects/packages/CChipNameChecker.h"

#include "objects/packages/CChipsBrowserNode.h"

#include "model/tree/CNodeNameChecker.h"

// Judges a name in two independent steps: its form through IsValidNodeName, then a scan of the
// folder's direct children, which does not descend into sub-folders.
bool CChipNameChecker::IsValidName(const char* name)
{
    return IsValidNodeName(name);
}

bool CChipNameChecker::IsUnique(const char* name) const
{
    if (!m_folder)
        return true;
    for (int i = 0; i < m_folder->GetChildCount(); ++i)
    {
        if (m_folder->GetChild(i)->GetName() == name)
            return false;
    }
    return true;
}
