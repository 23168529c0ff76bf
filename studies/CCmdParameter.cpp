// The user parameters' stored forms.
#include "studies/CCmdParameter.h"

#include "foundation/ArchiveValues.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <algorithm>
#include <cstdint>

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

void ReadLinks(CArchive& ar, std::vector<CCmdParameter*>& links)
{
    const std::int32_t count = ReadStoredCount(ar, 2);
    links.clear();
    for (std::int32_t i = 0; i < count; ++i)
        links.push_back(static_cast<CCmdParameter*>(ar.ReadObject(RUNTIME_CLASS(CCmdParameter))));
}
} // namespace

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

CCmdParameter* CCmdParametersLib::FindByName(const CString& name) const
{
    for (const auto& parameter : m_parameters)
        if (parameter->name == name)
            return parameter.Get();
    return nullptr;
}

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
    std::vector<CCmdParameter*> strays;
    for (const auto& parameter : m_parameters)
    {
        for (auto* links : {&parameter->masters, &parameter->dependents})
        {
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
        const ObjRefHolder<CCmdParameter> release(stray);
    }
}
