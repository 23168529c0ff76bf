// The data-centre library's name rule inside one folder.
#include "objects/datacenter/CDCNameChecker.h"

#include "objects/datacenter/CDCLibNode.h"

#include "model/tree/CNodeNameChecker.h"

// Judges a proposed name by the general node-name rule and by a pass over the folder's direct
// children, skipping the renamed node so it may keep its name.
bool CDCNameChecker::IsValid(const char* name) const
{
    return IsValidNodeName(name);
}

bool CDCNameChecker::IsUnique(const char* name) const
{
    if (!m_folder)
        return true;
    for (int i = 0; i < m_folder->GetChildCount(); ++i)
    {
        const CDCLibNode* child = m_folder->GetChild(i);
        if (child != m_renamed && child->GetName() == name)
            return false;
    }
    return true;
}
