// CWxTreePeer: a tree view on the wxWidgets back end. It mirrors the layer's nodes into the
// widget (each item keeps a link back to its node) and reports selection, expansion and label
// edits to the layer, which decides on them.
#pragma once

#include "platform/wx/CWxPeer.h"

#include <wx/treebase.h>

#include <map>
#include <unordered_map>
#include <utility>

class CWxTreePeer : public CWxPeer
{
public:
    using CWxPeer::CWxPeer;

    void SetText(const CString& text) override;
    CTreeNode* HitTestNode(CPoint point, UINT& flags) const override;
    bool GetNodeRect(const CTreeNode* node, bool textOnly, CRect& rect) const override;
    int GetNodeHeight() const override;
    void SetIndent(int indent) override;
    void ScrollTree(int bar, int lines) override;
    int GetTreeScrollPos(int bar) const override;
    bool BeginNodeLabelEdit(CTreeNode* node) override;
    bool EndNodeLabelEdit(const CString* text) override;

protected:
    void OnImageListChanged(int which) override;
    void OnNodeInserted(CTreeNode* node) override;
    void OnNodeDeleting(CTreeNode* node) override;
    void OnNodeChanged(CTreeNode* node) override;
    void OnNodeSelected(CTreeNode* node) override;
    void OnNodeStateChanged(CTreeNode* node) override;
    void OnNodeExpanded(CTreeNode* node) override;
    void BindKindEvents() override;

private:
    void BindSelectionEvents();
    void BindExpansionEvents();
    void BindLabelEditEvents();
    void BindMouseEvents();
    void BindNoticeEvents();
    /// The widget's image of a node: its own, or one made of it with its overlay on top.
    int ShownImage(int image, int overlay);
    /// Shows the node's state image, bold text and drop highlight.
    void ApplyItemLooks(const CTreeNode* node, const wxTreeItemId& id);
    void InsertNativeNode(CTreeNode* node);
    void ForgetNodes(CTreeNode* node);
    CTreeNode* NodeOf(const wxTreeItemId& id) const;

    std::unordered_map<const CTreeNode*, wxTreeItemId> m_nodes;
    /// Set while the widget reports an expansion the user makes.
    int m_userExpanding = 0;
    /// Images made of an image and an overlay, added to the widget's list: (image, overlay).
    std::map<std::pair<int, int>, int> m_overlaid;
};
