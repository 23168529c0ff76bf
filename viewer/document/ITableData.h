// ITableData: a table of results the viewer shows in a list and writes into its report: its
// title, its columns with their quantities, the text of every cell in the display units, the
// objects-manager node behind each row, and the whole table as an HTML fragment.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

class CObjManNode;

class ITableData
{
public:
    virtual ~ITableData() = default;

    virtual const char* GetTitle() const = 0;
    virtual int GetColumnCount() const = 0;
    /// The quantity index of the column's numbers; -1 for a text column and out of range.
    virtual int GetColumnUnitKind(int column) const = 0;
    /// The heading with one "%s" for the unit's name; "" out of range.
    virtual const char* GetColumnName(int column) const = 0;
    virtual int GetRowCount() const = 0;
    /// The cell's text and colour (0: the list's own). False, both untouched, when the row or
    /// the column is out of range.
    [[nodiscard]] virtual bool GetCellText(int row, int column, CString& text,
                                           COLORREF& colour) const = 0;
    /// The node of the row; null out of range.
    virtual CObjManNode* GetRowNode(int row) const = 0;
    /// The table as an HTML fragment; empty without rows or columns.
    virtual CString FormatHtml() const = 0;
};
