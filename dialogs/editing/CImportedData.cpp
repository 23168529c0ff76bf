// The confirmation list of the power-file import.
#include "dialogs/editing/CImportedData.h"

#include "document/CSorvikDoc.h"
#include "document/PowerFile.h"

#include "model/tree/CGroupObj.h"

#include "platform/window/FrameworkCommandIds.h"
#include "platform/window/IWindowHost.h"

namespace
{
/// A cell look that only colours the text.
CCellLook TextColored(COLORREF color)
{
    CCellLook look;
    look.hasTextColor = true;
    look.textColor = color;
    return look;
}

/// The width of a sunken edge on either side of the grid.
constexpr int kEdgeWidth = 2;
/// The shares of the name and value columns.
constexpr double kNameShare = 0.8;
constexpr double kValueShare = 0.2;
} // namespace

BEGIN_MESSAGE_MAP(CImportedData, CDialog)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CImportedData::CImportedData(CSorvikDoc& document, std::vector<TPowerEntry>& rows, CWnd* parent)
    : CDialog(IDD, parent), m_document(document), m_rows(rows)
{
    m_layout.Init();
}

CImportedData::~CImportedData() = default;

BOOL CImportedData::OnInitDialog()
{
    // The grid follows the dialog's right and bottom edges; the buttons keep their distance
    // from them.
    constexpr int kButton =
        ANCHOR_LEFT_RIGHT | ANCHOR_RIGHT_RIGHT | ANCHOR_TOP_BOTTOM | ANCHOR_BOTTOM_BOTTOM;
    static const CDlgAnchorLayout::TAnchor kAnchors[] = {
        {IDC_GRID, ANCHOR_RIGHT_RIGHT | ANCHOR_BOTTOM_BOTTOM},
        {IDOK, kButton},
        {IDCANCEL, kButton},
        {static_cast<int>(ID_HELP), kButton},
        {-1, 0},
    };
    (void)m_layout.AttachTable(this, kAnchors);
    SetMinTrackSize(CSize(kMinWidth, kMinHeight));
    SetUpGrid();
    return CDialog::OnInitDialog();
}

void CImportedData::SetUpGrid()
{
    m_grid.SetHelper(this);
    if (!m_grid.SubclassDlgItem(IDC_GRID, this))
        return;
    // Names and values only: no column titles, no row numbers.
    m_grid.SetHeadingSizes(0, 0);
    m_grid.SetNumberCols(2);
    m_grid.SetNumberRows(1);
    CRect window;
    m_grid.GetWindowRect(&window);
    const int width = window.Width() - 2 * kEdgeWidth - GetSystemMetrics(SM_CXVSCROLL);
    (void)m_grid.SetColHeading(0, "", static_cast<int>(width * kNameShare));
    (void)m_grid.SetColHeading(1, "", static_cast<int>(width * kValueShare));
    m_grid.SetNumberRows(static_cast<int>(m_rows.size()));
    MatchPowerEntries(m_document.GetModelRoot(), m_rows);
    for (std::size_t i = 0; i < m_rows.size(); ++i)
    {
        const TPowerEntry& row = m_rows[i];
        const int r = static_cast<int>(i);
        (void)m_grid.QuickSetText(0, r, row.name);
        if (!row.object)
            (void)m_grid.SetCellLook(
                0, r, TextColored(row.ambiguous ? kAmbiguousColor : kUnmatchedColor));
        (void)m_grid.QuickSetText(1, r, row.text);
        if (row.value.IsDependent())
            (void)m_grid.SetCellLook(1, r, TextColored(kDependentColor));
    }
    m_grid.Invalidate();
}

void CImportedData::OnSize(UINT, int, int)
{
    (void)m_layout.Apply();
}

// The grid is the first control: before it comes the last button, after it OK.
void CImportedData::OnTabBackward()
{
    if (CWnd* item = GetDlgItem(static_cast<int>(ID_HELP)))
        GotoDlgCtrl(item);
}

void CImportedData::OnTabForward()
{
    if (CWnd* item = GetDlgItem(IDOK))
        GotoDlgCtrl(item);
}
