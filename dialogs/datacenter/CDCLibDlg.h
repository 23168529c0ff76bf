// CDCLibDlg: the data-centre library dialog. One tree shows every open library of the
// manager (the read-only Standard Library first) with its folders and equipment items; the
// user creates, opens, saves and closes libraries, adds folders and items, renames folders,
// removes nodes, copies and moves nodes by drag and drop, finds nodes by the start of their
// names and edits an item through its equipment dialog. In select mode it offers only the
// items of one equipment type and hands back the one chosen.
#pragma once

#include "ui/CTreeDragDlgBase.h"
#include "ui/FooButton.h"

#include "platform/window/CImageList.h"
#include "platform/window/CTreeCtrl.h"

#include <array>

class CCoolMdl;
class CDCLib;
class CDCLibDir;
class CDCLibItem;
class CDCLibNode;
class CDCManager;
class IModelDocument;
struct NMHDR;

class CDCLibDlg : public CTreeDragDlgBase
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

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnLibraryFileMenu();
    void OnNewFolder();
    void OnNewItemMenu();
    void OnItemProperties();
    void OnRemove();
    void OnRemoveAll();
    void OnFindNext();
    void OnSelect();
    void OnFindTextChanged();
    void OnNewLibrary();
    void OnOpenLibrary();
    void OnCloseLibrary();
    void OnSaveLibrary();
    void OnSaveLibraryAs();
    void OnNewItem(UINT id);
    void OnUpdateLibraryCommand(CCmdUI* pCmdUI);
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    /// A library root and its subtree, last among the roots.
    HTREEITEM AddLibraryToTree(CDCLib& library);
    /// The node's sub-folders (each filled in turn) and items below its tree item.
    void AddFolderChildren(const CDCLibDir& folder, HTREEITEM parent);
    /// Inserts the item of a node (a folder with its subtree) after `after`.
    HTREEITEM InsertNodeItem(CDCLibNode& node, HTREEITEM parent, HTREEITEM after);
    /// The path of the library holding the selected node (empty for none) and its root item.
    CString GetSelectedLibraryPath(HTREEITEM* root = nullptr) const;
    /// The folder that New Folder and New Item put into: the selected folder or library, or
    /// the selected item's folder; with its tree item.
    CDCLibDir* TargetFolder(HTREEITEM& folderItem) const;
    /// The last child of a folder's tree item that stands for a sub-folder; null for none.
    HTREEITEM LastFolderChild(HTREEITEM folderItem) const;
    void SetModified(HTREEITEM item);
    void EnableButton(int id, bool enable);
    /// Selects the first item, from `start` on in search order and round to it, whose label
    /// begins with the find text (in any case).
    void FindFrom(HTREEITEM start);
    void ShowMenu(int buttonId, UINT menuId);

    bool CanDropInto(HTREEITEM folder) const override;
    void Drop(CPoint dialogPoint, bool move) override;

    CDCManager& m_manager;
    IModelDocument* m_pDocument;
    bool m_bSelectMode;
    int m_nTypeFilter = -1;
    CDCLibItem* m_pChosen = nullptr;
    int m_nFill = 0;
    CString m_strLibraryFormat;
    CString m_strFolderFormat;
    CImageList m_images;
    std::array<FooButton, 6> m_iconButtons;
};
