// What the after-load updater tests share: walking a tree with a processor, components of a
// kind and size, and dependent values with tables.
#pragma once

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/INodeProcessor.h"
#include "model/tree/NodeTree.h"

#include "tests/model/FuncPoints.h"

#include "foundation/TPoint3D.h"

namespace updater_test
{
/// Runs the processor over every leaf below `root`, as the document does.
inline void RunOver(INodeProcessor& processor, CNodeObj* root)
{
    NodeTraversalSetup setup;
    setup.processor = &processor;
    TraverseNodeTree(setup, root);
}

/// A box component of that props kind and size.
inline ObjRefHolder<CCompObj> MakeComponent(int propsCode, const TPoint3D& size = {1, 1, 1})
{
    ObjRefHolder<CCompObj> component = CreateComponent(propsCode, GEOM_BOX);
    component->GetGeometry()->SetSize(size);
    return component;
}

/// The props set of a component as that kind.
template <class T> T& PropsOf(const CCompObj& component)
{
    return dynamic_cast<T&>(*component.GetProps());
}
} // namespace updater_test
