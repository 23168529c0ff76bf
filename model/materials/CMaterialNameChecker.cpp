// Name checks of materials: the common rule for well-formed names and uniqueness within a
// container.
#include "model/materials/CMaterialNameChecker.h"

#include "model/materials/CMaterialsContainer.h"

#include <cstring>

bool CMaterialNameChecker::IsValid(const char* name) const
{
    if (!name || name[0] == '\0' || name[0] == '[')
        return false;
    return std::strpbrk(name, "/\\") == nullptr;
}

bool CMaterialNameChecker::IsUnique(const char* name) const
{
    if (!m_pContainer)
        return true;
    const char* wanted = name ? name : "";
    for (int i = 0; i < m_pContainer->GetCount(); ++i)
    {
        const CMaterialObj* material = m_pContainer->GetAt(i);
        if (material != m_pExcluded && material->GetName() == wanted)
            return false;
    }
    return true;
}
