// Helpers of the mate tests: an active document that knows its model tree and answers what a
// click selects as the project document does, a stand-in parametric object, and mates made in
// one call.
#pragma once

#include "ModelTestSupport.h"

#include "model/tree/CGroupObj.h"
#include "model/tree/CMateObj.h"
#include "model/tree/NodeFlags.h"

/// The active document of a model: nodes at or below the model root are in tree 1; a click
/// selects the outermost closed assembly (collapsed, objects not dropped inside) around a node.
class CMateTestDocument : public CActiveFakeDocument
{
public:
    int GetNodeTree(const CNodeObj* node) const override
    {
        if (!node || !m_pModelRoot)
            return 0;
        return node == m_pModelRoot || node->IsDescendantOf(m_pModelRoot) ? 1 : 0;
    }

    CNodeObj* GetSelectableAncestor(CNodeObj* node) const override
    {
        CNodeObj* selected = node;
        for (CGroupObj* level = node->GetParent(); level; level = level->GetParent())
        {
            if (level->HasFlags(NODE_COLLAPSED) && !level->HasFlags(NODE_DROP_INSIDE))
                selected = level;
        }
        return selected;
    }
};

/// A group that answers the parametric kind test, as the generated objects do. Only whether the
/// answer is null matters to the code under test.
class CTestParametricGroup : public CGroupObj
{
public:
    CParametricObj* AsParametricObj() override { return reinterpret_cast<CParametricObj*>(this); }
    const CParametricObj* AsParametricObj() const override
    {
        return reinterpret_cast<const CParametricObj*>(this);
    }
};

/// A box node of the given size and placement, added to the group.
inline CTestBoxNode* AddBox(CGroupObj* group, const char* name, const TPoint3D& size,
                            const TPoint3D& translation = TPoint3D())
{
    auto* box = MakeNode<CTestBoxNode>(name, translation);
    box->SetSize(size);
    group->AddChild(box);
    return box;
}

/// A new mate on the node's face.
template <class T = CMateObj> T* MakeMate(CNodeObj* node, int axis, int side, double coordinate)
{
    T* mate = new T;
    mate->Set(node, axis, side, coordinate);
    return mate;
}
