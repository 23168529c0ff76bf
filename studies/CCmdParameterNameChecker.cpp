// The name rules of user parameters.
#include "studies/CCmdParameterNameChecker.h"

#include "studies/CCmdParameter.h"
#include "studies/CCmdParameterFormulaEval.h"

#include <cstring>

bool CCmdParameterNameChecker::IsValidName(const char* name) const
{
    if (!name || !*name)
        return false;
    // A tab separates names in a formula as a blank does.
    if (std::strpbrk(name, "\\ \t+-*/^(),;:?![]{}~%&|<>=.") != nullptr)
        return false;
    if (IsReservedFormulaName(name))
        return false;
    return !(name[0] >= '0' && name[0] <= '9');
}

bool CCmdParameterNameChecker::IsUniqueName(const char* name) const
{
    if (!m_pLibrary)
        return true;
    for (int i = 0; i < m_pLibrary->GetCount(); ++i)
    {
        const CCmdParameter* parameter = m_pLibrary->GetAt(i);
        if (parameter != m_pEdited && parameter->name == name)
            return false;
    }
    return true;
}
