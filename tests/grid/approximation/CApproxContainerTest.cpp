// The shape approximation of a model: which boxes each component gives, how a box is cut at
// a zone's faces, which zone takes each piece, and what the volumes count.
#include "grid/approximation/CApproxContainer.h"

#include "tests/grid/GridTreeTestSupport.h"

#include "check/CPreprocGrid.h"
#include "check/CPreprocModelData.h"
#include "check/CPreprocObj.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// Puts components into a package of unit size, approximates it and checks which fragments land in
// the package's zone and which in a zone nested in it. A test adds its zone and components first,
// then calls Build, and only then reads fragments through Of or records through RecordOf. Zone()
// takes the first child without a check, so it needs an AddZone before the Build. Volumes are a
// separate step after Build.
class CApproxContainerTest : public testing::Test
{
protected:
    CApproxContainerTest() { Reset(); }

    void Reset()
    {
        // A fresh package keeps the components of one table row out of the next.
        m_package.Assign(new CPackageObj);
        m_package->Build({1.0, 1.0, 1.0});
    }

    CCompObj* Add(CGroupObj& parent, int kind, int geom, const TPoint3D& low,
                  const TPoint3D& size)
    {
        ObjRefHolder<CCompObj> component = CreateComponent(kind, geom);
        component->GetGeometry()->SetSize(size);
        component->SetTransform(CTransform(low, {}));
        parent.AddChild(component.Get());
        // The holder ends here, so the returned pointer relies on the parent keeping its child.
        return component.Get();
    }

    /// The zone [0.4, 0.7] on every axis, of the kind.
    CGroupObj& AddZone(int kind)
    {
        ObjRefHolder<CGroupObj> group(new CGroupObj);
        group->SetTransform(CTransform({0.4, 0.4, 0.4}, {}));
        m_package->GetInterior()->AddChild(group.Get());
        EXPECT_NE(CreateObjectGrid(group.Get(), kind), nullptr);
        // The group's origin at 0.4 plus this block's 0.3 puts the zone's high faces at 0.7.
        Add(*group, PROPS_NUL, GEOM_BOX, {0, 0, 0}, {0.3, 0.3, 0.3});
        return *group;
    }

    void Build()
    {
        // The approximation reads the preprocessed data, so the data is rebuilt first.
        m_data.Rebuild(m_package.Get());
        m_approx.Build(m_data);
    }

    const CApproxFragmentZone& PackageZone() const { return *m_approx.GetRoot()->m_children[0]; }
    const CApproxFragmentZone& Zone() const { return *PackageZone().m_children[0]; }

    /// The fragments of the component in the zone.
    static std::vector<const CApproxFragmentObj*> Of(const CApproxFragmentZone& zone,
                                                     const CCompObj* component)
    {
        // A cut component gives one entry for each piece in this zone, copies included; the result
        // is empty when the zone has none.
        std::vector<const CApproxFragmentObj*> out;
        for (const auto& fragment : zone.m_objects)
            if (fragment->GetObject()->GetComponent() == component)
                out.push_back(fragment.get());
        return out;
    }

    static const CPreprocObj* RecordOf(const CPreprocModelData& data, const CCompObj* component)
    {
        for (const auto& object : data.GetObjects())
            if (object->GetComponent() == component)
                return object.Get();
        return nullptr;
    }

    // Declared first and so destroyed last: the factory stays registered until the approximation,
    // the data and the package are gone.
    CGridFactoryScope m_factory;
    ObjRefHolder<CPackageObj> m_package;
    CPreprocModelData m_data;
    CApproxContainer m_approx;
};

TEST_F(CApproxContainerTest, CutsComponentsAtZoneFacesAndSortsThePieces)
{
    // The rows about the tolerance use half of it, 0.4e-6, to stay under the limit.
    constexpr double kT = 0.8e-6;
    struct TCase
    {
        const char* name;
        int kind;
        int geom;
        TPoint3D low;
        TPoint3D size;
        std::size_t inZone;
        std::size_t outside;
        // Expected of the component's record, not derived from the counts: the sliver row keeps a
        // single piece and is still split.
        bool split;
    };
    // The zone spans 0.4 to 0.7. A box from x 0.3 to 0.5 is cut at 0.4 into two pieces 0.1 wide. A
    // box from 0.3 to 0.8 on every axis leaves the middle piece in the zone and a slab on each of
    // its six sides. The sliver row ends 0.4e-6 past the face at 0.4, too little to keep a piece
    // there.
    const TCase cases[] = {
        {"inside", PROPS_SBL, GEOM_BOX, {0.45, 0.45, 0.45}, {0.1, 0.1, 0.1}, 1, 0, false},
        {"outside", PROPS_SBL, GEOM_BOX, {0.1, 0.1, 0.1}, {0.1, 0.1, 0.1}, 0, 1, false},
        {"across the low x face", PROPS_SBL, GEOM_BOX, {0.3, 0.45, 0.45}, {0.2, 0.1, 0.1}, 1, 1,
         true},
        {"around the zone: the zone and six slabs", PROPS_SBL, GEOM_BOX, {0.3, 0.3, 0.3},
         {0.5, 0.5, 0.5}, 1, 6, true},
        {"a fluid region around the zone is not cut", PROPS_RGN, GEOM_BOX, {0.3, 0.3, 0.3},
         {0.5, 0.5, 0.5}, 0, 1, false},
        {"beyond the face by less than the tolerance", PROPS_SBL, GEOM_BOX,
         {0.4 - kT / 2, 0.45, 0.45}, {0.1, 0.1, 0.1}, 1, 0, false},
        {"a sliver inside the zone vanishes", PROPS_SBL, GEOM_BOX, {0.3, 0.45, 0.45},
         {0.1 + kT / 2, 0.1, 0.1}, 0, 1, true},
        {"a rectangle across a face: both pieces stay", PROPS_PLT, GEOM_RECT, {0.3, 0.45, 0.5},
         {0.2, 0.1, 0.0}, 1, 1, true},
        {"a cut-out gives no box", PROPS_CUT, GEOM_BOX, {0.45, 0.45, 0.45}, {0.1, 0.1, 0.1}, 0, 0,
         false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reset();
        AddZone(GRID_ZONE);
        // Added to the interior and not to the zone's group, so position decides which zone takes
        // the pieces.
        const CCompObj* component = Add(*m_package->GetInterior(), c.kind, c.geom, c.low, c.size);
        Build();
        EXPECT_EQ(Of(Zone(), component).size(), c.inZone);
        EXPECT_EQ(Of(PackageZone(), component).size(), c.outside);
        const CPreprocObj* record = RecordOf(m_data, component);
        // The cut-out has a record too, though it gives no fragment.
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_bSplit, c.split);
        // Every piece of a cut component belongs to its group.
        for (const auto* zone : {&Zone(), &PackageZone()})
            for (const CApproxFragmentObj* fragment : Of(*zone, component))
                EXPECT_EQ(fragment->m_pGroup != nullptr, c.split);
    }
}

TEST_F(CApproxContainerTest, AZoneOfHeatTransferCoefficientsCopiesItsBoxesForTheEnclosingZone)
{
    AddZone(GRID_ZONE_HTC);
    CGroupObj& interior = *m_package->GetInterior();
    const CCompObj* cylinder =
        Add(interior, PROPS_SBL, GEOM_CYLINDER, {0.45, 0.45, 0.45}, {0.1, 0.1, 0.1});
    const CCompObj* block = Add(interior, PROPS_SBL, GEOM_BOX, {0.3, 0.45, 0.45}, {0.2, 0.1, 0.1});
    Build();
    // The cylinder spans 0.45 to 0.55, wholly within this zone's box, yet its one fragment goes to
    // the enclosing zone.
    EXPECT_TRUE(Of(Zone(), cylinder).empty());
    EXPECT_EQ(Of(PackageZone(), cylinder).size(), 1u);

    ASSERT_EQ(Of(Zone(), block).size(), 1u);
    const CApproxFragmentObj& inside = *Of(Zone(), block)[0];
    const auto outside = Of(PackageZone(), block);
    // The slab from x 0.3 to 0.4, and a copy of the inside piece from 0.4 to 0.5.
    ASSERT_EQ(outside.size(), 2u);
    const auto copy = std::ranges::find_if(outside, [](const auto* f) { return f->m_nCopy; });
    ASSERT_NE(copy, outside.end());
    // A copy shares its source's number, so a number alone does not tell the two apart.
    EXPECT_EQ((*copy)->m_nSequence, inside.m_nSequence);
    EXPECT_EQ((*copy)->GetFaceBox(), inside.GetFaceBox());

    m_approx.UpdateVolumes();
    // The inside piece and the slab, 0.1 x 0.1 x 0.1 each; the copy is not counted.
    ASSERT_NE(inside.m_pGroup, nullptr);
    // Counting the copy as well would give 0.003, and a fraction of one third below.
    EXPECT_NEAR(inside.m_pGroup->totalVolume, 0.002, 1e-15);
    EXPECT_NEAR(inside.GetVolumeFraction(), 0.5, 1e-12);
}

// The elements file writes the numbers: the same model gives the same file whatever was
// approximated before it.
TEST_F(CApproxContainerTest, FragmentsAreNumberedFromZeroInEveryBuild)
{
    AddZone(GRID_ZONE);
    CGroupObj& interior = *m_package->GetInterior();
    Add(interior, PROPS_SBL, GEOM_BOX, {0.1, 0.1, 0.1}, {0.1, 0.1, 0.1});
    // Crosses the zone's face at 0.4, so both zones hold fragments to number.
    Add(interior, PROPS_SBL, GEOM_BOX, {0.3, 0.45, 0.45}, {0.2, 0.1, 0.1});
    const auto numbers = [this]
    {
        std::vector<int> out;
        for (const auto* zone : {&Zone(), &PackageZone()})
            for (const auto& fragment : zone->m_objects)
                out.push_back(fragment->m_nSequence);
        // Sorted, so that the check covers the set of numbers and not which zone holds them; the
        // first entry is then the lowest.
        std::ranges::sort(out);
        return out;
    };
    Build();
    const std::vector<int> first = numbers();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), 0);
    // The same container builds again: a count carried over from the first build would show as
    // higher numbers.
    Build();
    EXPECT_EQ(numbers(), first);
}

TEST_F(CApproxContainerTest, APlateKeepsTheAreaOfItsTwoExtents)
{
    const CCompObj* plate =
        Add(*m_package->GetInterior(), PROPS_PLT, GEOM_RECT, {0.1, 0.1, 0.5}, {0.3, 0.2, 0.0});
    const CCompObj* block =
        Add(*m_package->GetInterior(), PROPS_SBL, GEOM_BOX, {0.5, 0.5, 0.5}, {0.1, 0.2, 0.3});
    // The tree makes its own data and approximation, sets up the grids and updates the volumes, so
    // the fixture's Build is not called.
    CGridTree tree(*m_package);
    const auto& zone = *tree.approx.GetRoot()->m_children[0];
    ASSERT_EQ(Of(zone, plate).size(), 1u);
    ASSERT_EQ(Of(zone, block).size(), 1u);
    // 0.3 x 0.2, the two extents that are not zero; a product of all three would be 0.
    EXPECT_NEAR(Of(zone, plate)[0]->m_snappedVolume, 0.06, 1e-15);
    EXPECT_FALSE(Of(zone, plate)[0]->m_bLost);
    EXPECT_NEAR(Of(zone, block)[0]->m_snappedVolume, 0.006, 1e-15);
    // The plate's zero extent is along z, axis 2.
    EXPECT_EQ(Of(zone, plate)[0]->GetPlanarNormalAxis(), 2);
}
} // namespace
