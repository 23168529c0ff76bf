// CTableData and the three data-centre tables: rows found by a depth-first walk of the
// component tree, cells in display units, totals, and the HTML fragment of the report.
#include "viewer/document/CTableData.h"

#include "viewer/treenodes/CObjManNode.h"

#include "viewer/fields/CDeviceParamValues.h"
#include "viewer/fields/CPlotComponent.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/TextEscape.h"

#include <cfloat>
#include <cstdio>
#include <string>

namespace
{
// Turns the component tree into tables of text cells. Each derived constructor hands its columns
// to the base, lets BuildRows collect rows through a static builder of CObjManGroupComp, and then
// adds up its totals from the stored values. Rows keep SI values, and conversion happens only when
// GetCellText formats a cell, which FormatHtml also goes through. The derived classes adjust cells
// by overriding GetTextCell, IsMissing and GetCellColour. The units table and the row nodes are
// held by reference or pointer, so both must outlive their use here.
constexpr int kTableLengthKind = 9;
constexpr int kTablePowerKind = 14;
constexpr int kTablePressureKind = 15;
constexpr int kTableTemperatureKind = 19;
constexpr int kTableVolumeFlowKind = 28;
// A device parameter code, not a units-table kind like the constants above; that it equals
// kTablePowerKind is only a coincidence of numbers.
constexpr int kVolumeFlowCode = 14;
/// A temperature below this many kelvin stands for a value that was never computed.
constexpr double kMissingTemperature = 1.0;
// A COLORREF holds red in its lowest byte, so 255 is pure red.
constexpr COLORREF kRed = 255;

// Rounds to one decimal: 23.46 gives "23.5", and a small 0.04 shows as "0.0". Text longer than the
// buffer is cut, not overrun.
CString FormatOneDecimal(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

/// A temperature column's value that stands for none: tested on the kelvin value, so that a
/// real temperature below 1 in the display unit still shows.
bool IsMissingTemperature(const std::vector<TTableColumn>& columns, int column, double si)
{
    // The column is not range-checked here; GetCellText has done so before it asks IsMissing.
    return columns[static_cast<std::size_t>(column)].unitKind == kTableTemperatureKind &&
           si < kMissingTemperature;
}
} // namespace

int CTableData::GetColumnUnitKind(int column) const
{
    if (column < 0 || column >= GetColumnCount())
        return -1;
    return m_columns[static_cast<std::size_t>(column)].unitKind;
}

const char* CTableData::GetColumnName(int column) const
{
    if (column < 0 || column >= GetColumnCount())
        return "";
    return m_columns[static_cast<std::size_t>(column)].heading;
}

CObjManNode* CTableData::GetRowNode(int row) const
{
    if (row < 0 || row >= GetRowCount())
        return nullptr;
    return m_rows[static_cast<std::size_t>(row)].node;
}

// The index counts the builder's values, not the table's columns: in the rack table, column 5
// shows value 7. A short row yields 0, so totals can add it without a check, and a temperature
// read that way shows as "-".
double CTableData::GetValue(int row, int index) const
{
    if (row < 0 || row >= GetRowCount() || index < 0)
        return 0.0;
    const TResultRow& values = m_rows[static_cast<std::size_t>(row)].values;
    return static_cast<std::size_t>(index) < values.size() ? values[static_cast<std::size_t>(index)]
                                                           : 0.0;
}

// Puts the selected unit's name where the heading has its placeholder: with a unit named "m", "X
// Position (%s)" becomes "X Position (m)". Text columns keep their heading, a column out of range
// gives an empty one, and a quantity without a unit leaves empty brackets.
CString CTableData::FormatHeading(int column) const
{
    const int kind = GetColumnUnitKind(column);
    const std::string heading = GetColumnName(column);
    const std::size_t at = heading.find("%s");
    if (kind < 0 || at == std::string::npos)
        return CString(heading.c_str());
    const TQuantityDef* quantity = m_units.GetQuantity(kind);
    const TUnitDef* unit = quantity ? quantity->GetSelectedUnit() : nullptr;
    std::string formatted = heading;
    formatted.replace(at, 2, unit ? unit->GetName().GetString() : "");
    return CString(formatted.c_str());
}

// Only column 0 has text by default; a table with another text column must override this or that
// column stays blank.
CString CTableData::GetTextCell(const TRow& row, int column) const
{
    return column == 0 && row.node ? row.node->GetName() : CString();
}

bool CTableData::IsMissing(int, double) const
{
    return false;
}

bool CTableData::GetCellText(int row, int column, CString& text, COLORREF& colour) const
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount())
        return false;
    const TRow& entry = m_rows[static_cast<std::size_t>(row)];
    const TTableColumn& def = m_columns[static_cast<std::size_t>(column)];
    // Set before the text and number cases part, so both kinds of cell get a colour. An invalid
    // row or column has already returned with both outputs untouched.
    colour = GetCellColour(entry, column);
    // Text columns carry -1 as value and must leave here, before a value is looked up or
    // converted.
    if (def.value < 0)
    {
        text = GetTextCell(entry, column);
        return true;
    }
    const double si = GetValue(row, def.value);
    // Tested before conversion: 273.65 K is a real reading and shows as 0.5 in Celsius, though the
    // displayed number is below 1.
    if (IsMissing(column, si))
        text = "-";
    else
        text = FormatOneDecimal(m_units.ToDisplay(def.unitKind, si, false));
    return true;
}

CString CTableData::FormatHtml() const
{
    // A table without rows adds nothing to the report, not even its title.
    if (GetColumnCount() == 0 || GetRowCount() == 0)
        return CString();
    std::string html = std::string("<h3>") + EscapeHtml(GetTitle()).GetString() + "</h3>";
    html += "<table class='pcb' bgcolor='#000000' border='0' cellspacing='1' cellpadding='2'>";
    html += "<tr bgcolor='#EEEEDD'>";
    for (int c = 0; c < GetColumnCount(); ++c)
        html += std::string("<td>") + EscapeHtml(FormatHeading(c)).GetString() + "</td>";
    html += "</tr>";
    for (int r = 0; r < GetRowCount(); ++r)
    {
        html += "<tr bgcolor='#FFFFFF'>";
        for (int c = 0; c < GetColumnCount(); ++c)
        {
            CString text;
            COLORREF colour = 0;
            (void)GetCellText(r, c, text, colour);
            char cell[160];
            // Unpacks the COLORREF from its low byte up, so 255 becomes rgb(255,0,0). Each part is
            // masked to at most three digits, which keeps the text well within the buffer.
            std::snprintf(cell, sizeof cell,
                          "<td> <span class='value' style='color:rgb(%d,%d,%d)'>",
                          static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                          static_cast<int>((colour >> 16) & 0xFF));
            html += cell;
            // Node names come from the model and may hold markup characters, so the cell text is
            // escaped.
            html += EscapeHtml(text).GetString();
            html += "</span></td>";
        }
        html += "</tr>";
    }
    html += "</table><br>\n";
    return CString(html.c_str());
}

// Rows come out in tree order. The root itself is neither visited nor offered to the builder; only
// what lies below it is.
void CTableData::BuildRows(const CObjManGroup* root, TRowBuilder builder,
                           const std::function<void(const CObjManNode&)>& visit)
{
    if (!root)
        return;
    for (int i = 0; i < root->GetChildCount(); ++i)
    {
        CObjManNode* child = root->GetChild(i);
        // Called before the group test, so the visitor also sees leaf nodes, and sees a row's own
        // node before it is accepted.
        if (visit)
            visit(*child);
        const auto* group = dynamic_cast<const CObjManGroup*>(child);
        if (!group)
            continue;
        // Fresh for each child, so values left by a builder that then declines never reach another
        // row.
        TResultRow values;
        // An accepted group is not entered, so devices nested in it make no rows of their own and
        // do not count in the totals; the visitor does not see them either.
        if (builder(child, values))
            m_rows.push_back({child, std::move(values)});
        else
            BuildRows(group, builder, visit);
    }
}

// ---- CRACs and cooling devices ---------------------------------------------------------------

CCRACData::CCRACData(const CObjManGroup* root, const CUnitsTable& units)
    : CTableData(units, {{"Name", -1, -1},
                         {"Type", -1, -1},
                         {"X Position (%s)", kTableLengthKind, 0},
                         {"Y Position (%s)", kTableLengthKind, 1},
                         {"Airflow (%s)", kTableVolumeFlowKind, 2},
                         {"T Return (%s)", kTableTemperatureKind, 3},
                         {"T Supply (%s)", kTableTemperatureKind, 4},
                         {"Cooling Capacity (%s)", kTablePowerKind, 5}})
{
    BuildRows(root, &CObjManGroupComp::GetCracTableRow);
    for (int r = 0; r < GetRowCount(); ++r)
    {
        // Value indices, not columns: value 2 is the airflow, shown in column 4, and value 5 the
        // cooling capacity, shown in column 7. Both sums stay in SI.
        m_totalAirflow += GetValue(r, 2);
        m_totalCoolingCapacity += GetValue(r, 5);
    }
}

// The type has no stored value; it is read from the node's image index each time the cell is asked
// for.
CString CCRACData::GetTextCell(const TRow& row, int column) const
{
    if (column != 1)
        return CTableData::GetTextCell(row, column);
    const int image = row.node ? row.node->GetImageIndex() : 0;
    return image == CObjManGroupComp::kCracImage            ? "CRAC"
           : image == CObjManGroupComp::kCoolingDeviceImage ? "Cooling Device"
                                                            : "Unknown";
}

bool CCRACData::IsMissing(int column, double si) const
{
    return IsMissingTemperature(m_columns, column, si);
}

// ---- Racks ------------------------------------------------------------------------------------

CRackData::CRackData(const CObjManGroup* root, const CUnitsTable& units)
    : CTableData(units, {{"Name", -1, -1},
                         {"X Position (%s)", kTableLengthKind, 0},
                         {"Y Position (%s)", kTableLengthKind, 1},
                         {"Heat Load (%s)", kTablePowerKind, 2},
                         {"Airflow (%s)", kTableVolumeFlowKind, 3},
                         {"Cable Cutout Airflow (%s)", kTableVolumeFlowKind, 7},
                         {"T Max Inlet (%s)", kTableTemperatureKind, 4},
                         {"T Max Inlet Allowed (%s)", kTableTemperatureKind, 6},
                         {"T Max Outlet (%s)", kTableTemperatureKind, 5}})
{
    // The builder's order differs from the column order: the allowed inlet temperature is value 6
    // but stands before the outlet, value 5. A change to the builder's order must be carried into
    // the columns, the sums below and GetCellColour.
    BuildRows(root, &CObjManGroupComp::GetRackTableRow);
    for (int r = 0; r < GetRowCount(); ++r)
    {
        m_totalAirflow += GetValue(r, 3);
        m_totalHeatLoad += GetValue(r, 2);
        m_totalCutoutAirflow += GetValue(r, 7);
    }
}

bool CRackData::IsMissing(int column, double si) const
{
    return IsMissingTemperature(m_columns, column, si);
}

COLORREF CRackData::GetCellColour(const TRow& row, int column) const
{
    // The hottest inlet above what the rack allows; a rack that allows no maximum (the
    // lowest double) is never over it.
    if (column != 6 || row.values.size() < 7 || row.values[6] < kMissingTemperature)
        return 0;
    // An inlet of 300.15 K against an allowed 298.15 K turns red; an equal one does not. Column 6
    // is the inlet column, while the 4 and 6 used here are value indices, covered by the size
    // check above.
    return row.values[4] > row.values[6] ? kRed : 0;
}

// ---- Tiles ------------------------------------------------------------------------------------

CTileData::CTileData(const CObjManGroup* root, const CUnitsTable& units)
    : CTableData(units, {{"Name", -1, -1},
                         {"X Position (%s)", kTableLengthKind, 0},
                         {"Y Position (%s)", kTableLengthKind, 1},
                         {"Airflow (%s)", kTableVolumeFlowKind, 2},
                         {"T Average (%s)", kTableTemperatureKind, 3},
                         {"P Average (%s)", kTablePressureKind, 4}})
{
    // One walk does two jobs: the builder collects the tile rows while the visitor picks out the
    // floor and ceiling parts needed for the leakage below.
    BuildRows(root, &CObjManGroupComp::GetTileTableRow,
              [this](const CObjManNode& node)
              {
                  const auto* component = dynamic_cast<const CObjManComp*>(&node);
                  if (!component || component->GetParts().empty())
                      return;
                  // Only the component's first part is kept, and a later component of the same
                  // name replaces an earlier one.
                  if (node.GetName() == "Floor")
                      m_floor = component->GetParts().front();
                  else if (node.GetName() == "Ceiling")
                      m_ceiling = component->GetParts().front();
              });
    // Gives 0 when the component was not found or its part has no device parameters, so a model
    // without a floor or ceiling still builds its table.
    const auto leakage = [](const CPlotComponent* part)
    {
        double value = 0.0;
        const CDeviceParamValues* values = part ? part->GetDeviceParams(-1) : nullptr;
        if (values)
            (void)values->FindValue(kVolumeFlowCode, value);
        return value;
    };
    m_floorLeakage = leakage(m_floor);
    m_ceilingLeakage = leakage(m_ceiling);

    // Starting at opposite extremes lets the first row set both: airflows 0.2 and 0.6 give minimum
    // 0.2, maximum 0.6 and average 0.4.
    double minimum = DBL_MAX, maximum = -DBL_MAX;
    for (int r = 0; r < GetRowCount(); ++r)
    {
        const double airflow = GetValue(r, 2);
        m_totalAirflow += airflow;
        if (airflow < minimum)
            minimum = airflow;
        if (airflow > maximum)
            maximum = airflow;
    }
    // Without tiles there is nothing to divide by, and the average keeps its initial 0.
    if (GetRowCount() > 0)
        m_averageAirflow = m_totalAirflow / GetRowCount();
    // Keeps the starting extremes from being stored as results: with no rows, or only NaN
    // airflows, which fail both comparisons, minimum and maximum stay 0.
    if (GetRowCount() > 0 && minimum != DBL_MAX && maximum != -DBL_MAX)
    {
        m_minimumAirflow = minimum;
        m_maximumAirflow = maximum;
    }
}
