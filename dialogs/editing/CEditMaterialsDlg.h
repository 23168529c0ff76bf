// CEditMaterialsDlg: the materials library dialog. One tree shows the built-in standard
// materials (read-only, by category) and the materials of the open library; the user adds,
// updates, copies, moves and deletes library materials, and reaches the library file commands
// through a popup menu. Every change goes into the open library at once and marks it modified;
// the built-in database and the model are never touched.
#pragma once

#include "dialogs/editing/CMaterialEditPage.h"

#include "ui/CTreeDragDlgBase.h"

#include "foundation/IUpdateListener.h"
#include "foundation/dialogs/IUnitLabelListener.h"

#include "platform/window/CComboBox.h"
#include "platform/window/CImageList.h"
#include "platform/window/CTreeCtrl.h"

#include <array>
#include <memory>

class CMaterialNameChecker;
class CMaterialObj;
class CMaterialsContainer;
class CMaterialsLib;
struct NMHDR;

class CEditMaterialsDlg : public CTreeDragDlgBase, public IUpdateListener, public IUnitLabelListener
{
    DECLARE_DYNAMIC(CEditMaterialsDlg)

public:
    static constexpr UINT IDD = 4501;
    static constexpr int IDC_TREE = 12510;
    static constexpr int IDC_TYPE = 12517;
    static constexpr int IDC_NAME = 12514;
    static constexpr int IDC_PLACEHOLDER = 12523;
    static constexpr int IDC_ADD = 12508;
    static constexpr int IDC_UPDATE = 12518;
    static constexpr int IDC_REMOVE = 12515;
    static constexpr int IDC_REMOVE_ALL = 12516;
    static constexpr int IDC_LIBRARY_MENU = 12512;
    static constexpr UINT kLibraryMenu = 4500;
    static constexpr UINT kImageStrip = 4511;
    /// Width of one picture of the image strip.
    static constexpr int kImageWidth = 18;
    static constexpr UINT_PTR kDragTimer = 6293;
    static constexpr int kKindCount = 5;

    /// Material kinds by exact class: solid, liquid, gas, surface, phase-change; -1 for none.
    static int KindOf(const CMaterialObj* material);
    /// The images (normal, selected) of a material's kind.
    static void KindImages(int kind, int& image, int& selectedImage);

    explicit CEditMaterialsDlg(CWnd* pParent);
    ~CEditMaterialsDlg() override;

    /// Before DoModal: the material to select; afterwards: the material selected last (null
    /// when a folder or nothing was).
    void SetCurrentMaterial(const CMaterialObj* material) { m_pCurrent = material; }
    const CMaterialObj* GetCurrentMaterial() const { return m_pCurrent; }

    HTREEITEM GetStandardRoot() const { return m_hStandardRoot; }
    HTREEITEM GetLibraryRoot() const { return m_hLibraryRoot; }
    /// The page of a kind (0 to 4).
    CMaterialEditPage& GetPage(int kind) { return *m_pages.at(static_cast<size_t>(kind)); }
    int GetShownPage() const { return m_nShownPage; }

    /// The library was replaced (hint 0x10000000): its branch is built again.
    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;
    void OnUnitsChanging() override;
    void OnUnitsChanged() override;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTypeChanged();
    void OnAdd();
    void OnUpdateMaterial();
    void OnRemove();
    void OnRemoveAll();
    void OnLibraryMenu();

    /// Only materials are dragged, and only into the library.
    bool CanCarry(HTREEITEM item) const override;
    bool CanDropInto(HTREEITEM folder) const override;
    void Drop(CPoint dialogPoint, bool move) override;
    void RemoveSelected() override { OnRemove(); }

    DECLARE_MESSAGE_MAP()

private:
    /// Where an item lies.
    enum class EItemClass
    {
        None,
        StandardFolder,
        StandardMaterial,
        LibraryRoot,
        LibraryMaterial,
    };

    CMaterialsContainer* GetLibraryContainer() const;
    EItemClass Classify(HTREEITEM item) const;
    /// The material an item carries; null for roots and folders.
    const CMaterialObj* MaterialOf(HTREEITEM item) const;
    /// The library's own (changeable) object behind a library item's material; null when the
    /// item is no library material.
    CMaterialObj* LibraryMaterialOf(HTREEITEM item) const;
    void FillStandardBranch();
    void FillLibraryBranch();
    /// Inserts the item of a material (selected when it is the current material).
    HTREEITEM InsertMaterialItem(const CMaterialObj* material, HTREEITEM parent, HTREEITEM after);
    void ShowPage(int kind);
    /// Selects the item and runs the selection logic for it.
    void SelectAndShow(HTREEITEM item);
    /// What a selection change does (also run once at start).
    void OnSelectionChanged();
    /// Builds a material from the page: `existing` reused when its kind is chosen; a new one
    /// (handed out in `created`) otherwise. Null when the name was not resolved, no kind is
    /// chosen or a field failed.
    CMaterialObj* BuildMaterial(CMaterialObj* existing, const CMaterialNameChecker& checker,
                                std::unique_ptr<CMaterialObj>& created);
    void SetLibraryModified();
    int Ask(UINT stringId, const char* fallback, UINT type);

    // Drag and drop.
    /// The folder a drop on `item` goes into; `item` becomes null for a drop on a root.
    HTREEITEM DropFolderOf(HTREEITEM& item) const;
    bool IsStandardFolder(HTREEITEM folder) const;
    /// The dragged material shown again after a refused drop.
    void RefuseDrop();

    CComboBox m_type;
    CImageList m_images;
    CString m_strStandardText;
    CString m_strLibraryFormat;
    const CMaterialObj* m_pCurrent = nullptr;
    std::array<std::unique_ptr<CMaterialEditPage>, kKindCount> m_pages;
    int m_nShownPage = -1;
    int m_nFill = 0;
    HTREEITEM m_hStandardRoot = nullptr;
    HTREEITEM m_hLibraryRoot = nullptr;
    CMaterialsLib* m_pLibrary = nullptr;
    bool m_bListening = false;
};
