// CTexturesManagerDlg: the "Select Texture" dialog. The folders of every open textures library
// on the left, the textures of the chosen folder as thumbnails on the right; the user manages
// libraries, folders and textures here and picks textures to paint with. Every change is the
// container's to make, ask about and report; the dialog only shows the result again.
#pragma once

#include "platform/image/TDibImage.h"
#include "platform/window/CDialog.h"
#include "platform/window/CImageList.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCmdUI;
class CListCtrl;
class CMenu;
class CTexture;
class CTextureManagerDlgEdit;
class CTexturesFolder;
class CTexturesLib;
class CTexturesLibsContainer;
class CTreeCtrl;

class CTexturesManagerDlg : public CDialog
{
public:
    /// Sides of a thumbnail in pixels.
    static constexpr int kThumbnailSide = 64;
    /// The longer side of a preview picture in pixels.
    static constexpr int kPreviewSide = 367;

    /// `preselected` (may be null) is selected in the tree and the list when the dialog opens.
    CTexturesManagerDlg(CTexturesLibsContainer* container, CTexture* preselected,
                        CWnd* pParentWnd = nullptr);
    ~CTexturesManagerDlg() override;

    /// The textures selected in the list, in list order: the caller's answer after OK.
    const std::vector<CTexture*>& GetSelection() const { return m_selection; }
    CTexturesFolder* GetSelectedFolder() const { return m_pSelectedFolder; }
    CTexturesLib* GetSelectedLibrary() const { return m_pSelectedLibrary; }
    CTreeCtrl& GetTree() { return *m_pTree; }
    CListCtrl& GetList() { return *m_pList; }
    const CImageList& GetThumbnails() const { return m_thumbnails; }
    /// Whether a tree or list label is being edited.
    bool IsEditingLabel() const { return m_pEditor != nullptr; }

    /// The thumbnail of an image: kThumbnailSide square pixels (0xAARRGGBB), the image
    /// resampled to fit (never enlarged) and centred, transparent around it.
    static std::vector<std::uint32_t> MakeThumbnailImage(const TDibImage& image);
    /// The size MakeThumbnailImage draws an image of that size at.
    static void ThumbnailSize(int width, int height, int& thumbWidth, int& thumbHeight);
    /// The image resampled so that its longer side is kPreviewSide pixels.
    static TDibImage MakePreviewImage(const TDibImage& image);
    /// Forgets the selected folder and the expanded folders kept from the last opening.
    static void ForgetTreeState();

    BOOL OnInitDialog() override;

    // The views tell the dialog what happens to them (see the .cpp).
    void OnViewFocus(bool list);
    void OnViewKey(UINT key);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    void FillTree(bool remember);
    void InsertFolder(CTexturesFolder* folder, HTREEITEM parent);
    void RememberTreeState();
    void FillList();
    bool MakeThumbnail(CTexture* texture, std::vector<std::uint32_t>& pixels);
    void UpdateSelection();
    void UpdateButtons();
    /// What a tree selection change does: folder, library, buttons and list follow it.
    void OnTreeSelectionChanged();
    /// Shows a menu resource at a screen point, each item enabled as its update rule says.
    void ShowMenu(UINT menuId, CPoint screen);

    // Buttons and menu commands.
    void OnNewFolder();
    void OnAddTextures();
    void OnDelete();
    void OnProperties();
    void OnPreview();
    void OnLibraryMenu();
    void OnNewLibrary();
    void OnOpenLibrary();
    void OnCloseLibrary();
    void OnSaveLibrary();
    void OnSaveLibraryAs();
    void OnMenuSelect();
    void OnMenuPreview();
    void OnMenuDelete();
    void OnMenuRename();
    void OnMenuProperties();
    void OnUpdateAlways(CCmdUI* pCmdUI);
    void OnUpdateNotStandard(CCmdUI* pCmdUI);
    void OnUpdateSave(CCmdUI* pCmdUI);
    void OnUpdateSelect(CCmdUI* pCmdUI);
    void OnUpdatePreview(CCmdUI* pCmdUI);
    void OnUpdateDelete(CCmdUI* pCmdUI);
    void OnUpdateRename(CCmdUI* pCmdUI);
    void OnUpdateProperties(CCmdUI* pCmdUI);

    // Notifications of the tree and the list.
    void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListRClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    /// Where a library or folder command changed the tree: the tree state is remembered, the
    /// object becomes the last selected one (and expanded when asked), and the tree is filled.
    void RefillTreeAt(CObject* selectObject, bool expand);
    /// Ends the label edit under way; returns false when none was.
    bool EndEditing(bool cancel);
    CTexture* ListTexture(int item) const;
    CTexturesFolder* TreeFolder(HTREEITEM item) const;

    std::unique_ptr<CTextureManagerDlgEdit> m_pEditor;
    std::vector<CTexture*> m_selection;
    CTexturesFolder* m_pSelectedFolder = nullptr;
    CTexturesLib* m_pSelectedLibrary = nullptr;
    CTexturesLibsContainer* m_pContainer;
    std::unique_ptr<CListCtrl> m_pList;
    std::unique_ptr<CTreeCtrl> m_pTree;
    CImageList m_thumbnails;
    /// The view that last had the keyboard focus: the list, or the tree.
    bool m_bListFocused = false;
    /// Set while the dialog fills its views, so their notices change nothing.
    bool m_bFilling = false;
};
