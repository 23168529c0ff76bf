// CModelParamGroups: the model parameters in titled groups.
#include "viewer/document/CModelParamGroups.h"

#include "viewer/reader/CModelParam.h"

#include "viewer/fields/RowTemplate.h"

#include <cstring>
#include <initializer_list>

namespace
{

constexpr TRowTemplate kGroupRow = {290, 342};
// Build looks this title up among the groups and appends unmatched parameters there, so
// kGroupTable must keep a row with it.
constexpr const char* kMiscellaneous = "Miscellaneous";
constexpr const char* kHidden = "Hidden Parameters";

struct TGroupRow
{
    const char* title;
    // The backing arrays live as long as kGroupTable because its rows are initialized in place; a
    // list assigned to a row later would dangle.
    std::initializer_list<const char*> slots;
};

// Titles and slot names in order; "" is a separator slot, filled only by a separator row.
const TGroupRow kGroupTable[] = {
    {"Data Center Summary",
     {"Number of CRACs", "Total CRACs Flow Rate", "Total CRACs Cooling Capacity", "",
      "Number of Racks", "Total Racks Flow Rate", "Total Racks Heat Load",
      "Total Cable Cutout Flow Rate", "", "Number of Tiles", "Total Tiles Flow Rate",
      "Average Tiles Flow Rate", "Maximum Tiles Flow Rate", "Minimum Tiles Flow Rate", "",
      "Floor Leakage Flow Rate", "Ceiling Leakage Flow Rate"}},
    {"Heat Transfer Rate",
     {"Total Heat Transfer Rate", "Convection Heat Transfer Rate",
      "Conduction Heat Transfer Rate", "Radiation Heat Transfer Rate"}},
    {"Temperature",
     {"Min Temperature", "Max Temperature", "Average Temperature", "Min Gas Temperature",
      "Max Gas Temperature", "Average Gas Temperature"}},
    {"Flow Rate", {"Mass Flow Rate", "Volumetric Flow Rate"}},
    {"Pressure", {"Min Pressure", "Max Pressure", "Average Pressure"}},
    {kMiscellaneous, {"", "Gas Volume Fraction", "Total Gas Mass"}},
    {"Convergence Parameters",
     {"Number of Iterations", "Pressure Residual", "Velocity X Residual", "Velocity Y Residual",
      "Velocity Z Residual", "Temperature Residual"}},
    {kHidden,
     {"x Min Temperature", "y Min Temperature", "z Min Temperature", "x Max Temperature",
      "y Max Temperature", "z Max Temperature"}},
};

} // namespace

// Works in three passes: lay out one null slot per table name, put each parameter into its slots,
// then drop what stayed empty. The groups keep raw pointers to the objects in `params`, so they
// must be rebuilt or cleared before those objects go.
void CModelParamGroups::Build(const std::vector<std::unique_ptr<CModelParam>>& params)
{
    m_groups.clear();
    std::vector<std::vector<const char*>> slotNames;
    for (const TGroupRow& row : kGroupTable)
    {
        CModelParamGroup group;
        group.m_title = row.title;
        group.m_params.assign(row.slots.size(), nullptr);
        m_groups.push_back(std::move(group));
        // slotNames[g][s] names the slot m_groups[g].m_params[s], so no group or slot may be
        // erased until the matching is over.
        slotNames.emplace_back(row.slots);
    }
    // Taken only after the last push_back, which could move the groups.
    CModelParamGroup* miscellaneous = nullptr;
    for (CModelParamGroup& group : m_groups)
        if (group.m_title == kMiscellaneous)
            miscellaneous = &group;
    for (const std::unique_ptr<CModelParam>& param : params)
    {
        bool matched = false;
        // The loops do not stop at a match: a parameter takes every free slot of its name, so the
        // first row with an empty name fills all four separator slots. A second parameter of a
        // name already placed finds no slot and goes to Miscellaneous.
        for (std::size_t g = 0; g < m_groups.size(); ++g)
            for (std::size_t s = 0; s < slotNames[g].size(); ++s)
                if (!m_groups[g].m_params[s] && param->m_name == slotNames[g][s])
                {
                    m_groups[g].m_params[s] = param.get();
                    matched = true;
                }
        if (!matched)
            miscellaneous->m_params.push_back(param.get());
    }
    for (CModelParamGroup& group : m_groups)
    {
        // Unfilled slots must go first, because the next loop dereferences each pointer.
        std::erase(group.m_params, nullptr);
        bool onlySeparators = true;
        for (const CModelParam* param : group.m_params)
            onlySeparators = onlySeparators && param->m_name.IsEmpty();
        // Separators alone are no content: without data-centre rows, a single separator row would
        // still leave three entries in "Data Center Summary".
        if (onlySeparators)
            group.m_params.clear();
    }
    std::erase_if(m_groups, [](const CModelParamGroup& group) { return group.m_params.empty(); });
}

// The hidden group is searched too. The comparison is case-sensitive, and `name` must not be null.
const CModelParam* CModelParamGroups::FindParam(const char* name) const
{
    for (const CModelParamGroup& group : m_groups)
        for (const CModelParam* param : group.m_params)
            if (std::strcmp(param->m_name, name) == 0)
                return param;
    return nullptr;
}

CString CModelParamGroups::FormatAll(bool rtf, const CUnitsTable& units) const
{
    CString out;
    for (const CModelParamGroup& group : m_groups)
    {
        if (group.m_title == kHidden)
            continue;
        CString rows;
        for (const CModelParam* param : group.m_params)
            rows += param->Format(rtf, units);
        // Only the title is escaped here; the rows go in as Format returned them.
        out += FillRowTemplate(kGroupRow, rtf, {EscapeRowText(rtf, group.m_title), rows});
    }
    return out;
}
