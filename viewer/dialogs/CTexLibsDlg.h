// CTexLibsDlg: "Texture Libraries": the open libraries ("Loaded") and those the settings name
// but whose files did not open ("Missed"), sorted by name; opens and closes libraries of the
// program's container. It has no OK or Cancel: Escape or the close box ends it.
#pragma once

#include "platform/window/CDialog.h"
#include "platform/window/CListCtrl.h"
#include "viewer/commands/ViewerCommandIds.h"

#include <vector>

class CCmdUI;
class CTexturesFolder;
class CTexturesLib;
class CTexturesLibsContainer;

class CTexLibsDlg : public CDialog
{
public:
    static constexpr UINT kTemplateId = 346;
    enum EControl : int
    {
        kList = 1317,
        kFileMenu = 1318,
        kNameTitle = 1319,
        kStatusTitle = 1320,
    };
    static constexpr UINT kLoadedText = 362;
    static constexpr UINT kMissedText = 363;
    static constexpr UINT kExtensionText = 4701;
    static constexpr UINT kFilterText = 4713;

    /// One row of the list: an open library, or a missing one (a folder of placeholders).
    struct TRow
    {
        CString name;
        CTexturesLib* library = nullptr;
        CTexturesFolder* missing = nullptr;
    };

    explicit CTexLibsDlg(CTexturesLibsContainer& container, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    /// Refills the list from the container.
    void Fill();
    /// The row of the first selected list row; null when none is selected.
    const TRow* GetSelectedRow() const;
    /// The commands of the library menu, in its order: Open and Close only.
    static std::vector<UINT> MenuCommands();
    /// The name "Open Library..." proposes: a missing library's name with ".txl", else empty.
    CString ProposedFileName() const;
    bool CanCloseSelected() const;

    void OnOpenLibrary();
    void OnCloseLibrary();

    CListCtrl& GetList() { return m_list; }

protected:
    const CDialogTemplate* GetDialogTemplate() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFileMenu();
    void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnUpdateOpenLibrary(CCmdUI* pCmdUI);
    void OnUpdateCloseLibrary(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    CTexturesLibsContainer& m_container;
    CListCtrl m_list;
    std::vector<TRow> m_rows;
};
