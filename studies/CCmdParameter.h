// CCmdParameter: one user parameter of a project: a name, the quantity its values are in, the
// values, and its links (the parameters it depends on and those that depend on it) with the
// formula of a function parameter. CCmdParametersLib is the project's list of them.
#pragma once

#include "model/CObjBase.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CString.h"

#include <vector>

class CArchive;

class CCmdParameter : public CObjBase
{
    DECLARE_SERIAL(CCmdParameter)

public:
    CCmdParameter() = default;

    /// Name, type, values, masters, dependents (as object references), formula, kind.
    void Serialize(CArchive& ar) override;

    CString name;
    /// Quantity index of the units table; -1 dimensionless.
    int type = -1;
    std::vector<double> values;
    /// Not counted: the parameters this one depends on.
    std::vector<CCmdParameter*> masters;
    /// Not counted: the parameters that have this one among their masters.
    std::vector<CCmdParameter*> dependents;
    CString formula;
    /// 0 independent, 1 linked, 2 function.
    int dependencyKind = 0;
};

class CCmdParametersLib : public CObject
{
    DECLARE_SERIAL(CCmdParametersLib)

public:
    CCmdParametersLib() = default;

    /// A count, then each parameter as an object reference.
    void Serialize(CArchive& ar) override;

    int GetCount() const { return static_cast<int>(m_parameters.size()); }
    CCmdParameter* GetAt(int index) const
    {
        return m_parameters[static_cast<std::size_t>(index)].Get();
    }
    /// Keeps a reference to the parameter.
    void Add(CCmdParameter* parameter) { m_parameters.emplace_back(parameter); }
    /// The first parameter whose name is byte-for-byte equal; null when none.
    CCmdParameter* FindByName(const CString& name) const;

private:
    std::vector<ObjRefHolder<CCmdParameter>> m_parameters;
};
