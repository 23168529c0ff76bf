// CTableData, CCRACData, CRackData and CTileData: the data-centre tables of a loaded result,
// one row per CRAC or cooling device, rack, or floor or ceiling tile, built from the component
// tree at the current time step together with their totals. A table never changes once built.
#pragma once

#include "viewer/document/ITableData.h"

#include "viewer/treenodes/CObjManComp.h"

#include <functional>
#include <vector>

class CObjManGroup;
class CPlotComponent;
class CUnitsTable;

/// One column of a data-centre table.
struct TTableColumn
{
    const char* heading;
    /// The quantity index, -1 for text.
    int unitKind;
    /// The row value shown; -1 for a text column.
    int value;
};

class CTableData : public ITableData
{
public:
    /// Finds a table's row in a group (the table's row builder).
    using TRowBuilder = bool (*)(const CObjManNode*, TResultRow&);

    int GetColumnCount() const override { return static_cast<int>(m_columns.size()); }
    int GetColumnUnitKind(int column) const override;
    const char* GetColumnName(int column) const override;
    int GetRowCount() const override { return static_cast<int>(m_rows.size()); }
    bool GetCellText(int row, int column, CString& text, COLORREF& colour) const override;
    CObjManNode* GetRowNode(int row) const override;
    CString FormatHtml() const override;

    /// The row's value `index` in SI; 0 outside the row.
    double GetValue(int row, int index) const;
    /// The heading of a column with the name of its quantity's display unit.
    CString FormatHeading(int column) const;

protected:
    struct TRow
    {
        CObjManNode* node; // not owned
        TResultRow values;
    };

    CTableData(const CUnitsTable& units, std::vector<TTableColumn> columns)
        : m_units(units), m_columns(std::move(columns))
    {
    }
    /// Walks the tree below `root` depth first: a group the builder answers for is a row (and
    /// is not searched further), any other group is searched. `visit` sees every node walked.
    void BuildRows(const CObjManGroup* root, TRowBuilder builder,
                   const std::function<void(const CObjManNode&)>& visit = {});
    /// The text of a text column (the name, or a kind's).
    virtual CString GetTextCell(const TRow& row, int column) const;
    /// Whether a number column's value stands for no value ("-").
    virtual bool IsMissing(int column, double si) const;
    /// The colour of a cell; 0 for the list's own.
    virtual COLORREF GetCellColour(const TRow&, int) const { return 0; }

    const CUnitsTable& m_units;
    std::vector<TTableColumn> m_columns;
    std::vector<TRow> m_rows;
};

/// CRAC units and cooling devices.
class CCRACData : public CTableData
{
public:
    CCRACData(const CObjManGroup* root, const CUnitsTable& units);
    const char* GetTitle() const override { return "CRAC(s) Information"; }

    double GetTotalAirflow() const { return m_totalAirflow; }
    double GetTotalCoolingCapacity() const { return m_totalCoolingCapacity; }

protected:
    CString GetTextCell(const TRow& row, int column) const override;
    bool IsMissing(int column, double si) const override;

private:
    double m_totalAirflow = 0.0;
    double m_totalCoolingCapacity = 0.0;
};

class CRackData : public CTableData
{
public:
    CRackData(const CObjManGroup* root, const CUnitsTable& units);
    const char* GetTitle() const override { return "Rack(s) Information"; }

    double GetTotalAirflow() const { return m_totalAirflow; }
    double GetTotalHeatLoad() const { return m_totalHeatLoad; }
    double GetTotalCableCutoutAirflow() const { return m_totalCutoutAirflow; }

protected:
    bool IsMissing(int column, double si) const override;
    COLORREF GetCellColour(const TRow& row, int column) const override;

private:
    double m_totalAirflow = 0.0;
    double m_totalHeatLoad = 0.0;
    double m_totalCutoutAirflow = 0.0;
};

class CTileData : public CTableData
{
public:
    CTileData(const CObjManGroup* root, const CUnitsTable& units);
    const char* GetTitle() const override { return "Tile(s) Information"; }

    double GetTotalAirflow() const { return m_totalAirflow; }
    double GetAverageAirflow() const { return m_averageAirflow; }
    double GetMinimumAirflow() const { return m_minimumAirflow; }
    double GetMaximumAirflow() const { return m_maximumAirflow; }
    double GetFloorLeakage() const { return m_floorLeakage; }
    double GetCeilingLeakage() const { return m_ceilingLeakage; }

private:
    double m_totalAirflow = 0.0;
    double m_averageAirflow = 0.0;
    double m_minimumAirflow = 0.0;
    double m_maximumAirflow = 0.0;
    double m_floorLeakage = 0.0;
    double m_ceilingLeakage = 0.0;
    const CPlotComponent* m_floor = nullptr;   // not owned
    const CPlotComponent* m_ceiling = nullptr; // not owned
};
