// CSelectServerDlg: "Select Servers". The servers the search found and those the user added
// by name, each with a check mark: clearing a found server excludes it, clearing an added one
// takes it off the added list. OK stores both lists into the profile's arrays.
#pragma once

#include "platform/window/CDialog.h"
#include "platform/window/CListCtrl.h"

#include <vector>

inline constexpr UINT IDD_SELECT_SERVER = 373;
inline constexpr UINT IDC_SERVER_NAME = 10828;
inline constexpr UINT IDC_SERVER_ADD = 11067;
inline constexpr UINT IDC_SERVER_RESCAN = 11068;
inline constexpr UINT IDC_SERVER_LIST = 11069;

/// The profile's two server lists, which the dialog reads at its start and writes on OK.
struct TServerLists
{
    std::vector<CString>* excluded = nullptr; ///< found servers the user does not want
    std::vector<CString>* added = nullptr;    ///< servers the user added by name
};

class CSelectServerDlg : public CDialog
{
public:
    CSelectServerDlg(const TServerLists& lists, CWnd* pOwner = nullptr);

    const std::vector<CString>& GetExcluded() const { return m_excluded; }
    const std::vector<CString>& GetAdded() const { return m_added; }
    bool IsItemChecked(int item) const;
    void SetItemChecked(int item, bool checked);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAdd();
    void OnRescan();
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    /// Inserts `name` at the top of the list, ticked.
    void InsertChecked(const CString& name);

    CListCtrl m_list;
    TServerLists m_lists;
    std::vector<CString> m_excluded;
    std::vector<CString> m_added;
    bool m_bFilling = false;
};
