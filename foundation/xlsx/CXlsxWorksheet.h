// CXlsxWorksheet: one worksheet of a workbook in memory: its name and its cells by place.
// Only cells that hold something are kept.
#pragma once

#include "foundation/xlsx/TCellRef.h"
#include "foundation/xlsx/TXlsxCell.h"

#include <map>
#include <string>

class CXlsxWorksheet
{
public:
    explicit CXlsxWorksheet(std::string name) : m_name(std::move(name)) {}

    const std::string& GetName() const { return m_name; }

    /// The cell at a place; null when it is empty.
    const TXlsxCell* Find(const TCellRef& place) const;
    /// Every cell that holds something, rows first.
    const std::map<TCellRef, TXlsxCell>& GetCells() const { return m_cells; }

    void SetNumber(const TCellRef& place, double value);
    void SetText(const TCellRef& place, std::string text);
    /// A formula (no leading "=") with the text its last computation gave.
    void SetFormula(const TCellRef& place, std::string formula, std::string cachedText);
    /// Sets any content; an empty cell without formula removes the place.
    void SetCell(const TCellRef& place, TXlsxCell cell);

private:
    std::string m_name;
    std::map<TCellRef, TXlsxCell> m_cells;
};
