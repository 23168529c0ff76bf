// CWxListPeer: the controls made of rows on the wxWidgets back end: combo boxes, list boxes,
// report lists and tab controls. It mirrors the layer's rows, columns, selection and images
// into the widget and reports the user's choices, clicks and page changes to the layer. The
// toolkit's list draws one picture a row: a report list with state images gets pictures that
// join each state image to each small image. Its report rows take a row's colours natively;
// a cell's own colours are painted over the rows the list has drawn (the toolkit's generic
// list asks no attributes per column).
#pragma once

#include "platform/wx/CWxPeer.h"

class wxDC;
class wxRect;

class CWxListPeer : public CWxPeer
{
public:
    using CWxPeer::CWxPeer;

    CString GetText() const override;
    void SetText(const CString& text) override;
    int GetTopIndex() const override;
    void SetTopIndex(int index) override;
    void EnsureVisible(int index) override;
    void ShowSortIndicator(int column, bool ascending) override;
    bool GetRowRect(int index, CRect& rect) const override;
    int GetCountPerPage() const override;
    bool BeginRowLabelEdit(int index) override;
    bool EndRowLabelEdit(const CString* text) override;

    /// Puts a page window into a tab control at a tab.
    void AttachPage(int index, wxWindow* page);

protected:
    void OnRowsReset() override;
    void OnRowInserted(int index) override;
    void OnRowDeleted(int index) override;
    void OnRowChanged(int index) override;
    void OnSelectionChanged() override;
    void OnColumnsChanged() override;
    void OnImageListChanged(int which) override;
    void BindKindEvents() override;

private:
    void BindComboBoxEvents();
    /// Asks the dialog to paint an item of an owner-drawn combo box; false when nobody does.
    bool DrawOwnerItem(wxDC& dc, const wxRect& rect, int item, int flags);
    void BindListBoxEvents();
    void BindListViewEvents();
    void BindTabEvents();
    /// Shows the control's current page in the widget again, the focus within it.
    void ShowCurrentPageAgain();
    void InsertNativeRow(int index);
    void FillListRow(int index);
    /// The picture the widget shows for a row.
    int NativeImage(int index) const;
    /// Gives the widget its small pictures: the small images, or the joined pictures.
    void SetNativeSmallImages();
    /// Gives the heading row the height of the titles' lines (a title may hold line feeds).
    void FitHeaderToTitles();
    /// Lets the list paint its rows, then paints the cells that have looks of their own over
    /// them; a paint without such cells in view is the list's alone.
    void OnRowsPaint(wxWindow& rows, wxPaintEvent& event);
    /// Paints the visible cells with looks of their own (rows not selected) on `dc`.
    void PaintCellLooks(wxWindow& rows, wxDC& dc);

    /// The small images the joined pictures were made with; -1 when none were joined.
    int m_joinedSmallCount = -1;
    /// The lines of the longest title the header was fitted to, and the header's own height
    /// for one line (-1 until it is first fitted).
    int m_headerLines = 1;
    int m_headerLineHeight = -1;
    /// Set while the list paints its rows under the cells' looks.
    bool m_paintingRows = false;
    /// A tab control: a click on its tabs or a key on it is being handled, so a change of page
    /// now is the user's. The toolkit also changes pages by itself (when the focus goes to a
    /// control of another page); those changes are refused.
    bool m_tabInput = false;
};
