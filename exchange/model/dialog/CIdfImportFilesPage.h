// CIdfImportFilesPage: the IDF import wizard's first page: the board file and the component
// library files, remembered from the last import.
#pragma once

#include "platform/CString.h"
#include "platform/window/CListBox.h"
#include "platform/window/CPropertyPage.h"

#include <vector>

class CIdfImportFilesPage : public CPropertyPage
{
    DECLARE_DYNAMIC(CIdfImportFilesPage)

public:
    static constexpr UINT kTemplate = 207;
    static constexpr int IDC_BOARD = 10243;
    static constexpr int IDC_BROWSE = 10244;
    static constexpr int IDC_ADD = 10249;
    static constexpr int IDC_LIBRARIES = 10250;
    static constexpr int IDC_REMOVE = 10251;
    static constexpr int IDC_REMOVE_ALL = 10252;

    /// `lastFiles` (may be null): the board path, then the library paths of the last import.
    explicit CIdfImportFilesPage(std::vector<CString>* lastFiles);

    const CString& GetBoardPath() const { return m_boardPath; }
    const std::vector<CString>& GetLibraryPaths() const { return m_libraryPaths; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    /// The board must exist and one library at least be listed; the list is then remembered.
    LRESULT OnWizardNext() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnBrowse();
    void OnAdd();
    void OnRemove();
    void OnRemoveAll();
    void UpdateButtons();
    LRESULT OnQuerySiblings(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    std::vector<CString>* m_lastFiles;
    CString m_boardPath;
    std::vector<CString> m_libraryPaths;
    CListBox m_libraries;
};
