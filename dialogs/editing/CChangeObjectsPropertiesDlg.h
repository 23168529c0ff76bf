// CChangeObjectsPropertiesDlg: the modeless "Synchronize" dialog of the objects library. It lists
// every library object whose copies in the document (by the library object's GUID, in the
// model's interior, its enclosure and the components tree) differ from it in size or properties
// (a parametric object: in size or layout), lets the user tick the copies to update, and on OK
// brings the ticked copies up to date in one undoable edit. A library command that waited for
// the dialog (close, new, save, save as, open) runs when the dialog closes, by OK or Cancel.
#pragma once

#include "ui/CDlgAnchorLayout.h"

#include "platform/window/CDialog.h"
#include "platform/window/CListCtrl.h"

#include <vector>

class CNodeObj;
class CSorvikDoc;
class CSorvikLibUi;
struct NMHDR;

class CChangeObjectsPropertiesDlg : public CDialog
{
    DECLARE_DYNAMIC(CChangeObjectsPropertiesDlg)

public:
    static constexpr UINT kTemplate = 517;
    static constexpr int IDC_MODEL_LIST = 11255;
    static constexpr int IDC_LIBRARY_LIST = 11256;
    static constexpr int IDC_SIZE_ONLY = 11257;
    static constexpr int IDC_SELECT_ALL = 10000;
    static constexpr int IDC_UNSELECT_ALL = 10002;
    static constexpr unsigned int IDS_NOTHING = 1544;
    static constexpr int kMinWidth = 500;
    static constexpr int kMinHeight = 230;

    /// The library command that waits for the dialog.
    enum EPendingAction
    {
        kNoAction = -1,
        kCloseLibrary = 0,
        kNewLibrary = 1,
        kSaveLibrary = 2,
        kSaveLibraryAs = 3,
        kOpenLibrary = 4,
    };

    /// A model copy of a library object and whether the user ticked it.
    struct TCandidate
    {
        CNodeObj* node = nullptr;
        int ticked = 0;
    };
    /// A library object and its outdated copies.
    struct TPair
    {
        CNodeObj* library = nullptr;
        std::vector<TCandidate> candidates;
    };

    /// `library` runs the pending action when the dialog closes (null: none runs).
    CChangeObjectsPropertiesDlg(CSorvikDoc& document, int pendingAction,
                                CSorvikLibUi* library = nullptr);
    ~CChangeObjectsPropertiesDlg() override;

    /// Pairs the library's objects with their outdated copies; when there are any, creates the
    /// window modeless and answers true (the window then deletes itself when it closes).
    /// Otherwise the explicit command tells the user there is nothing to synchronise.
    bool Create();
    /// Builds the pair list; whether it is not empty.
    bool FindPairs();
    /// Whether the model copy differs from the library object.
    static bool NeedsSync(const CNodeObj* library, const CNodeObj* model);

    const std::vector<TPair>& GetPairs() const { return m_pairs; }
    int GetPendingAction() const { return m_nPendingAction; }
    /// Selects the row of the library list as a click on it does.
    void SelectLibraryRow(int row);
    /// The row's tick in the model list.
    bool IsModelRowTicked(int row) const;
    void TickModelRow(int row, bool ticked);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    void OnLibraryClick(NMHDR* notify, LRESULT* result);
    /// A row of the library list became selected (by a click or by the keys).
    void OnLibrarySelectionChanged(NMHDR* notify, LRESULT* result);
    void OnLibraryDblClk(NMHDR* notify, LRESULT* result);
    void OnModelDblClk(NMHDR* notify, LRESULT* result);
    void OnSelectAll();
    void OnUnselectAll();
    void OnSize(UINT type, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    /// A library object, or the objects below a library group, paired with its copies.
    void CollectLibraryObject(CNodeObj* node);
    /// Adds the copies below `start` that need synchronising.
    void FindMatches(CNodeObj* library, CNodeObj* start, std::vector<TCandidate>& found) const;
    void FillModelList();
    void StoreChecks();
    /// One column as wide as the list less a scroll bar and a frame.
    void SetUpColumn(CListCtrl& list);
    void RunPendingAction();

    CSorvikDoc& m_document;
    int m_nPendingAction;
    CSorvikLibUi* m_pLibrary;
    std::vector<TPair> m_pairs;
    /// The pair shown in the model list; -1 before the first fill.
    int m_nSelected = -1;
    int m_bChanged = 0;
    bool m_bInitialising = true;
    bool m_bModeless = false;
    bool m_bClosing = false;
    CListCtrl m_libraryList;
    CListCtrl m_modelList;
    CDlgAnchorLayout m_layout;
};
