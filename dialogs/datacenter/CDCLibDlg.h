// CDCLibDlg: the data-centre library dialog. One tree shows every open library of the
// manager (the read-only Standard Library first) with its folders and equipment items; the
// user creates, opens, saves and closes libraries, adds folders and items, renames folders,
// removes nodes, copies and moves nodes by drag and drop, finds nodes by the start of their
// names and edits an item through its equipment dialog. In select mode it offers only the
// items of one equipment type and hands back the one chosen.
#pragma once

#include "ui/CLibraryBrowserDlg.h"
#include "ui/FooButton.h"

#include "platform/window/CImageList.h"
#include "platform/window/CTreeCtrl.h"

#include <array>

class CCoolMdl;
class CDCLib;
class CDCLibItem;
class CDCLibNode;
class CDCManager;
class IModelDocument;
struct NMHDR;

class CDCLibDlg : public CLibraryBrowserDlg
{
    DECLARE_DYNAMIC(CDCLibDlg)

public:
    static constexpr UINT IDD = 5345;
    static constexpr int IDC_LIBRARY_FILE = 14130;
    static constexpr int IDC_NEW_FOLDER = 14131;
    static constexpr int IDC_NEW_ITEM = 14132;
    static constexpr int IDC_REMOVE = 14133;
    static constexpr int IDC_REMOVE_ALL = 14134;
    static constexpr int IDC_FIND_TEXT = 14135;
    static constexpr int IDC_FIND_NEXT = 14136;
    static constexpr int IDC_TREE = 14137;
    static constexpr int IDC_ITEM_PROPERTIES = 14138;
    static constexpr int IDC_SELECT = 14141;
    static constexpr UINT kLibraryMenu = 5355;
    static constexpr UINT kNewItemMenu = 5364;
    static constexpr UINT kImageStrip = 5356;
    static constexpr UINT kNewNameFormat = 5357;
    /// The faces of the six icon buttons (New Folder, New Item, Remove, Remove All, Find Next,
    /// Item Properties), one picture each from this id on.
    static constexpr UINT kFirstIconBitmap = 5358;
    static constexpr int kImageWidth = 18;
    static constexpr int kTreeIndent = 15;
    static constexpr UINT_PTR kDragTimer = 6405;

    /// The images (normal, selected) of a node: folders and libraries 1 and 2, items by their
    /// equipment type (CRAC 3, cooling device 5, rack 7, tile 9), anything else 0.
    static void NodeImages(const CDCLibNode& node, int& image, int& selectedImage);

    /// The manager (not owned); select mode shows "Select" and chooses an item; the document
    /// (may be null) is the one the equipment dialogs work for.
    CDCLibDlg(CDCManager& manager, CWnd* parent, bool selectMode = false,
              IModelDocument* document = nullptr);
    ~CDCLibDlg() override;

    /// Before DoModal: -1 shows every type, else only folders holding items of that equipment
    /// type (at any depth) and those items.
    void SetTypeFilter(int type) { m_nTypeFilter = type; }
    /// After DoModal: the object of the item selected last (owned by its library); null when
    /// none was.
    CCoolMdl* GetChosenItem() const;
    CDCLibItem* GetChosenNode() const { return m_pChosen; }

    /// The node an item of the tree stands for; null for none.
    CDCLibNode* NodeOf(HTREEITEM item) const;
    /// The library holding the item's node, and the item of its root.
    CDCLib* LibraryOf(HTREEITEM item, HTREEITEM* root = nullptr) const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnLibraryFileMenu();
    void OnNewItemMenu();
    void OnItemProperties();
    void OnSelect();
    void OnNewItem(UINT id);
    void OnTreeDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);

    void OnSelectionChanged() override;
    const void* GetChosenTreeNode() const override;
    void ForgetChosenTreeNode() override { m_pChosen = nullptr; }

    DECLARE_MESSAGE_MAP()

private:
    class CTreeAdapter;

    void ShowMenu(int buttonId, UINT menuId);

    IModelDocument* m_pDocument;
    bool m_bSelectMode;
    int m_nTypeFilter = -1;
    CDCLibItem* m_pChosen = nullptr;
    CImageList m_images;
    std::array<FooButton, 6> m_iconButtons;
};
