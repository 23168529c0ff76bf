// CModelParamGroups: the model parameters of a step sorted into titled groups (temperatures,
// flow rates, pressures, convergence, ...) by a built-in table of names; parameters no slot
// names go to "Miscellaneous", and the "Hidden Parameters" are never printed.
#pragma once

#include "platform/CString.h"

#include <memory>
#include <vector>

class CModelParam;
class CUnitsTable;

/// One titled group; its parameters are not owned.
struct CModelParamGroup
{
    CString m_title;
    std::vector<const CModelParam*> m_params;
};

class CModelParamGroups
{
public:
    /// Groups `params` anew by the built-in table.
    void Build(const std::vector<std::unique_ptr<CModelParam>>& params);
    void Clear() { m_groups.clear(); }
    /// The first parameter of that exact name, in group then slot order; null when none.
    const CModelParam* FindParam(const char* name) const;
    /// The rows of every printed group, RTF or HTML.
    CString FormatAll(bool rtf, const CUnitsTable& units) const;

    const std::vector<CModelParamGroup>& GetGroups() const { return m_groups; }

private:
    std::vector<CModelParamGroup> m_groups;
};
