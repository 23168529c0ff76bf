// The user parameters: values, links and the renaming of formulas, the library with its
// formula links, and their stored forms.
#include "studies/CCmdParameter.h"

#include "studies/CCmdParameterFormulaEval.h"

#include "foundation/ArchiveValues.h"
#include "foundation/TExprComp.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

IMPLEMENT_SERIAL(CCmdParameter, CObjBase, 0)
IMPLEMENT_SERIAL(CCmdParametersLib, CObject, 0)

namespace
{

void WriteLinks(CArchive& ar, const std::vector<CCmdParameter*>& links)
{
    ar << static_cast<std::int32_t>(links.size());
    for (const CCmdParameter* link : links)
        ar.WriteObject(link);
}

// Takes the pointers as the archive gives them, null included. The library's Serialize later
// removes those that are not its members.
void ReadLinks(CArchive& ar, std::vector<CCmdParameter*>& links)
{
    const std::int32_t count = ReadStoredCount(ar, 2);
    links.clear();
    for (std::int32_t i = 0; i < count; ++i)
        links.push_back(static_cast<CCmdParameter*>(ar.ReadObject(RUNTIME_CLASS(CCmdParameter))));
}
/// Removes the first occurrence of `link`, keeping the order of the rest.
void RemoveFirst(std::vector<CCmdParameter*>& links, const CCmdParameter* link)
{
    const auto found = std::find(links.begin(), links.end(), link);
    if (found != links.end())
        links.erase(found);
}

/// Characters that end a name in a formula. Blanks and tabs separate names as the
/// expression compiler reads them, so "a +1" names a.
bool IsNameSeparator(char c)
{
    // A blank is no separator: "a +1" names no parameter a.
    return c != '\0' && std::strchr("+-*/^(),;:?![]{}!~%&|<>=.", c) != nullptr;
}
} // namespace

// ---- Values ---------------------------------------------------------------------------------

int CCmdParameter::AddValue(double value)
{
    values.push_back(value);
    return 1;
}

int CCmdParameter::GetValue(int index, double& value) const
{
    if (index < 0 || index >= GetValueCount())
        return 0;
    value = values[static_cast<std::size_t>(index)];
    return 1;
}

int CCmdParameter::SetValue(int index, double value)
{
    if (index < 0 || index >= GetValueCount())
        return 0;
    values[static_cast<std::size_t>(index)] = value;
    return 1;
}

// On a non-empty list a negative index removes nothing and still returns 1. An empty list or an
// index past the end returns 0.
int CCmdParameter::RemoveValue(int index)
{
    if (values.empty() || index >= GetValueCount())
        return 0;
    if (index < 0)
        return 1;
    values.erase(values.begin() + index);
    return 1;
}

int CCmdParameter::ClearValues()
{
    values.clear();
    return 1;
}

// A parameter of kind kFunction gives 0 even when it holds values, and the argument is then left
// as it was.
int CCmdParameter::GetMinValue(double& value) const
{
    if (values.empty() || dependencyKind == kFunction)
        return 0;
    value = *std::min_element(values.begin(), values.end());
    return 1;
}

int CCmdParameter::GetMaxValue(double& value) const
{
    if (values.empty() || dependencyKind == kFunction)
        return 0;
    value = *std::max_element(values.begin(), values.end());
    return 1;
}

// ---- Links ----------------------------------------------------------------------------------

int CCmdParameter::HasMaster(const CCmdParameter* parameter) const
{
    return std::find(masters.begin(), masters.end(), parameter) != masters.end() ? 1 : 0;
}

// Each link is stored on both sides as a plain pointer, so this parameter is first taken out of
// its partners' lists and then forgets them. Clearing its own lists first would lose the way to
// the partners and leave them pointing here.
void CCmdParameter::Unlink()
{
    for (CCmdParameter* dependent : dependents)
        if (dependent)
            RemoveFirst(dependent->masters, this);
    for (CCmdParameter* master : masters)
        if (master)
            RemoveFirst(master->dependents, this);
    masters.clear();
    dependents.clear();
}

// Replaces whole names only. Renaming a to x turns "a+ab*a" into "x+ab*x": the a in "ab" is
// followed by a letter, not a separator.
CString RenameInFormula(const CString& formula, const CString& oldName, const CString& newName)
{
    if (formula == oldName)
        return newName;
    // An empty name would be found at every position without moving the search forward, so the
    // loop below might never end.
    if (oldName.IsEmpty())
        return formula;
    // The search is case-sensitive: the parameter's name as the user wrote it is what moves.
    const std::string& from = oldName.str();
    std::string result = formula.str();
    std::size_t position = result.find(from);
    while (position != std::string::npos)
    {
        const std::size_t end = position + from.size();
        const bool wholeName = (position == 0 || IsNameSeparator(result[position - 1])) &&
                               (end >= result.size() || IsNameSeparator(result[end]));
        if (wholeName)
        {
            result.replace(position, from.size(), newName.str());
            // The search goes on behind the inserted text. Otherwise, renaming a to "a.1" would
            // find the new a again, since the dot is a separator, and never finish.
            position = result.find(from, position + newName.str().size());
        }
        else
            position = result.find(from, end);
    }
    return CString(std::move(result));
}

// Must run while the parameter still has its old name, which is what the formulas are searched
// for. The name itself is not changed here.
void CCmdParameter::RenameInFormulas(const CString& newName)
{
    if (newName == name)
        return;
    for (CCmdParameter* dependent : dependents)
        if (dependent && dependent->dependencyKind == kFunction)
            dependent->formula = RenameInFormula(dependent->formula, name, newName);
}

// The format has no field tags, so loading must read in exactly the order of storing: name, type,
// values, masters, dependents, formula, kind.
void CCmdParameter::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteCString(name);
        ar << static_cast<std::int32_t>(type);
        ar << static_cast<std::int32_t>(values.size());
        for (const double value : values)
            ar << value;
        WriteLinks(ar, masters);
        WriteLinks(ar, dependents);
        ar.WriteCString(formula);
        ar << static_cast<std::int32_t>(dependencyKind);
        return;
    }
    ar.ReadCString(name);
    std::int32_t storedType = -1;
    ar >> storedType;
    type = storedType;
    const std::int32_t count = ReadStoredCount(ar, sizeof(double));
    values.assign(static_cast<std::size_t>(count), 0.0);
    for (double& value : values)
        ar >> value;
    ReadLinks(ar, masters);
    ReadLinks(ar, dependents);
    ar.ReadCString(formula);
    std::int32_t kind = 0;
    ar >> kind;
    dependencyKind = kind;
}

// Compares names exactly, letter case included, unlike the search that formula links use.
CCmdParameter* CCmdParametersLib::FindByName(const CString& name) const
{
    for (const auto& parameter : m_parameters)
        if (parameter->name == name)
            return parameter.Get();
    return nullptr;
}

std::vector<CCmdParameter*> CCmdParametersLib::FindAllByNameNoCase(const CString& name) const
{
    std::vector<CCmdParameter*> found;
    for (const auto& parameter : m_parameters)
        if (parameter->name.CompareNoCase(name) == 0)
            found.push_back(parameter.Get());
    return found;
}

// Gives up the library's hold on the parameter and moves later ones down by one index. Links are
// not touched here.
bool CCmdParametersLib::RemoveAt(int index)
{
    if (index < 0 || index >= GetCount())
        return false;
    m_parameters.erase(m_parameters.begin() + index);
    return true;
}

// Checks everything before it changes anything: the formula is compiled and its masters are
// collected first, so a refused formula leaves the existing links as they were.
int CCmdParametersLib::LinkFormula(CCmdParameter& parameter) const
{
    CCmdParameterFormulaEval names;
    names.Init(this);
    TExprComp compiler;
    TExprProgram program;
    try
    {
        compiler.Compile(parameter.formula, program);
    }
    catch (const TEEEBase&)
    {
        return kFormulaInvalid;
    }
    std::vector<CCmdParameter*> masters;
    for (int i = 0; i < compiler.GetNameCount(); ++i)
    {
        const CString used(compiler.GetName(i));
        const std::vector<CCmdParameter*> found = FindAllByNameNoCase(used);
        // Two parameters that differ only in letter case: the evaluator would take the
        // first, which the user cannot tell from the formula.
        if (found.size() > 1)
            return kFormulaInvalid;
        // Parameters are looked up before reserved names, so a parameter with a reserved name is
        // linked as a master. A reserved name without such a parameter is accepted and makes no
        // link.
        if (found.empty())
        {
            if (!IsReservedFormulaName(used))
                return kFormulaInvalid;
            continue;
        }
        CCmdParameter* named = found.front();
        // Only independent parameters may be masters, so a formula cannot build on the result of
        // another formula.
        if (named->dependencyKind != CCmdParameter::kIndependent)
            return kFormulaUsesDependent;
        // A name used several times, as in "a*a", gives one link.
        if (std::find(masters.begin(), masters.end(), named) == masters.end())
            masters.push_back(named);
    }
    // The old links must go before the new ones are entered, or masters no longer used would keep
    // this parameter as a dependent. Unlink also clears its own dependents.
    parameter.Unlink();
    for (CCmdParameter* master : masters)
    {
        // Both sides are entered, as Unlink and RenameInFormulas rely on finding the partners from
        // either end.
        master->AddDependent(&parameter);
        parameter.AddMaster(master);
    }
    return kFormulaLinked;
}

// Apply this once to a set of old types, because new indices overlap old ones: a type 17 becomes
// 20, and a second run would make it 28. Types not in the table stay as they are.
void CCmdParametersLib::RemapOldQuantityTypes()
{
    // (old, new) quantity indices of the units table; the first matching pair applies.
    static constexpr int kPairs[][2] = {{2, 2},   {-1, -1}, {10, 9}, {13, 14},
                                        {17, 20}, {19, 25}, {20, 28}};
    for (const auto& parameter : m_parameters)
    {
        for (const auto& pair : kPairs)
        {
            if (parameter->type == pair[0])
            {
                parameter->type = pair[1];
                // Without leaving the loop here, a 17 just changed to 20 would also match the
                // later pair for 20 and end as 28.
                break;
            }
        }
    }
}

// Loading has three stages: read all parameters, remove links to non-members, then release those
// strays. Membership can be judged only when the whole list is read, since a link may name a
// parameter that comes later.
void CCmdParametersLib::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(m_parameters.size());
        for (const auto& parameter : m_parameters)
            ar.WriteObject(parameter.Get());
        return;
    }
    m_parameters.clear();
    const std::int32_t count = ReadStoredCount(ar, 2);
    for (std::int32_t i = 0; i < count; ++i)
    {
        // The holder takes its reference at once, so the object is held until it moves into the
        // list.
        ObjRefHolder<CCmdParameter> parameter(
            static_cast<CCmdParameter*>(ar.ReadObject(RUNTIME_CLASS(CCmdParameter))));
        if (!parameter)
            ar.ThrowException(CArchiveException::genericException);
        m_parameters.push_back(std::move(parameter));
    }
    // Links may only name parameters of the library: anything else that a damaged file names
    // is held by nobody and would be a pointer to nothing later.
    const auto isMember = [this](const CCmdParameter* link)
    {
        return std::any_of(m_parameters.begin(), m_parameters.end(),
                           [link](const auto& member) { return member.Get() == link; });
    };
    // Each stray is listed once, however many links name it, because releasing it twice could
    // touch an object already deleted.
    std::vector<CCmdParameter*> strays;
    for (const auto& parameter : m_parameters)
    {
        for (auto* links : {&parameter->masters, &parameter->dependents})
        {
            // Strays are noted before the erase below, which removes the pointers to them. Null
            // links are not noted but are erased too, as no member is null.
            for (CCmdParameter* link : *links)
                if (link && !isMember(link) &&
                    std::find(strays.begin(), strays.end(), link) == strays.end())
                    strays.push_back(link);
            links->erase(std::remove_if(links->begin(), links->end(),
                                        [&](const CCmdParameter* link) { return !isMember(link); }),
                         links->end());
        }
    }
    // A stray is let go like any counted object: a reference taken and given back deletes it
    // unless someone else (the archive) still holds one.
    for (CCmdParameter* stray : strays)
    {
        // This runs only after all members' lists are cleaned, so none of them still points to an
        // object deleted here.
        const ObjRefHolder<CCmdParameter> release(stray);
    }
}
