// The Project Report dialog.
#include "viewer/dialogs/CReportFileDlg.h"

#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "viewer/dialogs/ObjectPathList.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/settings/CReportSettings.h"

#include "foundation/dialogs/DialogUtils.h"

#include "platform/CStringTable.h"
#include "platform/window/CButton.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CListBox.h"
#include "platform/window/DDX.h"
#include "platform/window/FrameworkCommandIds.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace
{
CListBox* ObjectList(CWnd& dialog)
{
    // The cast gives null when the control is missing or is not a list box, so every caller tests
    // the result before using it.
    return dynamic_cast<CListBox*>(dialog.GetDlgItem(CReportFileDlg::kObjects));
}
} // namespace

BEGIN_MESSAGE_MAP(CReportFileDlg, CDialog)
    ON_WM_SIZE()
    ON_BN_CLICKED(CReportFileDlg::kAdd, OnAdd)
    ON_BN_CLICKED(CReportFileDlg::kRemove, OnRemove)
    ON_BN_CLICKED(CReportFileDlg::kRemoveAll, OnRemoveAll)
    ON_BN_CLICKED(CReportFileDlg::kScreenshot3D, OnScreenshot3D)
    ON_BN_CLICKED(CReportFileDlg::kScreenshot2D, OnScreenshot2D)
END_MESSAGE_MAP()

CReportFileDlg::CReportFileDlg(CPlot3DDoc& doc) : CDialog(kTemplateId, nullptr), m_doc(doc)
{
    m_layout.Init();
}

// Scans the report stream line by line and notes which section ids turn up. The stream belongs to
// the document: it is rewound before and after the scan, so the next reader starts at the
// beginning, and it is not closed here. Without a stream every flag stays false, which later
// disables the matching check boxes.
CReportFileDlg::TSections CReportFileDlg::FindSections(const CPlot3DDoc& doc)
{
    TSections sections;
    std::FILE* report = doc.GetData().m_reportFile;
    if (!report)
        return sections;
    std::rewind(report);
    char line[1024];
    while (std::fgets(line, sizeof line, report))
    {
        // Every marker looked for below begins with this text, so a line without it can be skipped
        // after one search instead of five.
        if (!std::strstr(line, "id=\""))
            continue;
        const auto has = [&](const char* attribute) { return std::strstr(line, attribute); };
        // The flags are gathered with |=, so a later line without a marker cannot clear one found
        // earlier, and one line may set several.
        sections.globalSettings |= has("id=\"Global Settings\"") != nullptr;
        sections.enclosureObjects |= has("id=\"Enclosure Objects\"") != nullptr;
        sections.interiorObjects |= has("id=\"Interior Objects\"") != nullptr;
        sections.solverSettings |= has("id=\"Solver Settings\"") != nullptr;
        sections.grid |= has("id=\"Grid\"") != nullptr;
    }
    std::rewind(report);
    return sections;
}

// Cuts the path at its last dot and appends ".htm", but only if that dot lies in the file name.
// "C:\out\case.res" gives "C:\out\case.htm"; in "C:\run.v2\case" the last dot is at 6 and the last
// separator at 9, so nothing is cut and the result is "C:\run.v2\case.htm".
CString CReportFileDlg::ProposeReportPath(const CString& resultPath)
{
    const std::string_view path(resultPath.GetString());
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last separator belongs to a folder's name.
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
        return CString(std::string(path.substr(0, dot)).c_str()) + ".htm";
    return resultPath + ".htm";
}

const CDialogTemplate* CReportFileDlg::GetDialogTemplate()
{
    return FindViewerDialogTemplate("quenvale/dialogs/378-report-file.json");
}

BOOL CReportFileDlg::OnInitDialog()
{
    // A path set by the caller before DoModal is kept; only an empty one is replaced by the
    // proposal.
    if (m_path.IsEmpty())
        m_path = ProposeReportPath(m_doc.GetPathName());
    m_sections = FindSections(m_doc);
    const CReportSettings& settings = m_doc.GetReportPart().GetReportSettings();
    // A section absent from the embedded report shows as unchecked, whatever the stored setting
    // says. The setting itself is not lost, since OnOK writes it back only for sections that were
    // found.
    m_bGlobalSettings = m_sections.globalSettings ? settings.m_bGlobalSettings : 0;
    m_bSolverSettings = m_sections.solverSettings ? settings.m_bSolverSettings : 0;
    m_bGrid = m_sections.grid ? settings.m_bGrid : 0;
    m_bScreenshot3D = settings.m_bScreenshot3D;
    m_bScreenshot2D = settings.m_bScreenshot2D;
    m_width3D = settings.m_width3D;
    m_height3D = settings.m_height3D;
    m_width2D = settings.m_width2D;
    m_height2D = settings.m_height2D;
    const HWND dialog = GetSafeHwnd();
    EnableDlgItem(dialog, kGlobalSettings, m_sections.globalSettings);
    EnableDlgItem(dialog, kSolverSettings, m_sections.solverSettings);
    EnableDlgItem(dialog, kGrid, m_sections.grid);
    if (CListBox* objects = ObjectList(*this))
        for (int i = 0; i < m_doc.GetReportPart().GetReportItemCount(); ++i)
            (void)objects->AddString(m_doc.GetReportPart().GetReportItem(i));

    // Tying both the left and the right edge to the dialog's right side makes a button move
    // without growing; kCorner does the same vertically with the bottom. The list and its group
    // tie only their far edges and so stretch. The entry with id -1 ends the table.
    constexpr int kRight = ANCHOR_LEFT_RIGHT | ANCHOR_RIGHT_RIGHT;
    constexpr int kCorner = kRight | ANCHOR_TOP_BOTTOM | ANCHOR_BOTTOM_BOTTOM;
    static const CDlgAnchorLayout::TAnchor kAnchors[] = {
        {kObjects, ANCHOR_RIGHT_RIGHT | ANCHOR_BOTTOM_BOTTOM},
        {kPartsGroup, ANCHOR_RIGHT_RIGHT},
        {kObjectsGroup, ANCHOR_RIGHT_RIGHT | ANCHOR_BOTTOM_BOTTOM},
        {kAdd, kRight},
        {kRemove, kRight},
        {kRemoveAll, kRight},
        {IDOK, kCorner},
        {IDCANCEL, kCorner},
        {static_cast<int>(ID_HELP), kCorner},
        {-1, 0},
    };
    (void)m_layout.AttachTable(this, kAnchors);
    SetMinTrackSize(kMinSize);
    // The base class copies the members into the controls through DoDataExchange, so they must all
    // be loaded by now. UpdateSizeControls reads the check boxes and therefore has to come after
    // it.
    CDialog::OnInitDialog();
    UpdateSizeControls();
    return TRUE;
}

// Runs in both directions: members to controls when the dialog opens, controls to members when
// OnOK calls UpdateData(TRUE). Each range check directly follows the transfer of its own field, so
// that a refused value puts the focus back on that field.
void CReportFileDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kGrid, m_bGrid);
    DDX_Check(pDX, kGlobalSettings, m_bGlobalSettings);
    DDX_Check(pDX, kSolverSettings, m_bSolverSettings);
    DDX_Check(pDX, kScreenshot3D, m_bScreenshot3D);
    DDX_Check(pDX, kScreenshot2D, m_bScreenshot2D);
    // A picture of no pixels, or one too large to make, would fail only once the report is
    // being written: refused here, while the size can still be corrected.
    DDX_Text(pDX, kWidth3D, m_width3D);
    DDV_MinMaxInt(pDX, m_width3D, kMinPictureSize, kMaxPictureSize);
    DDX_Text(pDX, kHeight3D, m_height3D);
    DDV_MinMaxInt(pDX, m_height3D, kMinPictureSize, kMaxPictureSize);
    DDX_Text(pDX, kWidth2D, m_width2D);
    DDV_MinMaxInt(pDX, m_width2D, kMinPictureSize, kMaxPictureSize);
    DDX_Text(pDX, kHeight2D, m_height2D);
    DDV_MinMaxInt(pDX, m_height2D, kMinPictureSize, kMaxPictureSize);
}

// Enables each pair of size fields and their labels from the state of the check box itself, not
// from the member, so it is right both after the first exchange and after a click.
void CReportFileDlg::UpdateSizeControls()
{
    const HWND dialog = GetSafeHwnd();
    for (const int id : {kWidth3D, kHeight3D, kWidth3DLabel, kHeight3DLabel})
        EnableDlgItem(dialog, id, IsDlgButtonChecked(kScreenshot3D) != 0);
    for (const int id : {kWidth2D, kHeight2D, kWidth2DLabel, kHeight2DLabel})
        EnableDlgItem(dialog, id, IsDlgButtonChecked(kScreenshot2D) != 0);
}

void CReportFileDlg::OnScreenshot3D()
{
    m_bScreenshot3D = IsDlgButtonChecked(kScreenshot3D) != 0;
    UpdateSizeControls();
}

void CReportFileDlg::OnScreenshot2D()
{
    m_bScreenshot2D = IsDlgButtonChecked(kScreenshot2D) != 0;
    UpdateSizeControls();
}

// Adding and removing change the list box only. The document's report items are rewritten in OnOK,
// so cancelling the dialog drops these edits.
void CReportFileDlg::OnAdd()
{
    if (CListBox* objects = ObjectList(*this))
        (void)objectpathlist::AddChosenObjects(m_doc, this, *objects);
}

void CReportFileDlg::OnRemove()
{
    if (CListBox* objects = ObjectList(*this))
        objectpathlist::RemoveSelected(*objects);
}

void CReportFileDlg::OnRemoveAll()
{
    if (CListBox* objects = ObjectList(*this))
        objects->ResetContent();
}

// Validates the fields, asks for the file name, and only then writes to the document. A refused
// value or a cancelled file chooser returns early with the dialog still open and the report
// settings and items untouched.
void CReportFileDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // FALSE makes this a save dialog; it starts at the current path, appends "htm" to a name typed
    // without extension and asks before an existing file is replaced.
    CFileDialog chooser(
        FALSE, "htm", m_path.GetString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
        LoadResStringOr(kFilterText, "HTML Report Files (*.htm;*.html)|*.htm;*.html|").GetString(),
        this);
    if (chooser.DoModal() != IDOK)
        return;
    m_path = chooser.GetPathName();
    UpdateData(FALSE);

    // The items are rebuilt from the list box, which was filled from them in OnInitDialog; without
    // clearing, each OK would add the old entries again.
    m_doc.GetReportPart().ClearReportItems();
    bool enclosure = false;
    bool interior = false;
    if (const CListBox* objects = ObjectList(*this))
        for (const CString& path : objectpathlist::GetTexts(*objects))
        {
            m_doc.GetReportPart().AddReportItem(path);
            // The counts must equal the lengths of the literals: 10 characters for "/Enclosure", 9
            // for "/Interior". A path such as "/Interior/Fan" sets the interior flag, and one
            // match anywhere in the list is enough.
            enclosure |= path.Left(10) == "/Enclosure";
            interior |= path.Left(9) == "/Interior";
        }
    CReportSettings& settings = m_doc.GetReportPart().GetReportSettings();
    settings.m_reportFile = m_path;
    // These two settings have no check box: they follow from the listed objects. As with the three
    // parts below, a section the report lacks leaves its stored setting as it was.
    if (m_sections.enclosureObjects)
        settings.m_bEnclosureObjects = enclosure ? 1 : 0;
    if (m_sections.interiorObjects)
        settings.m_bInteriorObjects = interior ? 1 : 0;
    if (m_sections.grid)
        settings.m_bGrid = m_bGrid;
    if (m_sections.globalSettings)
        settings.m_bGlobalSettings = m_bGlobalSettings;
    if (m_sections.solverSettings)
        settings.m_bSolverSettings = m_bSolverSettings;
    settings.m_bScreenshot3D = m_bScreenshot3D;
    settings.m_bScreenshot2D = m_bScreenshot2D;
    settings.m_width3D = m_width3D;
    settings.m_height3D = m_height3D;
    settings.m_width2D = m_width2D;
    settings.m_height2D = m_height2D;
    // Closes the dialog directly, since the fields were already validated and transferred at the
    // top.
    EndDialog(IDOK);
}

void CReportFileDlg::OnSize(UINT, int, int)
{
    (void)m_layout.Apply();
}
