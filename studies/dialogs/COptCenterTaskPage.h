// COptCenterTaskPage: the optimiser sheet's "Case Map" page. It builds the study's case map,
// starts and stops the study, shows one row per case (its status, where it runs, the values
// of the varied properties, the objective functions and the constraints) as the cases run,
// copies the table as tab-separated text, and opens a finished case's project in this program
// or its plot in the viewer. The best case so far reads red on yellow.
#pragma once

#include "studies/COptCenter.h"

#include "ui/CDlgAnchorLayout.h"
#include "ui/CSortedHeaderCtrl.h"

#include "platform/CString.h"
#include "platform/window/CImageList.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CPropertyPage.h"

#include <vector>

class COptCenterDlg;
class CSorvikDoc;
struct NMHDR;
struct TProcessStart;

class COptCenterTaskPage : public CPropertyPage, public IOptSetupLog
{
public:
    static constexpr UINT IDD = 311;
    static constexpr int IDC_LIST = 10884;
    static constexpr int IDC_LOG = 10887;
    static constexpr int IDC_BUILD_MAP = 10883;
    static constexpr int IDC_DETAILS = 10885;
    static constexpr int IDC_START = 10891;
    static constexpr int IDC_STOP = 10893;
    static constexpr int IDC_COPY = 10892;
    static constexpr int IDC_VIEW_CASE = 10911;
    static constexpr int IDC_VIEW_PLOT = 10912;
    static constexpr int IDC_NETWORK = 11081;
    // Show Monitor, Yield and Servers are the application's commands ID_VIEW_MONITOR,
    // ID_SOLVER_SETPRIORITY and ID_SOLVER_SELECT_SERVER.
    /// "Case Map data has been copied to Clipboard. ..."
    static constexpr UINT kCopiedId = 1288;
    static constexpr UINT kDetailsShownId = 1148;
    static constexpr UINT kDetailsHiddenId = 1149;
    static constexpr UINT kStatusBitmap = 316;
    static constexpr int kStatusWidth = 70;
    static constexpr int kRunsWidth = 45;
    static constexpr COLORREF kBestText = RGB(255, 0, 0);
    static constexpr COLORREF kBestBack = RGB(255, 255, 0);
    /// Progress indices: the study ended; the whole table must be built again.
    static constexpr int kStudyEnded = -1;
    static constexpr int kRebuildTable = -2;

    COptCenterTaskPage(CSorvikDoc& document, COptCenter& study, COptCenterDlg& sheet);

    /// The name of a case status in the copied text.
    static CString GetStatusName(int status);

    CListCtrl& GetList() { return m_list; }
    /// Builds the table again from the study's case map.
    void BuildTable();
    /// A case's progress (index), the end of the study (-1) or a new table (-2).
    void OnProgress(int status, int index);
    const std::vector<CString>& GetColumnTitles() const { return m_titles; }
    /// The table as tab-separated lines, each ended by "\r\n"; empty without rows.
    CString GetCopyText() const;
    /// Clicking a row's status icon: whether the case will run.
    void ToggleCaseStatus(int item);
    /// A click on a column title: sorts by case (column 0) or by an objective function.
    void SortByColumn(int column);
    int GetSortColumn() const { return m_nSortColumn; }
    bool IsSortAscending() const { return m_bAscending; }
    /// The colours a row is drawn in; false for the list's own colours.
    bool GetRowColours(int item, COLORREF& text, COLORREF& back) const;
    /// Gives every row the colours GetRowColours chooses (the list's own for the others).
    void ShowRowColours();
    /// How View Case starts this program on a case's project: the project's path is one
    /// argument, never read by a shell.
    TProcessStart MakeViewCaseStart(const CString& projectPath) const;
    /// The case files of a case (run folder, case name, extension).
    CString GetCaseFile(int caseIndex, const char* extension);
    /// The selected row's case; -1 when none.
    int GetSelectedCase() const;
    /// Enables View Case and View Plot for the selected case's files.
    void UpdateViewButtons();

    // IOptSetupLog: the details box.
    void Clear() override;
    void AppendText(const CString& text) override;

    BOOL OnKillActive() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnBuildMap();
    void OnStart();
    void OnStop();
    void OnCopy();
    void OnViewCase();
    void OnViewPlot();
    void OnDetails();
    void OnNetwork();
    /// Show Monitor, Yield and Servers run the application's commands.
    void OnShowMonitor();
    void OnYield();
    void OnServers();
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnListChanged(NMHDR* header, LRESULT* result);
    void OnColumnClick(NMHDR* header, LRESULT* result);
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyDetails();
    void RunAppCommand(UINT id);
    CString FunctionText(int quantity, double value) const;
    void WriteCaseValues(int row, const COptCenterCase& item);
    int FindRow(int caseIndex) const;
    void EnableStart();
    /// The width the header measures for a title in the list's font.
    int TitleWidth(const CString& title);

    CSorvikDoc& m_document;
    COptCenter& m_study;
    COptCenterDlg& m_sheet;
    CListCtrl m_list;
    /// Measures the titles as the multi-line header shows them.
    CSortedHeaderCtrl m_header{TRUE, 26};
    CImageList m_statusImages;
    CDlgAnchorLayout m_layout;
    int m_bShowDetails = 1;
    int m_bNetwork = 0;
    int m_nPropertyColumns = 0;
    int m_nFunctionColumns = 0;
    int m_nConstraintColumns = 0;
    bool m_bFilling = false;
    bool m_bInitialised = false;
    bool m_bStarted = false;
    int m_nSortColumn = -1;
    bool m_bAscending = true;
    CString m_strLog;
    /// The column titles, in order.
    std::vector<CString> m_titles;
};
