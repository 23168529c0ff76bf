// The equipment pages' grid.
#include "dialogs/datacenter/CEquipmentGrid.h"

// Keeps the current cell across a change in the number of rows and passes completed text edits to
// the page's sink.
IMPLEMENT_DYNAMIC(CEquipmentGrid, CMyUG)

void CEquipmentGrid::SetRows(int rows)
{
    const int col = GetCurrentCol();
    const int row = GetCurrentRow();
    SetNumberRows(rows);
    // Shrinking from 5 rows to 3 returns to row 2, but not to row 4.
    if (rows > 0 && row >= 0 && row < rows)
        (void)GotoCell(col < 0 ? 0 : col, row);
}

BOOL CEquipmentGrid::OnEditFinish(int col, int row, const CString& text, BOOL cancelled)
{
    if (!cancelled && m_pSink)
        m_pSink->OnTextEditEnd(col, row, text);
    return TRUE;
}
