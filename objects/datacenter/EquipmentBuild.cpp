// Pieces shared by the equipment builders.
#include "objects/datacenter/EquipmentBuild.h"

#include "objects/datacenter/CRoomSettings.h"

#include "document/CSorvikDoc.h"

#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CTransform.h"

#include "platform/CStringTable.h"

// Helpers for the equipment builders fetch a document's room settings, form numbered names, and
// read or change a node's height in the root's frame. The two height functions work as a pair: a
// build reads the level, then moves the node by the difference to its target.
const CRoomSettings* GetRoomSettingsOf(const IModelDocument* document)
{
    const auto* doc = dynamic_cast<const CSorvikDoc*>(document);
    return doc ? dynamic_cast<const CRoomSettings*>(doc->GetRoomSettings()) : nullptr;
}

CString NumberedPartName(unsigned int id, const char* fallback, int number)
{
    CString text;
    // The loaded string acts as the format, so it needs a placeholder for one int.
    text.Format(LoadResStringOr(id, fallback), number);
    return text;
}

bool GetHeightInRoot(const CNodeObj& node, const CNodeObj& root, double& y)
{
    CTransform toRoot;
    if (!node.GetParent() || !GetRelativeTransform(toRoot, &node, &root))
        return false;
    y = toRoot.GetTranslation().y;
    return true;
}

void MoveAlongRootY(CNodeObj& node, const CNodeObj& root, double dy)
{
    CTransform toParent;
    if (!node.GetParent() || !GetRelativeTransform(toParent, node.GetParent(), &root))
        return;
    toParent.Invert();
    // Subtracting the transformed origin cancels the parent's own offset and leaves just the
    // turned move, which may fall on any of the parent's axes.
    const TPoint3D origin = toParent.TransformPoint(TPoint3D());
    const TPoint3D moved = toParent.TransformPoint(TPoint3D{0.0, dy, 0.0});
    TPoint3D t = node.GetTransform().GetTranslation();
    t.x += moved.x - origin.x;
    t.y += moved.y - origin.y;
    t.z += moved.z - origin.z;
    node.GetTransform().SetTranslation(t);
}
