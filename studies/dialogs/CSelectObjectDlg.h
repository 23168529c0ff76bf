// CSelectObjectDlg: picks one or several objects from a node tree (the project's model tree or
// a library's object tree), shown as the objects manager shows it: names, kind pictures,
// structural containers in bold, disabled objects marked. The chosen objects come back in the
// order in which they appear in the tree.
#pragma once

#include "ui/CDlgAnchorLayout.h"
#include "ui/CLayeredImageList.h"
#include "ui/CMultiTree.h"

#include "platform/window/CDialog.h"
#include "platform/window/CImageList.h"

#include <vector>

class CNodeObj;
struct NMHDR;

class CSelectObjectDlg : public CDialog
{
public:
    static constexpr UINT IDD = 308;
    static constexpr int IDC_TREE = 10862;
    /// The overlay pictures (the first marks a disabled object), magenta being clear.
    static constexpr UINT kOverlayBitmap = 166;
    /// The object-kind pictures, 16 pixels each, white being clear.
    static constexpr UINT kKindBitmap = 169;
    /// Pictures in the kind strip; an image index beyond it shows the last one.
    static constexpr int kKindCount = 85;
    /// The study tables' object icons: each kind picture on a white square this wide.
    static constexpr int kKindIconSquare = 18;
    /// The selection marker beside the kind picture.
    static constexpr UINT kMarkerBitmap = 164;
    static constexpr CSize kImageSize{30, 16};
    /// The window is never made smaller than this (pixels).
    static constexpr CSize kMinSize{330, 430};

    /// `root` is the top item; `multiple` allows several objects; `preselect` (may be null)
    /// is selected and shown when the dialog opens.
    CSelectObjectDlg(CNodeObj* root, CWnd* parent, bool multiple, CNodeObj* preselect);
    ~CSelectObjectDlg() override;

    /// Fills `icons` with the study tables' object icons (kKindCount squares of kKindIconSquare
    /// pixels); none when the kind strip is missing.
    static void MakeObjectKindIcons(CImageList& icons);
    /// The icon of an object in those icons; -1 for no object or no icons.
    static int ObjectKindIconOf(const CImageList& icons, const CNodeObj* object);

    /// After OK: the selected objects in tree order; after Cancel: none.
    const std::vector<CNodeObj*>& GetChosenObjects() const { return m_chosen; }
    /// The first chosen object, or null when none was chosen.
    CNodeObj* GetFirstChosen() const { return m_chosen.empty() ? nullptr : m_chosen.front(); }

    CMultiTree& GetTree() { return m_tree; }
    /// The tree item of a node; null when the node is not in the tree.
    HTREEITEM FindItem(const CNodeObj* node) const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnSize(UINT nType, int cx, int cy);
    void OnTreeDoubleClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void CreateImages();
    /// The picture of a kind in the normal or the selected look.
    int ImageOf(const CNodeObj& node, bool selected) const;
    void Fill(CNodeObj* node, HTREEITEM parent);

    CMultiTree m_tree;
    std::vector<CNodeObj*> m_chosen;
    CNodeObj* m_pRoot;
    CNodeObj* m_pPreselect;
    HTREEITEM m_hPreselect = nullptr;
    bool m_bMultiple;
    CImageList m_images;
    CLayeredImageList m_layered;
    int m_nOverlays = 0;
    CDlgAnchorLayout m_layout;
};
