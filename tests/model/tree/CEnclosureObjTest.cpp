// The enclosure: six sides placed on the faces of its box with wall patches sized to them, the
// size test, the clipping to the box, the submodel boundary data, and the archive and JSON
// forms with the oldest schema and damaged roots.
#include "model/tree/CEnclosureObj.h"

#include "tests/model/EnclosureTestSupport.h"

#include "model/tree/CCompObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CSmBoundaryData.h"
#include "model/props/PropsKindTable.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace
{
// The constructor makes no sides, so BuildSides has to run before GetSide or a face can be used.
ObjRefHolder<CEnclosureObj> NewEnclosure(const TPoint3D& size)
{
    ObjRefHolder<CEnclosureObj> enclosure(new CEnclosureObj);
    enclosure->BuildSides(size);
    return enclosure;
}

/// The box of side k's component in the enclosure's frame.
TBox3D SideFace(const CEnclosureObj& enclosure, int k)
{
    const CESideObj* side = enclosure.GetSide(k);
    TBox3D box;
    // The side's transform places it in the enclosure, so passing it here turns the component's
    // box into the enclosure's frame. The side must exist and have a component, as neither pointer
    // is checked.
    side->GetSideComponent()->GetBoundingBox(box, side->GetTransform());
    return box;
}

/// A boundary whose box runs from `low` to `high` on every axis.
ObjRefHolder<CSmBoundaryData> NewBoundary(float low, float high)
{
    ObjRefHolder<CSmBoundaryData> data(new CSmBoundaryData);
    for (int axis = 0; axis < 3; ++axis)
    {
        data->GetCoordinates(axis).Add(low);
        // The upper end grows by one per axis, so the box is not a cube: 0.25 and 0.75 give upper
        // ends of 0.75, 1.75 and 2.75, and thus a size of 0.5, 1.5, 2.5. Exchanged axes would show
        // in the result.
        data->GetCoordinates(axis).Add(high + static_cast<float>(axis));
    }
    data->GetData().Add(7);
    return data;
}

TEST(CEnclosureObjTest, SidesLieOnTheFacesWithWallPatchesOfTheirSize)
{
    // Three different extents make each pair of faces distinct, so a side that is turned to the
    // wrong axis cannot pass by chance.
    const TPoint3D size(0.3, 0.2, 0.1);
    const ObjRefHolder<CEnclosureObj> enclosure = NewEnclosure(size);
    EXPECT_EQ(enclosure->GetName(), "Enclosure");
    EXPECT_EQ(enclosure->GetFlags(), 0x7FC0u);
    EXPECT_EQ(enclosure->GetImageIndex(), 16);
    EXPECT_EQ(enclosure->GetKindNameId(), 669);
    EXPECT_EQ(enclosure->GetSize(), size);
    ASSERT_EQ(enclosure->GetChildCount(), 6);
    EXPECT_EQ(enclosure->GetFixedCount(), 6);

    const struct
    {
        const char* name;
        TBox3D face;
    } sides[] = {
        {"X min", {{0.0, 0.0, 0.0}, {0.0, 0.2, 0.1}}},
        {"X max", {{0.3, 0.0, 0.0}, {0.3, 0.2, 0.1}}},
        {"Y min", {{0.0, 0.0, 0.0}, {0.3, 0.0, 0.1}}},
        {"Y max", {{0.0, 0.2, 0.0}, {0.3, 0.2, 0.1}}},
        {"Z min", {{0.0, 0.0, 0.0}, {0.3, 0.2, 0.0}}},
        {"Z max", {{0.0, 0.0, 0.1}, {0.3, 0.2, 0.1}}},
    };
    for (int k = 0; k < 6; ++k)
    {
        SCOPED_TRACE(sides[k].name);
        const CESideObj* side = enclosure->GetSide(k);
        ASSERT_NE(side, nullptr);
        EXPECT_EQ(side, enclosure->GetChild(k));
        // Sides are stored in pairs, min before max, in the order x, y, z. For k = 3 this gives
        // axis 1 and end 1, which is "Y max".
        EXPECT_EQ(side, enclosure->GetAxisSide(k / 2, k % 2));
        EXPECT_EQ(side->GetName(), sides[k].name);
        EXPECT_STREQ(CEnclosureObj::GetSideName(k), sides[k].name);
        EXPECT_EQ(side->GetSideKind(), PROPS_EWP);
        const TBox3D face = SideFace(*enclosure, k);
        for (int axis = 0; axis < 3; ++axis)
        {
            // The faces come out of a chain of transforms, so a small rounding error is allowed
            // here, unlike for the size, which is compared exactly.
            EXPECT_NEAR(face.min[axis], sides[k].face.min[axis], 1e-12) << axis;
            EXPECT_NEAR(face.max[axis], sides[k].face.max[axis], 1e-12) << axis;
        }
    }
    // Axis and end need separate range checks. With the pair order above, axis 0 and end 2 would
    // compute to index 2, a valid side on the wrong axis, so checking only the final index would
    // not be enough.
    for (const auto& [axis, end] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}})
        EXPECT_EQ(enclosure->GetAxisSide(axis, end), nullptr) << axis << "," << end;
    EXPECT_EQ(enclosure->GetSide(6), nullptr);
    // An index past the last side gives an empty string, not null, so the result can be used as
    // text without a test.
    EXPECT_STREQ(CEnclosureObj::GetSideName(6), "");
}

TEST(CEnclosureObjTest, ResizingMovesTheMaxSidesAndKeepsMountedObjects)
{
    const ObjRefHolder<CEnclosureObj> enclosure = NewEnclosure({0.3, 0.2, 0.1});
    CESideObj* xMax = enclosure->GetSide(1);
    // The fan becomes child 1, after the wall component at 0. Its position is relative to the
    // side, so it should travel with the side and keep its own translation.
    xMax->AddChild(MakeNode<CTestBoxNode>("Fan", {0.02, 0.03, 0.0}));
    // The X max face has to move from 0.3 to 0.5 in x and also grow to 0.4 by 0.3, so both the
    // placement and the patch size must be updated.
    enclosure->SetSize({0.5, 0.4, 0.3});
    const TBox3D face = SideFace(*enclosure, 1);
    EXPECT_NEAR(face.min.x, 0.5, 1e-12);
    EXPECT_NEAR(face.max.y, 0.4, 1e-12);
    EXPECT_NEAR(face.max.z, 0.3, 1e-12);
    EXPECT_EQ(xMax->GetChild(1)->GetTransform().GetTranslation(), TPoint3D(0.02, 0.03, 0.0));
    EXPECT_EQ(xMax->GetFixedCount(), 1);
}

TEST(CEnclosureObjTest, SizeIsValidOnlyWhenEveryComponentIsPositive)
{
    // The enclosure has no sides here, so the answer rests on the given size alone. The value 1e-9
    // is accepted: the limit is zero itself, without a tolerance.
    const CEnclosureObj enclosure;
    const struct
    {
        TPoint3D size;
        bool valid;
    } cases[] = {
        {{1.0, 1.0, 1.0}, true},  {{1e-9, 1e-9, 1e-9}, true}, {{0.0, 1.0, 1.0}, false},
        {{1.0, 0.0, 1.0}, false}, {{1.0, 1.0, -1.0}, false},  {{-1.0, -1.0, -1.0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(enclosure.IsSizeValid(c.size), c.valid)
            << c.size.x << " " << c.size.y << " " << c.size.z;
}

TEST(CEnclosureObjTest, ClipsToItsBoxSnappingNearZeroCoordinates)
{
    // The length tolerance is taken from this document, as changing its value below changes how
    // the same enclosure clips. It must therefore stay alive during the calls.
    CActiveFakeDocument document;
    document.m_lengthTolerance = 1e-6;
    const ObjRefHolder<CEnclosureObj> enclosure = NewEnclosure({1.0, 2.0, 3.0});

    // The box's frame lies a hair off the enclosure's origin: within the tolerance the inner
    // box starts at 0 exactly.
    TBox3D box({-1.0, 0.5, 2e-7}, {0.5, 5.0, 1.0});
    // In the box's frame the enclosure starts at x = -1e-7, which is within 1e-6 of zero and
    // becomes 0. The box's own z start of 2e-7 snaps as well, although it already lies inside. In
    // y, 0.5 to 5.0 is cut at the enclosure's 2.0.
    enclosure->ClipToInnerSpace(box, CTransform({1e-7, 0.0, 0.0}, TAxesOrientation()));
    EXPECT_EQ(box, TBox3D({0.0, 0.5, 0.0}, {0.5, 2.0, 1.0}));

    // A box with no overlap must come out as empty, not as a box with some leftover extent.
    TBox3D outside({5.0, 5.0, 5.0}, {6.0, 6.0, 6.0});
    enclosure->ClipToInnerSpace(outside, CTransform());
    EXPECT_TRUE(outside.IsEmpty());

    // Without a tolerance nothing snaps.
    document.m_lengthTolerance = 0.0;
    TBox3D exact({-1.0, 0.5, 0.5}, {0.5, 1.0, 1.0});
    enclosure->ClipToInnerSpace(exact, CTransform({1e-7, 0.0, 0.0}, TAxesOrientation()));
    // With the tolerance at 0 the lower end keeps the exact offset of -1e-7, so the comparison can
    // be exact too.
    EXPECT_EQ(exact.min.x, -1e-7);
}

TEST(CEnclosureObjTest, BoundaryDataRebuildsTheSidesAndUnlocksTheSize)
{
    const ObjRefHolder<CEnclosureObj> enclosure = NewEnclosure({1.0, 1.0, 1.0});
    // The fan makes two children on this side. Only if the sides are built anew does the count
    // fall back to 1.
    enclosure->GetSide(0)->AddChild(MakeNode<CTestBoxNode>("Fan"));
    enclosure->ModifyFlags(NODE_SIZE_LOCKED, 0);
    const ObjRefHolder<CSmBoundaryData> data = NewBoundary(0.25f, 0.75f);
    enclosure->SetBoundaryData(data.Get());
    EXPECT_EQ(enclosure->GetBoundaryData(), data.Get());
    // The size is the difference between the last and first coordinate of each axis, for z 2.75 -
    // 0.25 = 2.5. These floats are exact in binary, so no tolerance is needed.
    EXPECT_EQ(enclosure->GetSize(), TPoint3D(0.5, 1.5, 2.5));
    EXPECT_EQ(enclosure->GetSide(0)->GetChildCount(), 1) << "the sides are new";
    EXPECT_FALSE(enclosure->HasFlags(NODE_SIZE_LOCKED));

    CESideObj* const side = enclosure->GetSide(0);
    // Taking the data away is not the reverse of setting it: the sides are left alone, and only
    // the size lock comes back on.
    enclosure->SetBoundaryData(nullptr);
    EXPECT_EQ(enclosure->GetBoundaryData(), nullptr);
    EXPECT_EQ(enclosure->GetSide(0), side) << "the sides stay";
    EXPECT_TRUE(enclosure->HasFlags(NODE_SIZE_LOCKED));
}

TEST(CEnclosureObjTest, StoreAndReloadWithBoundaryData)
{
    const ObjRefHolder<CEnclosureObj> enclosure = NewEnclosure({1.0, 1.0, 1.0});
    const ObjRefHolder<CSmBoundaryData> data = NewBoundary(0.0f, 0.5f);
    enclosure->SetBoundaryData(data.Get());
    // The kind has to be set after SetBoundaryData, which rebuilds the sides and would put this
    // one back to a wall.
    enclosure->GetSide(3)->SetSideKind(PROPS_EOP);

    const ObjRefHolder<CEnclosureObj> read =
        LoadObject<CEnclosureObj>(StoreObject(enclosure.Get()));
    ASSERT_TRUE(read);
    ExpectSameTree(enclosure.Get(), read.Get());
    EXPECT_EQ(read->GetSize(), enclosure->GetSize());
    // Besides the list of children, the enclosure gives its sides by index. After reading, both
    // ways must lead to the same objects, or edits through GetSide would miss the tree.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(read->GetSide(k), read->GetChild(k)) << k;
    EXPECT_EQ(read->GetSide(3)->GetSideKind(), PROPS_EOP);
    // ExpectSameTree does not cover the boundary data, since it also passes for the clone below
    // that has none, so the data is checked by hand. On axis 2 the upper coordinate is 0.5 + 2 =
    // 2.5.
    ASSERT_NE(read->GetBoundaryData(), nullptr);
    EXPECT_EQ(read->GetBoundaryData()->GetCoordinates(2).GetCount(), 2);
    EXPECT_EQ(read->GetBoundaryData()->GetCoordinates(2)[1], 2.5f);

    // A clone keeps the size and the sides but not the boundary data.
    const ObjRefHolder<CNodeObj> copy(enclosure->Clone());
    const CEnclosureObj* clone = copy->AsEnclosureObj();
    ASSERT_NE(clone, nullptr);
    ExpectSameTree(enclosure.Get(), clone);
    EXPECT_EQ(clone->GetSize(), enclosure->GetSize());
    EXPECT_EQ(clone->GetBoundaryData(), nullptr);
    // The clone's side pointers must lead to its own children, not to those of the source.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(clone->GetSide(k), clone->GetChild(k)) << k;
}

TEST(CEnclosureObjTest, ReadsSchemaZeroByHand)
{
    const ObjRefHolder<CEnclosureObj> read =
        LoadObject<CEnclosureObj>(OldEnclosure(1, {0.4, 0.5, 0.6}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetName(), "Enclosure");
    EXPECT_EQ(read->GetSize(), TPoint3D(0.4, 0.5, 0.6));
    EXPECT_EQ(read->GetBoundaryData(), nullptr);
    // The side names are compared with their index, so the six children must have been taken as
    // sides in the stored order.
    for (int k = 0; k < 6; ++k)
    {
        ASSERT_NE(read->GetSide(k), nullptr) << k;
        EXPECT_EQ(read->GetSide(k)->GetName(), CEnclosureObj::GetSideName(k));
    }
}

TEST(CEnclosureObjTest, RefusesNewerSchemasAndRootsWithoutSixSides)
{
    const Bytes five = OldEnclosure(1, {1.0, 1.0, 1.0}, 5);
    // A plain node as the sixth child: the count becomes 6 and the node goes before the size.
    const Bytes nodeChild = Cat({NewClass("CNodeObj", 0), OldNodePart("Odd", 0)});
    // The last 24 bytes are the size, three doubles of 8 bytes. They are cut off so that the odd
    // node can go in behind the fifth side, and then the size is written again.
    Bytes withNode(five.begin(), five.end() - 24);
    withNode = Cat({withNode, nodeChild, Dbl(1.0), Dbl(1.0), Dbl(1.0)});
    const std::size_t countAt =
        NewClass("CEnclosureObj", 0).size() + OldNodePart("Enclosure", 0x7FC0).size();
    // The count of children follows directly after the class tag and the node part. Only its
    // lowest byte is changed, from 5 to 6, which is enough as the number is stored with the low
    // byte first.
    withNode[countAt] = 6;

    const struct
    {
        const char* name;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"schema 2", NewClass("CEnclosureObj", 2), CArchiveException::badSchema},
        {"five sides", five, CArchiveException::badClass},
        {"a node in a side's place", withNode, CArchiveException::badClass},
    };
    // The last two cases differ in what must be noticed: the first has too few children, while the
    // second has six, so only a check of each child's class can refuse it.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadFailure<CEnclosureObj>(c.bytes), c.cause);
    }
}

TEST(CEnclosureObjTest, JsonFormHasTheSizeAndTheSixSides)
{
    const ObjRefHolder<CEnclosureObj> enclosure = NewEnclosure({0.3, 0.2, 0.1});
    enclosure->GetSide(2)->AddChild(MakeNode<CTestBoxNode>("Fan", {0.01, 0.02, 0.0}));
    nlohmann::json json;
    enclosure->ToJson(json);
    // The sides have a key of their own and are not also listed as ordinary child objects, which
    // would give them twice.
    EXPECT_FALSE(json.contains("Name"));
    EXPECT_FALSE(json.contains("Objects"));
    ASSERT_TRUE(json["Sides"].is_array());
    ASSERT_EQ(json["Sides"].size(), 6u);
    EXPECT_EQ(json["Sides"][2]["Type"], "CESideObj");
    EXPECT_EQ(json["Sides"][2]["Name"], "Y min");

    // Read into an enclosure without sides, the six are taken in their places.
    const ObjRefHolder<CEnclosureObj> fresh(new CEnclosureObj);
    fresh->FromJson(json);
    EXPECT_EQ(fresh->GetSize(), TPoint3D(0.3, 0.2, 0.1));
    ASSERT_EQ(fresh->GetChildCount(), 6);
    EXPECT_EQ(fresh->GetFixedCount(), 6);
    for (int k = 0; k < 6; ++k)
    {
        ASSERT_NE(fresh->GetSide(k), nullptr) << k;
        ExpectSameTree(enclosure->GetSide(k), fresh->GetSide(k));
    }

    // Read over built sides, an element replaces its side; a null one leaves it.
    const ObjRefHolder<CEnclosureObj> built = NewEnclosure({1.0, 1.0, 1.0});
    CESideObj* const keptSide = built->GetSide(4);
    json["Sides"][4] = nullptr;
    json["Sides"].erase(5);
    // The array now has five elements, with null at 4. Sides 0 to 3 are replaced, side 4 is kept
    // because of the null, and side 5 because no element reaches it. Side 2 has two children, its
    // component and the fan, which shows that it was replaced.
    built->FromJson(json);
    EXPECT_EQ(built->GetSide(4), keptSide);
    EXPECT_EQ(built->GetSide(2)->GetChildCount(), 2);
    EXPECT_EQ(built->GetChildCount(), 6);

    // Without "Sides" the sides stay; a partial set is not taken by an empty enclosure.
    const ObjRefHolder<CEnclosureObj> empty(new CEnclosureObj);
    // The same array holds only four usable sides. An enclosure without sides takes none of them,
    // so it has either all six sides or no children at all.
    empty->FromJson(json);
    EXPECT_EQ(empty->GetChildCount(), 0);
    json.erase("Sides");
    built->FromJson(json);
    EXPECT_EQ(built->GetSide(4), keptSide);
}

TEST(CEnclosureObjTest, OffersNoParameters)
{
    const ObjRefHolder<CEnclosureObj> enclosure = NewEnclosure({1.0, 1.0, 1.0});
    double value = 0.0;
    for (int type = 0; type <= 7; ++type)
    {
        EXPECT_FALSE(enclosure->IsParamSupported(type)) << type;
        EXPECT_FALSE(enclosure->GetParamValue(type, value)) << type;
        EXPECT_FALSE(enclosure->SetParamValue(type, 1.0)) << type;
    }
    // This enclosure stands alone, without a parent, so the dialog is not offered.
    EXPECT_FALSE(enclosure->HasPropertiesDialog()) << "only under a model root";
}
} // namespace
