// Node name rules.
#include "model/tree/CNodeNameChecker.h"

#include "model/tree/CGroupObj.h"
#include "model/IEditingDialogs.h"

#include <cstring>

// Tests node names by their form and against the siblings that already carry them, and settles a
// name conflict when a node is to enter a group. The checker lets the dialog try one candidate
// after another: its first uniqueness question scans the children, the second gathers their names
// into a set, and that set answers from then on.
bool CNodeNameChecker::IsValid(const char* name) const
{
    return IsValidNodeName(name);
}

bool CNodeNameChecker::IsUnique(const char* name) const
{
    if (!m_pGroup)
        return true;
    // One question is answered by one pass over the group, as cheap as gathering the names.
    if (++m_nAsked == 1)
        return IsUniqueChildName(m_pGroup, name, m_pNode);
    if (m_nAsked == 2)
    {
        m_taken.reserve(static_cast<std::size_t>(m_pGroup->GetChildCount()));
        for (int i = 0; i < m_pGroup->GetChildCount(); ++i)
        {
            const CNodeObj* child = m_pGroup->GetChild(i);
            // The node may already be a child of the group, and its own name must not count as
            // taken.
            if (child != m_pNode)
                m_taken.insert(child->GetName().str());
        }
    }
    return m_taken.count(name ? name : "") == 0;
}

bool IsValidNodeName(const char* name)
{
    if (!name || name[0] == '\0' || name[0] == '[')
        return false;
    return std::strpbrk(name, "/\\") == nullptr;
}

bool IsUniqueChildName(const CGroupObj* group, const char* name, const CNodeObj* excluded)
{
    if (!group)
        return true;
    const char* wanted = name ? name : "";
    for (int i = 0; i < group->GetChildCount(); ++i)
    {
        const CNodeObj* child = group->GetChild(i);
        if (child != excluded && child->GetName() == wanted)
            return false;
    }
    return true;
}

bool EnsureUniqueNameInGroup(const CGroupObj* target, CNodeObj* node, CWnd* parent)
{
    if (!node)
        return false;
    const CNodeNameChecker checker(target, node);
    CString newName;
    // Result 1 keeps the node's name and 2 takes the one in newName; another result leaves the
    // node unchanged.
    switch (
        TRegistry<IEditingDialogs>::Get().ResolveName(checker, node->GetName(), newName, parent))
    {
    case 1:
        return true;
    case 2:
        node->SetName(newName);
        return true;
    default:
        return false;
    }
}
