// CSelectObjectDlg: "Select Object" of the viewer: picks one or several components from the
// document's component tree, shown with the objects manager's kind pictures (groups in bold,
// collapsed groups closed). The results-table and project-report dialogs take several; the
// section bar's alignment takes one. (The modeller has a picker of its own over its model tree;
// this one lives in the viewer's namespace.)
#pragma once

#include "ui/CDlgAnchorLayout.h"
#include "ui/CLayeredImageList.h"
#include "ui/CMultiTree.h"

#include "platform/window/CDialog.h"
#include "platform/window/CImageList.h"

#include <vector>

class CObjManNode;
class CPlot3DDoc;
struct NMHDR;

namespace quenvale
{

class CSelectObjectDlg : public CDialog
{
public:
    static constexpr UINT kTemplateId = 361;
    static constexpr int kTree = 1359;
    /// The kind pictures (17 pixels each) and the selection marks (13 pixels) beside them.
    static constexpr UINT kKindBitmap = 344;
    static constexpr UINT kMarkBitmap = 345;
    static constexpr CSize kImageSize{30, 16};
    static constexpr CSize kMinSize{330, 430};

    /// `multiple`: several objects may be chosen (their nodes come back in GetResult).
    CSelectObjectDlg(CPlot3DDoc& doc, CWnd* parent, bool multiple);
    ~CSelectObjectDlg() override;

    /// Set before DoModal to focus a node; after OK the node of the caret item (or null).
    CObjManNode* m_pCurrentObject = nullptr;
    /// After OK: the selected nodes in the tree's visible order.
    const std::vector<CObjManNode*>& GetResult() const { return m_result; }

    CMultiTree& GetTree() { return m_tree; }
    /// The item of a node; null when the tree does not show it.
    HTREEITEM FindItem(const CObjManNode* node) const;

protected:
    const CDialogTemplate* GetDialogTemplate() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnSize(UINT nType, int cx, int cy);
    void OnTreeDoubleClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    int ImageOf(const CObjManNode& node, bool selected) const;
    void Fill(CObjManNode* node, HTREEITEM parent);

    CPlot3DDoc& m_doc;
    bool m_bMultiple;
    std::vector<CObjManNode*> m_result;
    CMultiTree m_tree;
    CImageList m_images;
    CLayeredImageList m_layered;
    CDlgAnchorLayout m_layout;
};

} // namespace quenvale
