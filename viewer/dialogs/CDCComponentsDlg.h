// CDCComponentsDlg: the modeless "Data Center Info" window: one data-centre table (CRACs and
// cooling devices, racks, or tiles) in a sortable report list. A row click makes its object
// current; "&Copy" puts the table on the clipboard as tab-separated lines in the list's order.
// The window keeps its place and column widths in the profile's stored layout, which the
// board components window shares.
#pragma once

#include "viewer/dialogs/CReportCtrl.h"

#include "viewer/document/IReportDialogs.h"

#include "ui/CSortedHeaderCtrl.h"

#include "platform/window/CDialog.h"

#include <memory>
#include <vector>

class CFrameLayout;
class CListCtrl;
class CPlot3DDoc;
class ITableData;

class CDCComponentsDlg : public CDialog, public IDataCenterDialog
{
    DECLARE_DYNAMIC(CDCComponentsDlg)

public:
    static constexpr UINT kTemplateId = 451;
    static constexpr int kList = 1414;
    static constexpr int kCopy = 1415;
    static constexpr UINT kCopiedText = 402;
    /// The list's extended styles beyond its own: label tips, full-row select, grid lines.
    static constexpr DWORD kListExStyle = 0x4021;
    static constexpr int kMinWidth = 400;
    static constexpr int kMinHeight = 200;

    /// `layout` (borrowed, may be null) keeps the window's place and column widths.
    CDCComponentsDlg(CPlot3DDoc& doc, std::shared_ptr<const ITableData> table,
                     CFrameLayout* layout, CWnd* parent = nullptr);
    ~CDCComponentsDlg() override;

    /// Makes the window modeless; it deletes itself once destroyed. FALSE when it could not
    /// be made.
    BOOL CreateModeless();
    BOOL OnInitDialog() override;
    /// "Close" and Escape: the layout is stored and the window closes.
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    // IDataCenterDialog
    void SetTable(std::shared_ptr<const ITableData> table) override;
    void Close() override;

    CReportCtrl& GetList() { return m_list; }
    const CSortedHeaderCtrl& GetHeader() const { return m_header; }
    const ITableData* GetTable() const { return m_table.get(); }

    /// The clipboard text of a list: the headings (line feeds as "-"), then every row in the
    /// list's order; cells at most 255 characters, separated by a tab; lines end in CR LF.
    static CString BuildCopyText(const CListCtrl& list, const std::vector<CString>& headings);
    /// Puts a list's text on the clipboard and says so; nothing for an empty list.
    static void CopyList(const CListCtrl& list, const std::vector<CString>& headings);
    /// Stores the window's rectangle and the list's column widths in the layout.
    static void SaveLayout(CWnd& window, const CListCtrl& list, CFrameLayout* layout);
    /// Gives the window the stored rectangle when it has a width and a height.
    static void RestorePlacement(CWnd& window, CFrameLayout* layout);
    /// A column's stored width, or the heading's width in the window's font.
    static int ColumnWidth(CWnd& window, const CSortedHeaderCtrl& header, const CString& heading,
                           int column, const CFrameLayout* layout);

protected:
    const CDialogTemplate* GetDialogTemplate() override;
    void OnCopy();
    void OnColumnClick(NMHDR* header, LRESULT* result);
    void OnItemChanged(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    void Fill();
    /// Closing in any way: the document forgets the window and the layout is stored.
    void SaveAndForget();

    CPlot3DDoc& m_doc;
    /// Held, so that a table the document replaced stays whole until the window lets go.
    std::shared_ptr<const ITableData> m_table;
    CFrameLayout* m_layout; // borrowed
    std::vector<CString> m_headings;
    CReportCtrl m_list;
    CSortedHeaderCtrl m_header{TRUE, 15};
    bool m_modeless = false;
    bool m_closing = false;
};
