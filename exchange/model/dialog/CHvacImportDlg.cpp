// The HVAC import dialog.
#include "exchange/model/dialog/CHvacImportDlg.h"

#include "exchange/model/HvacTableReader.h"

#include "ui/CFileDialogExtBuf.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/DDX.h"

#include <filesystem>

namespace
{
// Fills the three path boxes and the threshold from values shared by all dialogs of the run, lets
// a file prompt replace a path, and reads the tables when the dialog is accepted. UpdateData runs
// the field exchange, which also checks that the files exist, so OnOK starts reading after that
// check has passed. The shared values are replaced after the third table has been read, and the
// caller's tables are written after DoModal returns IDOK.
constexpr UINT kBlocksTitleId = 362;
constexpr UINT kExhaustsTitleId = 363;
constexpr UINT kInletsTitleId = 364;
constexpr UINT kFilterId = 551;
constexpr UINT kBlocksFailedId = 489;
constexpr UINT kExhaustsFailedId = 491;
constexpr UINT kInletsFailedId = 494;
constexpr const char* kUnreadable = "Unable to read from the specified file.";

/// What the last successful import used, kept while the program runs.
struct TRemembered
{
    CString blocks;
    CString inlets;
    CString exhausts;
    double threshold = 0.0;
};

TRemembered& Remembered()
{
    static TRemembered remembered;
    return remembered;
}

// The file test runs when the controls are saved to the members, not when they are filled, so the
// dialog can open with paths that do not exist.
void DDX_ExistingFile(CDataExchange* pDX, int id, CString& path)
{
    DDX_Text(pDX, id, path);
    if (!pDX->m_bSaveAndValidate)
        return;
    // With an error code the query does not throw; a missing file or a folder simply gives false.
    std::error_code error;
    if (path.IsEmpty() || !std::filesystem::is_regular_file(path.str(), error))
    {
        AfxMessageBox(kUnreadable, MB_OK);
        pDX->Fail();
    }
}
} // namespace

BEGIN_MESSAGE_MAP(CHvacImportDlg, CDialog)
    ON_BN_CLICKED(CHvacImportDlg::IDC_BLOCKS_BROWSE, OnBrowseBlocks)
    ON_BN_CLICKED(CHvacImportDlg::IDC_INLETS_BROWSE, OnBrowseInlets)
    ON_BN_CLICKED(CHvacImportDlg::IDC_EXHAUSTS_BROWSE, OnBrowseExhausts)
END_MESSAGE_MAP()

CHvacImportDlg::CHvacImportDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
}

void CHvacImportDlg::ResetRemembered()
{
    Remembered() = TRemembered();
}

BOOL CHvacImportDlg::OnInitDialog()
{
    TRemembered& kept = Remembered();
    // An empty blocks path stands for "nothing kept". The defaults are stored in the shared record
    // itself, so they stay for later dialogs even after a cancel.
    if (kept.blocks.IsEmpty())
    {
        std::error_code error;
        const std::string folder = std::filesystem::current_path(error).string();
        kept.blocks = (folder + "/block.csv").c_str();
        kept.inlets = (folder + "/supply.csv").c_str();
        kept.exhausts = (folder + "/exhaust.csv").c_str();
    }
    // The members must be set before the base call, which copies them into the controls.
    m_blocksPath = kept.blocks;
    m_inletsPath = kept.inlets;
    m_exhaustsPath = kept.exhausts;
    m_threshold = kept.threshold;
    return CDialog::OnInitDialog();
}

void CHvacImportDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_ExistingFile(pDX, IDC_BLOCKS, m_blocksPath);
    DDX_ExistingFile(pDX, IDC_INLETS, m_inletsPath);
    DDX_ExistingFile(pDX, IDC_EXHAUSTS, m_exhaustsPath);
    DDX_Text(pDX, IDC_THRESHOLD, m_threshold);
}

void CHvacImportDlg::Browse(int editId, UINT titleId, CString& path)
{
    // The box is read directly because UpdateData would run the file test and complain about a
    // half-typed path.
    GetDlgItemText(editId, path);
    CString chosen;
    if (!PromptFileName(TRUE, titleId, kFilterId, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, "csv",
                        path.GetString(), chosen))
        return;
    path = chosen;
    SetDlgItemText(editId, path);
}

void CHvacImportDlg::OnBrowseBlocks()
{
    Browse(IDC_BLOCKS, kBlocksTitleId, m_blocksPath);
}

void CHvacImportDlg::OnBrowseInlets()
{
    Browse(IDC_INLETS, kInletsTitleId, m_inletsPath);
}

void CHvacImportDlg::OnBrowseExhausts()
{
    Browse(IDC_EXHAUSTS, kExhaustsTitleId, m_exhaustsPath);
}

void CHvacImportDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (!ReadHvacBlocks(m_blocksPath, m_tables.blocks))
    {
        AfxMessageBox(LoadResString(kBlocksFailedId), MB_OK | MB_ICONERROR);
        return;
    }
    if (!ReadHvacOpenings(m_inletsPath, m_tables.inlets))
    {
        AfxMessageBox(LoadResString(kInletsFailedId), MB_OK | MB_ICONERROR);
        return;
    }
    if (!ReadHvacOpenings(m_exhaustsPath, m_tables.exhausts))
    {
        AfxMessageBox(LoadResString(kExhaustsFailedId), MB_OK | MB_ICONERROR);
        return;
    }
    // Reached after three good reads; an earlier return leaves the remembered paths and threshold
    // as they were.
    m_tables.threshold = m_threshold;
    TRemembered& kept = Remembered();
    kept.blocks = m_blocksPath;
    kept.inlets = m_inletsPath;
    kept.exhausts = m_exhaustsPath;
    kept.threshold = m_threshold;
    EndDialog(IDOK);
}

bool CHvacImportDialogs::RunHvacImportDialog(CWnd* parent, HvacTables& tables)
{
    CHvacImportDlg dialog(parent);
    if (dialog.DoModal() != IDOK)
        return false;
    // A cancelled dialog returns before this, so the caller's tables stay untouched.
    tables = dialog.GetTables();
    return true;
}
