// CXyPlotViewTable: the XY plot frame's lower pane: the shown graph's samples as a table, one
// row per sample. Rows of user points are edited in place (position, time, label); rows of
// intermediate samples are grey and read-only. The table sorts by a column, copies selected
// cells as tab-separated lines, pastes such lines back as new or changed points, adds points
// after the selection, reorders user points by dragging their row headings, keeps its column
// widths in the application's layout and keeps its selection with the graph view's.
#pragma once

#include "viewer/commands/ViewerCommandIds.h"
#include "viewer/document/IPlotUpdateReceiver.h"

#include "ui/CInPlaceEditors.h"
#include "ui/ITableRowDragDropper.h"

#include "platform/window/CImageList.h"
#include "platform/window/CWnd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CPlot3DDoc;
class CXyPlotSingleGraph;
class CXyPlotViewTableLayout;
class CXyTableGrid;

class CXyPlotViewTable : public CWnd,
                         public IPlotUpdateReceiver,
                         public CInPlaceTextBox::ICompletionListener,
                         public ITableRowDragDropper
{
    DECLARE_MESSAGE_MAP()

public:
    /// Messages of the paste.
    static constexpr unsigned int kPasteClamped = 200;
    static constexpr unsigned int kPasteShape = 201;
    static constexpr unsigned int kPasteSorted = 202;

    /// The data columns: position, time, value and label.
    static constexpr int kColumnCount = 6;
    static constexpr int kTimeColumn = 3;
    static constexpr int kValueColumn = 4;
    static constexpr int kLabelColumn = 5;
    /// The two row-heading columns: the marker and the sample number.
    static constexpr int kMarkerColumn = -2;
    static constexpr int kNumberColumn = -1;
    /// The markers' pictures, each 16 pixels square, their clear pixels magenta: a user point,
    /// an intermediate one, and each of them selected.
    static constexpr UINT kUserPointBitmap = 113;
    static constexpr UINT kIntermediateBitmap = 107;
    static constexpr UINT kSelectedUserPointBitmap = 114;
    static constexpr UINT kSelectedIntermediateBitmap = 108;

    enum ESortOrder : int
    {
        kAscending = 0,
        kDescending = 1,
        kUnsorted = 2,
    };

    explicit CXyPlotViewTable(CPlot3DDoc& doc);
    ~CXyPlotViewTable() override;

    /// Makes the window and its grid and joins the document's views.
    BOOL CreateView(CWnd* parent, const CRect& rect, UINT id);
    bool IsGridCreated() const;
    CXyTableGrid* GetGrid() const { return m_grid.get(); }

    void OnUpdate(IPlotUpdateReceiver* sender, std::uint32_t hint) override;
    /// Brings the table up to the document: the shown graph, its samples and the selection.
    void RefreshTable();
    /// Column widths from the layout (twips); the defaults without one or when it does not
    /// hold eight values. The layout is remembered and gets the widths back when the view goes.
    void ApplyColumnLayout(CXyPlotViewTableLayout* layout);
    void SetDefaultColumnWidths();
    /// The corner shows the keyboard mark while the table is the frame's active pane.
    void OnActivateView(bool active);
    bool IsActive() const { return m_active; }
    /// Makes the selected sample's row current; false without a graph or a selection.
    bool ScrollToSelection();

    /// Runs a command of the table; false for another id.
    bool RunCommand(unsigned int id, unsigned int high = 0);
    /// Whether `id` is a command of the table; then its states.
    bool GetCommandState(unsigned int id, bool& enabled, bool& checked) const;
    /// Who hears of a selection made in the table (the XY frame, which tells the graph view).
    void SetSelectionListener(std::function<void(int)> listener)
    {
        m_onSelect = std::move(listener);
    }
    /// The custom colours the options dialog's colour chooser starts with (null: shared).
    void SetCustomColors(COLORREF* colors) { m_customColors = colors; }

    const CXyPlotSingleGraph* GetShownGraph() const { return m_graph; }
    int GetSelectedSample() const { return m_selected; }
    int GetSortOrder() const { return m_sortOrder; }
    int GetSortColumn() const { return m_sortColumn; }
    /// The sample a row shows, and the row of a sample; -1 outside.
    int GetRowSample(int row) const;
    int GetSampleRow(int sample) const;
    int GetRowCount() const { return static_cast<int>(m_rowSample.size()); }
    /// A cell's text (columns -1 to 5).
    CString GetCellText(int column, int row) const;

    /// Puts the rows back in sample order, and sorts them by the sort column and order.
    void ResetOrder();
    void SortRows();
    /// Sorts by a column as a double click on its heading does (0 to 4; others do nothing).
    void OnHeadingDoubleClick(int column);
    /// Takes the grid's selection as the selected sample and tells the frame.
    void SyncSelectionFromGrid();
    /// Selects a sample (outside the rows: none); with `setCurrent` its node becomes current.
    void SelectRow(int index, bool setCurrent);
    bool IsCellEditable() const;
    /// Starts an edit of the current cell, with `initial` as its text when given.
    bool BeginCellEdit(const CString* initial = nullptr);
    /// Moves to the next editable column in the step's direction, adding a point past the end.
    void MoveToEditableColumn(int step);
    void AddPointAfterSelection();
    /// The selected cells as tab-separated lines, each ending "\r\n"; empty for none.
    CString GetSelectionText() const;
    void CopySelection();
    /// Pastes the clipboard's text into the selection.
    void Paste();
    /// Pastes `text` into the selection; false (after the message) when it was refused.
    bool PasteText(const CString& text);

    /// Splits clipboard text into rows at line ends and cells at tabs (trailing white space
    /// trimmed; an empty last line makes no row); false when a line has more than `columns`
    /// cells.
    static bool ParseClipboardTable(const CString& text, int columns,
                                    std::vector<std::vector<CString>>& rows);

    // ITableRowDragDropper
    bool CanStartDrag(int row, CPoint point) override;
    bool CanDrop(int source, int& target) override;
    void DropRow(int source, int target) override;

    // CInPlaceTextBox::ICompletionListener
    BOOL OnEditEnd(int reason, CInPlaceTextBox* editor, int keyFlags) override;
    /// The end of an edit of the current cell with `text`, as the edit box reports it.
    void OnEditComplete(int reason, const CString& text, int keyFlags, UINT lastKey);

    /// The grid's notifications.
    void OnGridKey(UINT* key);
    void OnGridChar(UINT* key);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* old);
    void OnDestroy();

private:
    /// Fills the grid from the shown graph in the current row order.
    void FillGrid();
    void WriteHeadings();
    void WriteRow(int row);
    /// Reads the document's current graph as a refresh does; the sample to select.
    int ReadGraph(bool& rebuild);
    void UpdateMarkers(int oldSample, int newSample);
    void SelectWholeRow(int row);
    int Subdivisions() const;
    /// The markers' pictures from the resource bitmaps, when all four are there.
    void LoadMarkerPictures();
    /// The screen's pixels per inch, asked once.
    int LengthDpi() const;
    void StoreColumnWidths();
    /// Inserts a copy of the selected sample's point at user position `index`.
    void InsertCopyOfSelected(int index);

    CPlot3DDoc& m_doc;
    std::unique_ptr<CXyTableGrid> m_grid;
    CXyPlotViewTableLayout* m_layout = nullptr; // the application's
    CXyPlotSingleGraph* m_graph = nullptr;      // the document's
    int m_generation = -1;
    int m_selected = -1;
    bool m_forceReload = false;
    bool m_refresh = true;
    bool m_redisplay = false;
    int m_sortOrder = kUnsorted;
    int m_sortColumn = -1;
    bool m_active = false;
    std::vector<int> m_rowSample;
    std::vector<int> m_sampleRow;
    /// The column widths in pixels (row headings first).
    int m_widths[kColumnCount + 2] = {};
    /// The widths are the defaults, not a kept layout's: a heading wider widens its column.
    bool m_defaultWidths = true;
    mutable int m_dpi = 0;
    /// The four marker pictures in the order of their ids above; not created when one is
    /// missing, and the markers are then written as text.
    CImageList m_markerPictures;
    std::function<void(int)> m_onSelect;
    COLORREF* m_customColors = nullptr;
};
