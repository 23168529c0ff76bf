// The IDF import wizard's input files page.
#include "exchange/model/dialog/CIdfImportFilesPage.h"

#include "exchange/model/dialog/CIdfImportDlg.h"

#include "ui/CFileDialogExtBuf.h"

#include "platform/IUiService.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/DDX.h"

#include <algorithm>
#include <filesystem>

namespace
{
// Collects a board path and a list of library paths, and lets the wizard move on once the board
// file exists and at least one library is listed. The paths live twice, in m_libraryPaths and as
// rows of the list box, and the handlers change both together. The caller's remembered list is
// read when the page is created and rewritten when Next is accepted. The loading page reaches this
// page through the sibling query and takes the paths from its getters.
constexpr UINT kBoardTitleId = 366;
constexpr UINT kBoardFilterId = 552;
constexpr UINT kLibraryTitleId = 370;
constexpr UINT kLibraryFilterId = 553;
constexpr const char* kNoBoard = "Please specify an existing IDF Board file.";
constexpr const char* kNoLibrary = "Please specify at least one IDF Components Library file.";

bool IsExistingFile(const CString& path)
{
    // The error code overload reports a bad path as false instead of throwing.
    std::error_code error;
    return !path.IsEmpty() && std::filesystem::is_regular_file(path.str(), error);
}
} // namespace

IMPLEMENT_DYNAMIC(CIdfImportFilesPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CIdfImportFilesPage, CPropertyPage)
    ON_BN_CLICKED(CIdfImportFilesPage::IDC_BROWSE, OnBrowse)
    ON_BN_CLICKED(CIdfImportFilesPage::IDC_ADD, OnAdd)
    ON_BN_CLICKED(CIdfImportFilesPage::IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(CIdfImportFilesPage::IDC_REMOVE_ALL, OnRemoveAll)
    ON_LBN_SELCHANGE(CIdfImportFilesPage::IDC_LIBRARIES, UpdateButtons)
    ON_MESSAGE(PSM_QUERYSIBLINGS, OnQuerySiblings)
END_MESSAGE_MAP()

CIdfImportFilesPage::CIdfImportFilesPage(std::vector<CString>* lastFiles)
    : CPropertyPage(kTemplate), m_lastFiles(lastFiles)
{
}

BOOL CIdfImportFilesPage::OnInitDialog()
{
    (void)m_libraries.SubclassDlgItem(IDC_LIBRARIES, this);
    m_libraryPaths.clear();
    if (m_lastFiles && !m_lastFiles->empty())
    {
        // The board path as it was; library files that are gone are dropped.
        m_boardPath = m_lastFiles->front();
        // Entry 0 is the board, so the libraries start at 1; OnWizardNext writes the same layout.
        for (std::size_t i = 1; i < m_lastFiles->size(); ++i)
        {
            const CString& path = (*m_lastFiles)[i];
            if (!IsExistingFile(path))
                continue;
            m_libraryPaths.push_back(path);
            m_libraries.AddString(path);
        }
    }
    // The base call copies m_boardPath into its box, so the path has to be set before it.
    CPropertyPage::OnInitDialog();
    UpdateButtons();
    return TRUE;
}

void CIdfImportFilesPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_BOARD, m_boardPath);
}

BOOL CIdfImportFilesPage::OnSetActive()
{
    GetSheet()->SetWizardButtons(PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

void CIdfImportFilesPage::OnBrowse()
{
    UpdateData(TRUE);
    CString path;
    if (!PromptFileName(TRUE, kBoardTitleId, kBoardFilterId, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                        nullptr, m_boardPath.GetString(), path))
        return;
    m_boardPath = path;
    UpdateData(FALSE);
}

void CIdfImportFilesPage::OnAdd()
{
    CString path;
    if (!PromptFileName(TRUE, kLibraryTitleId, kLibraryFilterId,
                        OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, nullptr, "", path))
        return;
    // Row and vector index must stay equal, since OnRemove erases by row; the list box therefore
    // has to keep insertion order. A path added twice is listed twice.
    m_libraryPaths.push_back(path);
    const int row = m_libraries.AddString(path);
    m_libraries.SetCurSel(row);
    UpdateButtons();
}

void CIdfImportFilesPage::OnRemove()
{
    const int row = m_libraries.GetCurSel();
    if (row < 0 || row >= static_cast<int>(m_libraryPaths.size()))
        return;
    m_libraryPaths.erase(m_libraryPaths.begin() + row);
    m_libraries.DeleteString(static_cast<UINT>(row));
    const int count = m_libraries.GetCount();
    // The selection stays at the same place or moves to the new last row: removing row 2 of three
    // leaves two rows, and min(2, 1) selects row 1.
    if (count > 0)
        m_libraries.SetCurSel(std::min(row, count - 1));
    UpdateButtons();
}

void CIdfImportFilesPage::OnRemoveAll()
{
    m_libraryPaths.clear();
    m_libraries.ResetContent();
    UpdateButtons();
}

void CIdfImportFilesPage::UpdateButtons()
{
    if (CWnd* remove = GetDlgItem(IDC_REMOVE))
        remove->EnableWindow(m_libraries.GetCurSel() >= 0 ? TRUE : FALSE);
    if (CWnd* removeAll = GetDlgItem(IDC_REMOVE_ALL))
        removeAll->EnableWindow(m_libraries.GetCount() > 0 ? TRUE : FALSE);
}

LRESULT CIdfImportFilesPage::OnWizardNext()
{
    if (!IsExistingFile(m_boardPath))
    {
        AfxMessageBox(kNoBoard, MB_OK);
        // A result of -1 keeps the wizard on this page.
        return -1;
    }
    if (m_libraryPaths.empty())
    {
        AfxMessageBox(kNoLibrary, MB_OK);
        return -1;
    }
    // Reached after both checks, so a refused Next leaves the remembered list unchanged.
    if (m_lastFiles)
    {
        m_lastFiles->clear();
        m_lastFiles->push_back(m_boardPath);
        m_lastFiles->insert(m_lastFiles->end(), m_libraryPaths.begin(), m_libraryPaths.end());
    }
    return 0;
}

LRESULT CIdfImportFilesPage::OnQuerySiblings(WPARAM wParam, LPARAM)
{
    // The sheet asks its pages in turn until one gives a nonzero answer, so a foreign id must get
    // 0. The asker casts the result back to this exact class.
    return wParam == kTemplate ? reinterpret_cast<LRESULT>(this) : 0;
}
