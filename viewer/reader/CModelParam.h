// CModelParam and its kinds: one model parameter of a time step (a named result value: an
// integer, a real, a vector or a text, optionally of a physical quantity), as the plot file
// gives it or as the viewer adds it, with its row in the current-object view's rich text and
// in the HTML report. An empty name and value make a separator row.
#pragma once

#include "platform/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CUnitsTable;

class CModelParam
{
public:
    CModelParam(const char* name, int unitKind) : m_name(name), m_unitKind(unitKind) {}
    CModelParam(const CModelParam&) = delete;
    CModelParam& operator=(const CModelParam&) = delete;
    virtual ~CModelParam() = default;

    /// The parameter's row: RTF when `rtf`, else HTML. Names, unit names and texts are
    /// escaped for the form; values with a quantity are shown in its selected unit.
    virtual CString Format(bool rtf, const CUnitsTable& units) const = 0;

    CString m_name;
    /// Quantity index in the units table; -1 none.
    int m_unitKind = -1;
};

class CIntModelParam : public CModelParam
{
public:
    CIntModelParam(const char* name, int unitKind, std::int32_t value)
        : CModelParam(name, unitKind), m_value(value)
    {
    }
    CString Format(bool rtf, const CUnitsTable& units) const override;
    std::int32_t m_value;
};

class CScalarModelParam : public CModelParam
{
public:
    CScalarModelParam(const char* name, int unitKind, double value)
        : CModelParam(name, unitKind), m_value(value)
    {
    }
    CString Format(bool rtf, const CUnitsTable& units) const override;
    double m_value;
};

class CVectorModelParam : public CModelParam
{
public:
    CVectorModelParam(const char* name, int unitKind, double x, double y, double z)
        : CModelParam(name, unitKind), m_value{x, y, z}
    {
    }
    CString Format(bool rtf, const CUnitsTable& units) const override;
    double m_value[3];
};

class CStringModelParam : public CModelParam
{
public:
    CStringModelParam(const char* name, const char* value) : CModelParam(name, -1), m_value(value)
    {
    }
    CString Format(bool rtf, const CUnitsTable& units) const override;
    CString m_value;
};

/// The value of the real parameter named `name` among `params`; false (and `value` as it was)
/// when there is none of that name and kind.
bool FindScalarModelParam(const std::vector<std::unique_ptr<CModelParam>>& params, const char* name,
                          double& value);
