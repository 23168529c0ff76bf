// The fin heat sink node: its archive form and the older layouts, resizing in place in each
// axis and below the minimum, and the design-study parameters with their fit rules.
#include "objects/parametric/CHeatSinkPinsObj.h"

#include "tests/objects/parametric/HeatSinkTestSupport.h"

#include "model/parametric/SizeAxisRule.h"
#include "model/tree/NodeFlags.h"

#include "platform/CArchiveException.h"

#include "tests/model/ObjectArchiveBytes.h"
#include "tests/platform/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace
{
/// A layout record of the schema by hand: no property sets, thickness 0.02, fins 0.01 x `fy`
/// x 0.05 of shape 1 (from schema 1), the counts, pitches 0.025, no margins, the offsets, the
/// skipped list (schema 3 up) and LegacyLayout 0 (schema 4).
Bytes OldLayout(std::uint16_t schema, std::int32_t finsX, std::int32_t finsY, double fy,
                double offsetX, std::int32_t listCount = 0)
{
    // The order of the writes is the record's format: a field moved here would shift all that the
    // reader takes after it.
    CByteBuilder bytes;
    bytes.NewClass("CHeatSinkPinsLayout", schema);
    // The tag of the base class entered the record with schema 2; older records go straight on to
    // the fields.
    if (schema >= 2)
        bytes.NewClass("CObjLayout", 0);
    // The two zero words stand where the property sets of the base and of the fins would be, so
    // the reader finds none.
    bytes.Word(0).Double(0.02).Word(0).Doubles({0.01, fy, 0.05});
    if (schema >= 1)
        bytes.Int(1);
    // The eight numbers are the two pitches, four margins and the offsets along x and y.
    bytes.Int(finsX).Int(finsY).Doubles({0.025, 0.025, 0, 0, 0, 0, offsetX, 0});
    if (schema >= 3)
    {
        bytes.Int(0).Int(listCount);
        // Writes four entries at most, so a record can claim a huge count without being huge
        // itself; a negative count writes none.
        for (std::int32_t i = 0; i < listCount && i < 4; ++i)
            bytes.Int(i);
    }
    if (schema >= 4)
        bytes.Int(0);
    return bytes.Get();
}
} // namespace

// Storing what was loaded must give the same bytes again, which catches fields that are lost,
// reordered or changed on the way even if the comparison of layouts overlooks them.
TEST(CHeatSinkPinsObjTest, StoreLoadStoreIsByteIdentical)
{
    for (const bool pin : {false, true})
    {
        SCOPED_TRACE(pin ? "pin fins" : "plate fins");
        ObjRefHolder<CHeatSinkPinsObj> sink = MakeHeatSink(pin);
        // Values other than the defaults, so that a field left out of the archive would come back
        // different.
        Layout(*sink).Attachment = 1;
        Layout(*sink).CellsAlongHeight = 7;
        sink->Regenerate();
        const Bytes stored = StoreObject(sink.Get());
        const ObjRefHolder<CHeatSinkPinsObj> read = LoadObject<CHeatSinkPinsObj>(stored);
        ASSERT_TRUE(read);
        ASSERT_NE(read->GetHeatSinkLayout(), nullptr);
        EXPECT_TRUE(read->GetHeatSinkLayout()->IsEqual(Layout(*sink)));
        // The base, the fin group and the contact resistances of the bonded fins.
        EXPECT_EQ(read->GetGeneratedCount(), 3);
        EXPECT_EQ(read->GetKindNameId(), pin ? 1321 : 671);
        EXPECT_EQ(StoreObject(read.Get()), stored);
    }
}

// The older records have no base size and no fin kind, so loading has to work them out from the
// fins and then judge whether the result is usable. A record judged invalid is still loaded, with
// its mark set.
TEST(CHeatSinkPinsObjTest, OlderLayoutsAreConvertedAndJudged)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        // In these rows one fin along y is read as plates and two or more as pins.
        int pinFins;
        int invalid;
        // The base size is (count - 1) x pitch + fin size + the absolute offset: for five fins 4 x
        // 0.025 + 0.01 = 0.11, with an offset of 0.001 then 0.111.
        double baseX;
        double baseY;
    };
    // Plates with an offset and pins in a single column are marked invalid. A count of -3 goes
    // through the same formula, -4 x 0.025 + 0.01 = -0.09, and is marked as well instead of being
    // corrected.
    const Case cases[] = {
        {"schema 4 plates", OldLayout(4, 5, 1, 0.11, 0.0), 0, 0, 0.11, 0.11},
        {"schema 4 plates with an offset", OldLayout(4, 5, 1, 0.11, 0.001), 0, 1, 0.111, 0.11},
        {"schema 4 pins", OldLayout(4, 5, 4, 0.01, 0.0), 1, 0, 0.11, 0.085},
        {"schema 4 pins in one column", OldLayout(4, 1, 4, 0.01, 0.0), 1, 1, 0.01, 0.085},
        {"schema 3 with a skipped list", OldLayout(3, 3, 2, 0.01, 0.0, 3), 1, 0, 0.06, 0.035},
        {"schema 1", OldLayout(1, 2, 2, 0.01, -0.002), 1, 0, 0.037, 0.035},
        {"schema 0", OldLayout(0, 2, 2, 0.01, 0.0), 1, 0, 0.035, 0.035},
        {"negative count", OldLayout(4, -3, 2, 0.01, 0.0), 1, 1, -0.09, 0.035},
        {"non-finite size", OldLayout(4, 2, 2, NAN, 0.0), 1, 1, 0.035, NAN},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ObjRefHolder<CHeatSinkPinsLayout> layout = LoadObject<CHeatSinkPinsLayout>(c.bytes);
        ASSERT_TRUE(layout);
        // Holds for schema 4 too, whose record says 0: the age of the record decides, not the
        // stored value.
        EXPECT_EQ(layout->LegacyLayout, 1);
        EXPECT_EQ(layout->PinFins, c.pinFins);
        EXPECT_EQ(layout->Invalid, c.invalid);
        // Schema 0 stores no shape and must end up with the same 1 that the later records carry.
        EXPECT_EQ(layout->FinShape, 1);
        EXPECT_NEAR(layout->BaseSizeX, c.baseX, kTol);
        // A comparison with NaN never holds, so the row with the NaN size needs a test of its own.
        if (std::isnan(c.baseY))
            EXPECT_TRUE(std::isnan(layout->BaseSizeY));
        else
            EXPECT_NEAR(layout->BaseSizeY, c.baseY, kTol);
        // The older records carry neither cell counts nor an adhesive; both must be filled in with
        // the defaults of a new layout.
        EXPECT_EQ(layout->CellsBetweenFins, 2);
        ASSERT_TRUE(layout->AdhesiveProps);
        EXPECT_EQ(layout->AdhesiveProps->GetTypeCode(), 18);
    }
}

// Starts from a record that loads, then damages one thing at a time, so each refusal can be put
// down to that one change.
TEST(CHeatSinkPinsObjTest, RefusesDamagedLayoutRecords)
{
    const Bytes good = OldLayout(3, 3, 2, 0.01, 0.0, 3);
    EXPECT_EQ(ReadFailure<CHeatSinkPinsLayout>(good), CArchiveException::none);
    // A list longer than the bytes left is refused before anything is read into it.
    EXPECT_EQ(ReadFailure<CHeatSinkPinsLayout>(OldLayout(3, 3, 2, 0.01, 0.0, 0x7FFFFFFF)),
              CArchiveException::endOfFile);
    // A negative count is refused as bad data, with another cause than a count that runs past the
    // end.
    EXPECT_EQ(ReadFailure<CHeatSinkPinsLayout>(OldLayout(3, 3, 2, 0.01, 0.0, -1)),
              CArchiveException::genericException);
    // Schema 2 and up carries the base tag; another class there is refused.
    Bytes wrongBase = OldLayout(4, 5, 1, 0.11, 0.0);
    // Both names have ten characters, so one can overwrite the other in place without disturbing
    // the length or the bytes after it.
    const std::string base = "CObjLayout";
    const std::string other = "CGeom_Rect";
    std::copy(other.begin(), other.end(),
              std::search(wrongBase.begin(), wrongBase.end(), base.begin(), base.end()));
    EXPECT_EQ(ReadFailure<CHeatSinkPinsLayout>(wrongBase), CArchiveException::badClass);
}

// A layout that fails its check must leave no generated parts, not even those of the build before,
// and must not touch children added by others.
TEST(CHeatSinkPinsObjTest, LayoutsThatCannotBuildBuildNothing)
{
    struct Case
    {
        const char* what;
        void (*spoil)(CHeatSinkPinsLayout&);
    };
    const Case cases[] = {
        {"negative count", [](CHeatSinkPinsLayout& l) { l.FinsX = -2; }},
        {"more fins than the base holds", [](CHeatSinkPinsLayout& l) { l.FinsX = 1000000; }},
        {"more fins than any heat sink has",
         [](CHeatSinkPinsLayout& l)
         {
             // With fins this thin 2000 fit along either axis, so only the total of 2000 x 2000 =
             // 4 million can be the reason for refusal.
             l.FinSize.x = l.FinSize.y = 1e-12;
             l.FinsX = l.FinsY = 2000;
         }},
        {"fins of no width", [](CHeatSinkPinsLayout& l) { l.FinSize.x = 0; }},
        {"non-finite pitch", [](CHeatSinkPinsLayout& l) { l.PitchX = INFINITY; }},
        {"negative thickness", [](CHeatSinkPinsLayout& l) { l.BaseThickness = -0.01; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ObjRefHolder<CHeatSinkPinsObj> sink = MakeHeatSink(true);
        // A child that does not come from the generator. It has to survive the rebuild and is the
        // one child counted at the end.
        sink->AddChild(new CGroupObj);
        c.spoil(Layout(*sink));
        EXPECT_FALSE(Layout(*sink).IsBuildable());
        // The heat sink had its default parts until now; this call removes them and builds nothing
        // new.
        sink->Regenerate();
        EXPECT_EQ(sink->GetGeneratedCount(), 0);
        EXPECT_EQ(sink->GetChildCount(), 1);
    }
}

// Asks for a new size and compares the size reached, the pitches and the place of one fin. An axis
// asked to go below its minimum keeps its old size while the request as a whole still goes
// through.
TEST(CHeatSinkPinsObjTest, ResizesInPlace)
{
    struct Case
    {
        const char* what;
        bool pin;
        int finsY;
        TPoint3D size;
        // Differs from the requested size only in the rows that ask for too little.
        TPoint3D expectedSize;
        double pitchX;
        double pitchY;
        const char* part;
        TPoint3D partMin;
    };
    // Wider: (0.15 - 0.01) / 4 = 0.035, so the fifth pin starts at 0.14. A width of 0.04 is less
    // than the 5 x 0.01 the pins need and is refused. Twice the height doubles base and fins
    // alike, 0.04 and 0.1. A single row has no gap along y to spread, so its pitch there stays as
    // stored.
    const Case cases[] = {
        {"wider", true, 5, {0.15, 0.11, 0.07}, {0.15, 0.11, 0.07}, 0.035, 0.025, "pin-y1-x5",
         {0.14, 0, 0.02}},
        {"narrower than the fins", true, 5, {0.04, 0.11, 0.07}, {0.11, 0.11, 0.07}, 0.025, 0.025,
         "pin-y1-x5", {0.1, 0, 0.02}},
        {"longer pins", true, 5, {0.11, 0.13, 0.07}, {0.11, 0.13, 0.07}, 0.025, 0.03,
         "pin-y5-x1", {0, 0.12, 0.02}},
        {"longer single row", true, 1, {0.11, 0.2, 0.07}, {0.11, 0.2, 0.07}, 0.025, 0.025,
         "pin-y1-x2", {0.025, 0, 0.02}},
        {"longer plates", false, 1, {0.11, 0.15, 0.07}, {0.11, 0.15, 0.07}, 0.025, 0.275,
         "pin-y1-x2", {0.025, 0, 0.02}},
        {"taller", true, 5, {0.11, 0.11, 0.14}, {0.11, 0.11, 0.14}, 0.025, 0.025, "pin-y1-x1",
         {0, 0, 0.04}},
        {"too flat", true, 5, {0.11, 0.11, 0.03}, {0.11, 0.11, 0.07}, 0.025, 0.025, "pin-y1-x1",
         {0, 0, 0.02}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ObjRefHolder<CHeatSinkPinsObj> sink = MakeHeatSink(c.pin);
        CHeatSinkPinsLayout& layout = Layout(*sink);
        // Bonded fins bring contact resistances, which have to move along with the fins.
        layout.Attachment = 1;
        layout.FinsY = c.finsY;
        sink->Regenerate();
        // Height of the base top in the model before the resize: the base stands on z = 0 and is
        // 0.02 thick.
        const double modelTop = 0.02;
        sink->SetSize(c.size);
        const TPoint3D size = sink->GetSize();
        EXPECT_NEAR(size.x, c.expectedSize.x, kTol);
        EXPECT_NEAR(size.y, c.expectedSize.y, kTol);
        EXPECT_NEAR(size.z, c.expectedSize.z, kTol);
        EXPECT_NEAR(layout.PitchX, c.pitchX, kTol);
        EXPECT_NEAR(layout.PitchY, c.pitchY, kTol);
        // Compared exactly: the layout and the node must hold the same size, or the next rebuild
        // would bring back another one.
        EXPECT_EQ(layout.BaseSizeX, size.x);
        EXPECT_EQ(layout.BaseSizeY, size.y);
        const PartMap parts = CollectParts(*sink);
        // Checked first because the lookup that follows throws on a missing name.
        ASSERT_EQ(parts.count(c.part), 1u);
        const TBox3D& box = parts.at(c.part).box;
        EXPECT_NEAR(box.min.x, c.partMin.x, kTol);
        EXPECT_NEAR(box.min.y, c.partMin.y, kTol);
        EXPECT_NEAR(box.min.z, c.partMin.z, kTol);
        // Plates run the whole base length; the base top stays where it was in the model.
        if (!c.pin)
        {
            EXPECT_NEAR(box.max.y, size.y, kTol);
        }
        // In the taller row the base becomes 0.04 thick, so the node has to move down by 0.02 for
        // its top to stay at 0.02.
        EXPECT_NEAR(sink->GetTransform().GetTranslation().z + layout.BaseThickness, modelTop,
                    kTol);
        // Each contact resistance stays under its fin.
        const std::string contact = std::string("CTR") + (c.part + 3);
        ASSERT_EQ(parts.count(contact), 1u);
        EXPECT_NEAR(parts.at(contact).box.min.x, box.min.x, kTol);
        EXPECT_NEAR(parts.at(contact).box.min.y, box.min.y, kTol);
        // The far end is compared too, so a contact resistance that failed to grow with a longer
        // plate is found.
        EXPECT_NEAR(parts.at(contact).box.max.y, box.max.y, kTol);
    }
}

// A tapered plate is three parts, and a resize has to treat them as one: the core and both prisms
// must reach the same new length and height.
TEST(CHeatSinkPinsObjTest, TaperedPlatesKeepTheirFlanksAlongWhenResized)
{
    ObjRefHolder<CHeatSinkPinsObj> sink = MakeHeatSink(false);
    CHeatSinkPinsLayout& layout = Layout(*sink);
    layout.Tapered = 1;
    layout.TipWidth = 0.004;
    sink->Regenerate();
    // The height doubles from 0.07 to 0.14, which takes the fins from 0.05 to 0.1; the length goes
    // straight to 0.15.
    sink->SetSize({0.11, 0.15, 0.14});
    const PartMap parts = CollectParts(*sink);
    for (const char* name : {"pin-y1-x3", "pin-y1-x3-1", "pin-y1-x3-2"})
    {
        SCOPED_TRACE(name);
        const TBox3D& box = parts.at(name).box;
        EXPECT_NEAR(box.max.y - box.min.y, 0.15, kTol);
        EXPECT_NEAR(box.max.z - box.min.z, 0.1, kTol);
    }
}

TEST(CHeatSinkPinsObjTest, EveryAxisOfAnUnlockedHeatSinkMayBeEdited)
{
    ObjRefHolder<CHeatSinkPinsObj> sink = MakeHeatSink(false);
    EXPECT_TRUE(sink->IsResizable());
    // Starts as false, so a true value below must have been written by the call.
    bool editable[3] = {false, false, false};
    ASSERT_TRUE(GetSizeAxisRule(*sink, editable));
    EXPECT_TRUE(editable[0] && editable[1] && editable[2]);
}

// Two different settings lead to the same lock. Each way of asking has to agree on it, and a size
// set regardless must have no effect.
TEST(CHeatSinkPinsObjTest, LockedHeatSinksKeepTheirSize)
{
    for (const bool compact : {false, true})
    {
        SCOPED_TRACE(compact ? "compact" : "legacy");
        ObjRefHolder<CHeatSinkPinsObj> sink = MakeHeatSink(true);
        CHeatSinkPinsLayout& layout = Layout(*sink);
        (compact ? layout.CompactModel : layout.LegacyLayout) = 1;
        // The lock flag follows the layout during the rebuild; setting the field alone would not
        // be enough for the checks below.
        sink->Regenerate();
        EXPECT_TRUE(sink->HasFlags(NODE_SIZE_LOCKED));
        EXPECT_FALSE(sink->IsResizable());
        EXPECT_FALSE(sink->HasAxisSizeRule());
        bool editable[3] = {false, false, false};
        EXPECT_FALSE(GetSizeAxisRule(*sink, editable));
        const TPoint3D before = sink->GetSize();
        // Larger than the present size on each axis, so the request cannot be turned down merely
        // for being below the minimum.
        sink->SetSize({0.2, 0.2, 0.2});
        EXPECT_EQ(sink->GetSize(), before);
    }
}

// Sets one parameter by its type number and checks three things: whether it was taken, whether the
// parts were rebuilt, and that a refused value leaves the layout as it was.
TEST(CHeatSinkPinsObjTest, DesignStudyParameters)
{
    struct Case
    {
        const char* what;
        bool pin;
        int type;
        double value;
        bool accepted;
        // Not the same as accepted: the number of cells affects no part, so it is taken without a
        // rebuild.
        bool rebuilt;
    };
    // Five pins of 0.03 need 0.15 on a base of 0.11 and are refused, while 0.02 needs 0.1 and
    // fits. Types meant for plates are refused on pins whatever the value, and so is the pitch,
    // which can be read but not set.
    const Case cases[] = {
        {"three pins widthwise", true, 28, 3, true, true},
        {"one pin widthwise", true, 28, 1, false, false},
        {"pins too wide to fit", true, 30, 0.03, false, false},
        {"pin width that fits", true, 30, 0.02, true, true},
        {"plate count type on pins", true, 13, 3, false, false},
        {"plate length cells on pins", true, 26, 3, false, false},
        {"pitch is read only", true, 33, 0.03, false, false},
        {"cells between pins", true, 44, 6, true, false},
        {"no cells", true, 44, 0, false, false},
        {"plate base length", false, 19, 0.2, true, true},
        {"plate margin beyond the base", false, 23, 0.2, false, false},
        {"non-finite height", false, 15, NAN, false, false},
        {"negative height", false, 15, -1, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ObjRefHolder<CHeatSinkPinsObj> sink = MakeHeatSink(c.pin);
        // A copy, because the heat sink goes on changing its own layout.
        const ObjRefHolder<CObjLayout> before = CloneLayout(sink->GetLayout());
        const int baseId = sink->GetChild(0)->GetObjectId();
        EXPECT_EQ(sink->SetParamValue(c.type, c.value), c.accepted);
        // A rebuild makes a new base with a new id, so the id shows whether one took place.
        EXPECT_EQ(sink->GetChild(0)->GetObjectId() != baseId, c.rebuilt);
        if (!c.accepted)
        {
            EXPECT_TRUE(sink->GetLayout()->IsEqual(*before));
            // Some refused types cannot be read for this fin kind, so reading back is tried with
            // accepted values only.
            continue;
        }
        double value = 0;
        ASSERT_TRUE(sink->GetParamValue(c.type, value));
        EXPECT_EQ(value, c.value);
    }
}

// The set of parameters depends on whether the heat sink has pins or plates; being readable and
// being supported are two separate questions.
TEST(CHeatSinkPinsObjTest, ParametersFollowTheFinKind)
{
    ObjRefHolder<CHeatSinkPinsObj> pins = MakeHeatSink(true);
    ObjRefHolder<CHeatSinkPinsObj> plates = MakeHeatSink(false);
    double value = 0;
    EXPECT_TRUE(pins->IsParamSupported(29));
    EXPECT_FALSE(plates->IsParamSupported(29));
    EXPECT_TRUE(plates->IsParamSupported(26));
    EXPECT_FALSE(pins->GetParamValue(26, value));
    // The pitch is not offered as a parameter to vary, yet its value of 0.025 can still be read.
    EXPECT_FALSE(pins->IsParamSupported(33));
    ASSERT_TRUE(pins->GetParamValue(33, value));
    EXPECT_NEAR(value, 0.025, kTol);
    ASSERT_TRUE(pins->GetParamValue(28, value));
    EXPECT_EQ(value, 5.0);
    EXPECT_TRUE(pins->IsParamSupported(PARAM_ENABLED));
    ObjRefHolder<CHeatSinkPinsObj> bare(new CHeatSinkPinsObj);
    // Without a layout a parameter read has to fail cleanly, and the kind name falls back to the
    // one used for plates.
    bare->SetLayout(nullptr);
    EXPECT_FALSE(bare->GetParamValue(28, value));
    EXPECT_EQ(bare->GetKindNameId(), 671);
}
