// What the clipboard tests share: the subtree they copy and the record by which two subtrees
// compare once the name and place a paste gives are set aside.
#pragma once

#include "DocCommandTestSupport.h"

#include "model/props/PropsKindTable.h"
#include "model/tree/NodeClipboard.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include <cstdint>
#include <vector>

inline CTransform At(double x, double y, double z)
{
    return CTransform(TPoint3D{x, y, z}, TAxesOrientation());
}

/// Gives the fixture's group G (holding A and B) a place and a solid block D with its shape
/// and properties, so that the copied subtree holds more than names; returns D.
inline CNodeObj* FillCopiedGroup(TDocWithObjects& objects)
{
    const ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, 1);
    CNodeObj* d = TDocWithObjects::Add(objects.group, block.Get(), "D");
    d->SetTransform(At(0.05, 0.1, 0));
    objects.group->SetTransform(At(0.2, 0.3, 0.4));
    objects.doc.SetModifiedFlag(FALSE);
    return d;
}

/// The node's record with the name, placement and current-object marks that a paste changes
/// made equal, so that two subtrees compare by everything else they hold.
inline std::vector<std::uint8_t> Normalised(const CNodeObj& node)
{
    const ObjRefHolder<CNodeObj> clone(node.Clone());
    clone->SetName("X");
    clone->SetTransform(CTransform());
    ModifyFlagsTree(clone.Get(), 0, NODE_IN_CURRENT | NODE_SELECTED);
    return WriteNodeToClipboard(clone.Get(), CString());
}
