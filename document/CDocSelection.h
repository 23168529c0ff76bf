// CDocSelection: the document's multiple selection (node flag 0x8) and its anchor, the object
// that aligning and equispacing keep in place; the edit group of a property dialog that edits
// several selected objects together; and the project views' keys that pick another current
// object. The selection lives in the trees' flags; this part keeps the anchor, the group and
// the rules that change them.
#pragma once

#include "foundation/ObjRefHolder.h"

#include "platform/CString.h"

#include <vector>

class CNodeObj;
class CSorvikDoc;

class CDocSelection
{
public:
    explicit CDocSelection(CSorvikDoc& document);
    ~CDocSelection();
    CDocSelection(const CDocSelection&) = delete;
    CDocSelection& operator=(const CDocSelection&) = delete;

    /// The node at a slash-separated path of names below the shown root becomes current;
    /// false when there is none or the change is refused.
    bool SelectObjectByName(const CString& path);
    /// The current object's selectable parent becomes a closed assembly and current.
    void SelectParentGroup();
    /// The keys of the project views: Tab and Shift+Tab step through the current object's
    /// siblings (wrapping), Page Down opens the current group and enters its first child,
    /// Esc clears the current object.
    void SelectSibling(bool forward);
    void EnterCurrentGroup();
    void ClearCurrentObject();

    CNodeObj* GetSelectionAnchor() const { return m_pAnchor; }
    void SetSelectionAnchor(CNodeObj* node) { m_pAnchor = node; }
    /// Re-establishes the selection anchor, offering `node` (or none) as the new one.
    void UpdateSelectionAnchor(CNodeObj* node);
    void ToggleNodeSelection(CNodeObj* node, bool useSelectableAncestor);
    /// Selects the listed nodes (the views' rubber band).
    void SelectNodes(const std::vector<CNodeObj*>& nodes);
    /// Clears the selection of the shown subtree and the anchor.
    void UnselectAll();
    /// The objects the selection commands act on: the leaves of the shown subtree that are
    /// selected or lie below a selected node, then, with `withParametric`, the selected
    /// parametric objects of that subtree.
    std::vector<CNodeObj*> GatherSelection(bool withParametric) const;

    /// The objects a multi-object property dialog edits together (the first one is the object
    /// it shows); their saved states are freed.
    void SetSelectedEditGroup(const std::vector<CNodeObj*>& nodes);
    /// Releases the saved states of the edit group and forgets the group.
    void FreeSelectedStates();
    int GetSelectedEditCount() const { return static_cast<int>(m_selectedEdit.size()); }
    int GetSelectedSavedCount() const { return static_cast<int>(m_selectedSaved.size()); }
    /// The first Apply or OK saves every object of the edit group; then each object after the
    /// first takes the first one's settings. Cancel gives them their saved states back.
    void ApplyToSelectedObjects();
    void RevertSelectedObjects();

    /// The data-centre equipment (a class of a higher layer) that holds the node, or null:
    /// equipment is selected whole.
    static CNodeObj* FindCoolingModel(CNodeObj* node);

private:
    /// The root of the tree whose selection the anchor follows in the current mode.
    CNodeObj* GetSelectionTreeRoot() const;

    CSorvikDoc& m_document;
    CNodeObj* m_pAnchor = nullptr;
    /// The objects a multi-object property dialog edits together, and their states saved at
    /// the first Apply.
    std::vector<ObjRefHolder<CNodeObj>> m_selectedEdit;
    std::vector<ObjRefHolder<CNodeObj>> m_selectedSaved;
};
