// CXlsxWorksheet: cells of one worksheet.
#include "foundation/xlsx/CXlsxWorksheet.h"

// Keeps a sheet's cells in a map ordered by place, where an absent key means an empty cell; the
// typed setters each build a fresh cell and hand it to SetCell, the one place that writes the map.
const TXlsxCell* CXlsxWorksheet::Find(const TCellRef& place) const
{
    const auto found = m_cells.find(place);
    return found == m_cells.end() ? nullptr : &found->second;
}

void CXlsxWorksheet::SetNumber(const TCellRef& place, double value)
{
    TXlsxCell cell;
    cell.kind = TXlsxCell::EKind::Number;
    cell.number = value;
    SetCell(place, std::move(cell));
}

void CXlsxWorksheet::SetText(const TCellRef& place, std::string text)
{
    TXlsxCell cell;
    cell.kind = TXlsxCell::EKind::Text;
    cell.text = std::move(text);
    SetCell(place, std::move(cell));
}

void CXlsxWorksheet::SetFormula(const TCellRef& place, std::string formula, std::string cachedText)
{
    TXlsxCell cell;
    cell.kind = TXlsxCell::EKind::Text;
    cell.text = std::move(cachedText);
    cell.formula = std::move(formula);
    SetCell(place, std::move(cell));
}

void CXlsxWorksheet::SetCell(const TCellRef& place, TXlsxCell cell)
{
    // A formula cell whose cached value is empty is still kept, since the formula itself is
    // content.
    if (cell.kind == TXlsxCell::EKind::Empty && !cell.HasFormula())
        m_cells.erase(place);
    else
        m_cells[place] = std::move(cell);
}
