// CLibraryBrowserDlg: the base of the library dialogs whose tree shows every open library of a
// family with its folders and items. It fills the tree, keeps the library commands (new, open,
// close, save, save as, clear), new folders, removal, renaming folders in place, finding by the
// start of a name, the keys (Delete removes, F2 renames, Enter and F3 in the find box find the
// next) and dropping a dragged node into a folder. What a node is and how its library changes
// comes from the family's ILibraryTreeAdapter; the dialog adds its items, form and choice.
#pragma once

#include "ui/CTreeDragDlgBase.h"

#include "platform/window/CTreeCtrl.h"

#include <functional>
#include <memory>

class CCmdUI;
class ILibraryTreeAdapter;
struct NMHDR;

class CLibraryBrowserDlg : public CTreeDragDlgBase
{
    DECLARE_DYNAMIC(CLibraryBrowserDlg)

public:
    /// How a family's browser behaves where the families differ.
    struct TBrowserStyle
    {
        /// The find box; 0 for none.
        int findTextId = 0;
        /// Folders expanded when shown: 1 the libraries, 2 their first folders as well.
        int expandLevels = 1;
        /// A find that matches nothing clears the selection.
        bool deselectWhenNotFound = false;
        /// A drop marks its target while it runs.
        bool markDropTarget = false;
        /// A move out of a read-only library copies instead (else it is refused).
        bool copyOutOfReadOnly = false;
    };

    /// The family's adapter (owned); `libraryCounter`, `folderCounter`: the numbers of the
    /// family's new libraries and folders, for the program's run.
    CLibraryBrowserDlg(UINT templateId, CWnd* parent, UINT_PTR dragTimer,
                       std::unique_ptr<ILibraryTreeAdapter> adapter, const TBrowserStyle& style,
                       int& libraryCounter, int& folderCounter);
    ~CLibraryBrowserDlg() override;

    /// The node an item of the tree stands for; null for none.
    void* NodeAt(HTREEITEM item) const;
    /// The library holding the item's node (null for none), and the item of its root.
    void* LibraryNodeOf(HTREEITEM item, HTREEITEM* root = nullptr) const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    /// Shows a popup menu of the resource below the button, each entry enabled as `enabled`
    /// answers for its id.
    static void ShowCommandMenu(CWnd& owner, int buttonId, const char* menuPath,
                                const std::function<bool(UINT)>& enabled);

protected:
    /// The selection has changed (not while the tree is being filled).
    virtual void OnSelectionChanged() = 0;
    /// The item the dialog has chosen (a node of the tree); null for none.
    virtual const void* GetChosenTreeNode() const { return nullptr; }
    /// The chosen item has gone.
    virtual void ForgetChosenTreeNode() {}
    /// Before a library is saved (a form may still hold changes).
    virtual void BeforeSave() {}

    /// Every open library, the tree emptied first.
    void FillTree();
    /// A library root and its subtree, last among the roots.
    HTREEITEM AddLibraryToTree(void* library);
    /// Inserts the item of a node (a folder with its shown subtree) after `after`.
    HTREEITEM InsertNodeItem(void* node, HTREEITEM parent, HTREEITEM after);
    /// The library of the selected node (null for none) and its root item.
    void* SelectedLibrary(HTREEITEM* root = nullptr) const;
    /// The folder new folders and items go into: the selected folder or library, or the
    /// selected item's folder; with its tree item.
    void* TargetFolder(HTREEITEM& folderItem) const;
    /// The last child of a folder's item that stands for a sub-folder; null for none.
    HTREEITEM LastFolderChild(HTREEITEM folderItem) const;
    /// Marks the library of the item modified.
    void SetModified(HTREEITEM item);
    /// Whether `inside` is `node` or lies below it.
    bool Holds(const void* node, const void* inside) const;
    /// Whether the node is a folder or a library.
    bool IsFolderKind(const void* node) const;
    void EnableButton(int id, bool enable);
    /// The selection handler run by hand.
    void RefreshSelection();
    /// Selects the first item, from `start` on in search order and round to it, whose label
    /// begins with the find text (in any case).
    void FindFrom(HTREEITEM start);

    void OnNewLibrary();
    void OnOpenLibrary();
    void OnCloseLibrary();
    void OnSaveLibrary();
    void OnSaveLibraryAs();
    void OnUpdateLibraryCommand(CCmdUI* pCmdUI);
    void OnNewFolder();
    /// Removes the selected node (a library root closes its library).
    void OnRemove();
    void RemoveSelected() override { OnRemove(); }
    /// Empties the selected library.
    void OnClearLibrary();
    void OnFindNext();
    void OnFindTextChanged();
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);

    bool CanDropInto(HTREEITEM folder) const override;
    void Drop(CPoint dialogPoint, bool control) override;

    /// Above zero while the tree is changed by hand: selection changes are not handled.
    int m_nFill = 0;
    CString m_strLibraryFormat;
    CString m_strFolderFormat;

private:
    void SaveSelectedLibrary(bool asNew);
    bool IsWritableFolder(const void* node) const;

    const std::unique_ptr<ILibraryTreeAdapter> m_pAdapter;
    ILibraryTreeAdapter& m_adapter;
    const TBrowserStyle m_style;
    int& m_nLibraryCounter;
    int& m_nFolderCounter;
};
