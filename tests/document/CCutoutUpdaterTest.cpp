// Cut-outs of older files get the cut-out box shape; other kinds and shapes keep theirs.
#include "document/CCutoutUpdater.h"

#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeTree.h"

#include <gtest/gtest.h>

namespace
{
TEST(CCutoutUpdaterTest, PlainBoxesOfCutoutsBecomeCutoutBoxes)
{
    struct Case
    {
        int props;
        int geometry;
        int expected;
    };
    const Case cases[] = {
        {12, GEOM_BOX, GEOM_CUTOUT_BOX}, // a cut-out of an older file
        {12, GEOM_CYLINDER, GEOM_CYLINDER},
        {0, GEOM_BOX, GEOM_BOX}, // a solid block keeps its box
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.props * 100 + test.geometry);
        ObjRefHolder<CGroupObj> group(new CGroupObj);
        ObjRefHolder<CCompObj> component = CreateComponent(test.props, test.geometry);
        ASSERT_TRUE(component);
        component->SetSize(TPoint3D{0.1, 0.2, 0.3});
        const TPoint3D before = component->GetSize();
        group->AddChild(component.Get());
        CCutoutUpdater updater;
        NodeTraversalSetup setup;
        setup.processor = &updater;
        TraverseNodeTree(setup, group.Get());
        EXPECT_EQ(component->GetGeometry()->GetGeomCode(), test.expected);
        EXPECT_EQ(component->GetSize(), before);
    }
}
} // namespace
