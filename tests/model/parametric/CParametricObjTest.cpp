// Parametric objects over a layout of the tests' own: rebuilding with the user's children kept
// behind, the generated-part flags, looks kept by part name, the shared and cloned layouts, and
// the archive form of every schema from hand-built bytes.
#include "model/parametric/CParametricObj.h"

#include "tests/model/ModelTestSupport.h"

#include "model/looks/CVisualProps.h"
#include "model/parametric/CVisualPropsStorage.h"
#include "model/tree/CCompObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace
{
/// Builds `count` boxes named prefix1, prefix2 ...; with `nested` the last part is a group
/// holding one box, so that flags must reach a part's subtree.
class CTestPartsLayout : public CObjLayout
{
    DECLARE_SERIAL(CTestPartsLayout)

public:
    CTestPartsLayout() = default;
    CTestPartsLayout(int count, const char* prefix, bool nested = false)
        : m_count(count), m_prefix(prefix), m_nested(nested)
    {
    }

    // Copies m_builds along with the other fields, so a clone's counter starts at its source's
    // value. A test must therefore compare counters of one and the same layout before and after a
    // step.
    CObjLayout* Clone() const override { return new CTestPartsLayout(*this); }
    void SetDefaults(IModelDocument* /*document*/) override { m_count = 2; }
    // Leaves m_nested and m_builds out of the comparison. Neither goes into the archive, so a
    // layout read back still equals the nested one it was stored from, which
    // StoreLoadStoreIsByteIdentical needs.
    bool IsEqual(const CObjLayout& other) const override
    {
        const auto* same = dynamic_cast<const CTestPartsLayout*>(&other);
        return same && same->m_count == m_count && same->m_prefix == m_prefix;
    }
    // The order of steps matters. The looks are taken by name while the old parts still hang on
    // the owner, then the old parts go, the new ones come, and the looks are handed out last.
    // Storing after the removal would find no old parts, and restoring before the loop would find
    // no new ones.
    void Build(CParametricObj* owner) override
    {
        ++m_builds;
        CVisualPropsStorage looks(owner);
        looks.Store();
        owner->RemoveGeneratedChildren();
        for (int i = 1; i <= m_count; ++i)
        {
            const std::string name = m_prefix + std::to_string(i);
            // The holder keeps the part alive for this turn of the loop. The owner or the group
            // takes a reference of its own when the part is added, so the part outlives the
            // holder.
            ObjRefHolder<CCompObj> part = CreateComponent(0, 1);
            part->SetName(name.c_str());
            part->SetSize({0.01 * i, 0.01, 0.01});
            // With a count of 3 and prefix P, the third turn wraps the box P3 in a group P3g, and
            // the group becomes the generated child. The count of generated children is 3 either
            // way.
            if (m_nested && i == m_count)
            {
                ObjRefHolder<CGroupObj> group(MakeNode<CGroupObj>((name + "g").c_str()));
                group->AddChild(part.Get());
                owner->AddGeneratedChild(group.Get());
            }
            else
            {
                owner->AddGeneratedChild(part.Get());
            }
        }
        // The argument false asks for copies of the stored looks, so no new part shares its look
        // object with an old one.
        looks.Restore(false);
    }
    // Writes the count as 32 bits and then the prefix. HandBuiltParametric and the damaged-record
    // cases spell out the same fields in the same order, so a change here must be made there too.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
        {
            ar << static_cast<std::int32_t>(m_count);
            ar << CString(m_prefix.c_str());
            return;
        }
        std::int32_t count = 0;
        CString prefix;
        ar >> count >> prefix;
        m_count = count;
        m_prefix = prefix.str();
    }

    int m_count = 0;
    std::string m_prefix = "P";
    bool m_nested = false;
    // Counts the calls of Build, which lets MultiObjectEditSharesTheLayout show that an ignored
    // source causes no rebuild.
    int m_builds = 0;
};

IMPLEMENT_SERIAL(CTestPartsLayout, CObjLayout, VERSIONABLE_SCHEMA | 0)

/// A kind over the test layout whose record is untagged below schema 1, as the oldest kinds'.
class CTestKindObj : public CParametricObj
{
    DECLARE_SERIAL(CTestKindObj)

public:
    // The layout must exist before reading starts: a record of the oldest schema carries the
    // layout's fields without a class tag, so they are read into the object made here.
    CTestKindObj() : CParametricObj(new CTestPartsLayout(0, "K")) {}
    CTestKindObj(const CTestKindObj& other) = default;
    CNodeObj* Clone() const override { return new CTestKindObj(*this); }
    void Serialize(CArchive& ar) override { SerializeParametricPart(ar, 1, 1); }
};

IMPLEMENT_SERIAL(CTestKindObj, CParametricObj, VERSIONABLE_SCHEMA | 1)

CTestPartsLayout* TestLayout(const CParametricObj& object)
{
    // The cast is unchecked, so use this just on objects whose layout is a CTestPartsLayout. An
    // object without a layout gives null, and callers must rule that out before they use the
    // result.
    return static_cast<CTestPartsLayout*>(object.GetLayout());
}

// Joins the names of the direct children with commas and does not go down into groups. A nested
// object therefore reads "P1,P2,P3g", with the box P3 left unnamed, and an object without children
// gives an empty string.
std::string ChildNames(const CGroupObj& group)
{
    std::string names;
    for (int i = 0; i < group.GetChildCount(); ++i)
        names += (i ? "," : "") + group.GetChild(i)->GetName().str();
    return names;
}

/// An object with three generated parts P1..P3 and the user children U1 (flags 0x2) and U2.
ObjRefHolder<CParametricObj> MakeObjectWithUserChildren(bool nested = false)
{
    // The object is rebuilt before the user's children are added, so the generated parts already
    // exist when U1 and U2 are placed behind them.
    ObjRefHolder<CParametricObj> object(new CParametricObj(new CTestPartsLayout(3, "P", nested)));
    object->SetName("Obj");
    object->Regenerate();
    auto* first = MakeNode<CNodeObj>("U1");
    first->SetFlags(NODE_HIDDEN);
    object->AddChild(first);
    object->AddChild(MakeNode<CNodeObj>("U2"));
    return object;
}

// Gives null both for a name that is not there and for a node that is no component. The rebuild
// test uses this to skip its checks on parts that a case does not have.
CCompObj* Part(const CParametricObj& object, const char* name)
{
    CNodeObj* node = object.FindChildByName(name);
    return node ? node->AsCompObj() : nullptr;
}
} // namespace

// Each case starts from P1, P2, P3, U1, U2, changes the layout and rebuilds, once with flat parts
// and once with the last part wrapped in a group. It covers fewer, equal, more and no parts, a
// disabled owner and a changed prefix.
TEST(CParametricObjTest, RegenerateKeepsUserChildrenBehindTheNewParts)
{
    struct Case
    {
        int count;
        const char* prefix;
        bool disabled;
        const char* names;
    };
    const Case cases[] = {
        {2, "P", false, "P1,P2,U1,U2"},
        {3, "P", false, "P1,P2,P3,U1,U2"},
        {4, "P", false, "P1,P2,P3,P4,U1,U2"},
        {4, "P", true, "P1,P2,P3,P4,U1,U2"},
        {0, "P", false, "U1,U2"},
        {2, "Q", false, "Q1,Q2,U1,U2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.prefix) + std::to_string(c.count) +
                     (c.disabled ? " disabled" : ""));
        for (const bool nested : {false, true})
        {
            SCOPED_TRACE(nested ? "nested" : "flat");
            ObjRefHolder<CParametricObj> object = MakeObjectWithUserChildren(nested);
            // P2 is painted wireframe in red before the change.
            CCompObj* painted = Part(*object, "P2");
            ASSERT_NE(painted, nullptr);
            // The id is noted now because the rebuild removes this part and the test holds no
            // reference to it. The pointer must not be used after Regenerate; the id is what shows
            // later that P2 is a new object.
            const int paintedId = painted->GetObjectId();
            painted->GetVisualProps()->SetColor(0x0000FF);
            painted->ModifyFlags(NODE_WIREFRAME, 0);
            if (c.disabled)
                object->ModifyFlags(NODE_DISABLED, 0);

            // Changing the layout's fields does not touch the children. They follow at the
            // Regenerate call below.
            TestLayout(*object)->m_count = c.count;
            TestLayout(*object)->m_prefix = c.prefix;
            object->Regenerate();

            std::string names = c.names;
            if (nested && c.count > 0)
            {
                // The last part is the group around it.
                const std::string last = c.prefix + std::to_string(c.count);
                // For a count of 2 the list is "P1,P2,U1,U2" and last is "P2", found at position
                // 3. The g goes in at 3 + 2 = 5 and gives "P1,P2g,U1,U2".
                names.insert(names.find(last) + last.size(), "g");
            }
            EXPECT_EQ(ChildNames(*object), names);
            // The loop below takes c.count as the border between generated parts and the user's
            // children, so a wrong count has to stop the test here.
            ASSERT_EQ(object->GetGeneratedCount(), c.count);
            for (int i = 0; i < object->GetChildCount(); ++i)
            {
                CNodeObj* child = object->GetChild(i);
                SCOPED_TRACE(child->GetName().str());
                if (i < c.count)
                {
                    // Starts with every bit set, so that what is left afterwards are the bits
                    // carried by the whole subtree. For a group such as P3g this includes the box
                    // inside it, not just the group node.
                    std::uint32_t all = ~0u;
                    GetFlagsTreeSummary(child, nullptr, &all);
                    EXPECT_EQ(all & kGeneratedPartFlags, kGeneratedPartFlags);
                    EXPECT_EQ((all & NODE_DISABLED) != 0, c.disabled);
                    EXPECT_EQ(child->GetParent(), object.Get());
                }
                else
                {
                    EXPECT_EQ(child->GetFlags() & kGeneratedPartFlags, 0u);
                }
            }
            // The flags are compared as a whole, so a disabled owner must not have passed its
            // disabled bit on to the user's child.
            EXPECT_EQ(object->FindChildByName("U1")->GetFlags(), std::uint32_t(NODE_HIDDEN));
            const CCompObj* successor = Part(*object, "P2");
            // With two nested parts, P2 is the box inside the group P2g and no longer a direct
            // part, so that combination is left out. Where the count is 0 or the prefix is Q there
            // is no P2 to check.
            if (successor && c.count >= 2 && !(nested && c.count == 2))
            {
                // Same name: the look and the appearance bits came back.
                EXPECT_EQ(successor->GetVisualProps()->GetColor(), 0x0000FFu);
                EXPECT_TRUE(successor->HasFlags(NODE_WIREFRAME));
                EXPECT_NE(successor->GetObjectId(), paintedId);
            }
            // Q2 takes the place of P2 in the row but has another name. It must not inherit the
            // red wireframe look, because looks go by name and not by position.
            const CCompObj* renamed = Part(*object, "Q2");
            if (renamed)
            {
                EXPECT_NE(renamed->GetVisualProps()->GetColor(), 0x0000FFu);
                EXPECT_FALSE(renamed->HasFlags(NODE_WIREFRAME));
            }
        }
    }
}

// A generated child goes in front of the user's, though U was added first. The test's own holder
// keeps G alive after its removal: the count is 2 while the object holds it too, then 1, and the
// parent link is cleared.
TEST(CParametricObjTest, GeneratedChildrenAddAndRemove)
{
    ObjRefHolder<CParametricObj> object(new CParametricObj);
    object->AddChild(MakeNode<CNodeObj>("U"));
    // Nothing is generated yet: nothing goes.
    object->RemoveGeneratedChildren();
    EXPECT_EQ(ChildNames(*object), "U");
    ObjRefHolder<CNodeObj> part(MakeNode<CNodeObj>("G"));
    object->AddGeneratedChild(part.Get());
    EXPECT_EQ(ChildNames(*object), "G,U");
    EXPECT_EQ(part->GetRefCount(), 2);
    object->RemoveGeneratedChildren();
    EXPECT_EQ(ChildNames(*object), "U");
    EXPECT_EQ(part->GetRefCount(), 1);
    EXPECT_EQ(part->GetParent(), nullptr);
    EXPECT_EQ(object->GetGeneratedCount(), 0);
}

// An object made without a layout must take the calls that normally go to the layout, and a clone
// of it has no layout either. The enabled parameter still answers, as it does not depend on one.
TEST(CParametricObjTest, WithoutALayoutNothingIsBuilt)
{
    ObjRefHolder<CParametricObj> object(new CParametricObj);
    object->AddChild(MakeNode<CNodeObj>("U"));
    object->SetDefaults(nullptr);
    object->Regenerate();
    object->TakeColorFromChild(object->GetChild(0));
    EXPECT_EQ(ChildNames(*object), "U");
    const ObjRefHolder<CNodeObj> copy(object->Clone());
    EXPECT_EQ(copy->AsParametricObj()->GetLayout(), nullptr);
    double value = 0;
    EXPECT_TRUE(object->GetParamValue(PARAM_ENABLED, value));
    EXPECT_EQ(value, 1.0);
}

// The layout starts with 0 parts and its SetDefaults sets 2. The names P1 and P2 show that the
// object rebuilds by itself, with no Regenerate call from the test.
TEST(CParametricObjTest, SetDefaultsBuildsTheFirstParts)
{
    ObjRefHolder<CParametricObj> object(new CParametricObj(new CTestPartsLayout(0, "P")));
    object->SetDefaults(nullptr);
    EXPECT_EQ(ChildNames(*object), "P1,P2");
    EXPECT_EQ(object->GetGeneratedCount(), 2);
}

TEST(CParametricObjTest, CopyHasAnIndependentLayout)
{
    ObjRefHolder<CParametricObj> object = MakeObjectWithUserChildren();
    const ObjRefHolder<CNodeObj> copied(object->Clone());
    CParametricObj* copy = copied->AsParametricObj();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ChildNames(*copy), "P1,P2,P3,U1,U2");
    EXPECT_EQ(copy->GetGeneratedCount(), 3);
    // Stops here if the two objects share a layout, since the change of m_count below would then
    // reach the source as well and the later checks would mean nothing.
    ASSERT_NE(copy->GetLayout(), object->GetLayout());
    EXPECT_TRUE(copy->GetLayout()->IsEqual(*object->GetLayout()));
    EXPECT_EQ(copy->GetLayout()->GetRefCount(), 1);

    TestLayout(*copy)->m_count = 1;
    copy->Regenerate();
    EXPECT_EQ(ChildNames(*copy), "P1,U1,U2");
    EXPECT_EQ(ChildNames(*object), "P1,P2,P3,U1,U2");
    EXPECT_EQ(TestLayout(*object)->m_count, 3);
}

TEST(CParametricObjTest, LayoutReferences)
{
    ObjRefHolder<CParametricObj> object(new CParametricObj(new CTestPartsLayout(1, "P")));
    CObjLayout* layout = object->GetLayout();
    EXPECT_EQ(layout->GetRefCount(), 1);
    // The same layout again stays alive.
    object->SetLayout(layout);
    ASSERT_EQ(object->GetLayout(), layout);
    EXPECT_EQ(layout->GetRefCount(), 1);

    const ObjRefHolder<CObjLayout> clone = CloneLayout(layout);
    EXPECT_NE(clone.Get(), layout);
    EXPECT_EQ(clone->GetRefCount(), 1);
    EXPECT_FALSE(CloneLayout(nullptr));
}

// ApplyFrom shares the source's layout where Clone copies it, so after the edit both objects hold
// one layout with a count of 2. The target is rebuilt from it at once, and T1 gives way to S1 and
// S2.
TEST(CParametricObjTest, MultiObjectEditSharesTheLayout)
{
    ObjRefHolder<CParametricObj> source(new CParametricObj(new CTestPartsLayout(2, "S")));
    ObjRefHolder<CParametricObj> target(new CParametricObj(new CTestPartsLayout(1, "T")));
    target->Regenerate();

    // A node that is no parametric object changes nothing and rebuilds nothing.
    ObjRefHolder<CNodeObj> plain(MakeNode<CNodeObj>("N"));
    const int builds = TestLayout(*target)->m_builds;
    target->ApplyFrom(plain.Get());
    target->ApplyFrom(nullptr);
    EXPECT_EQ(TestLayout(*target)->m_builds, builds);
    EXPECT_EQ(ChildNames(*target), "T1");

    target->ApplyFrom(source.Get());
    EXPECT_EQ(target->GetLayout(), source->GetLayout());
    EXPECT_EQ(source->GetLayout()->GetRefCount(), 2);
    EXPECT_EQ(ChildNames(*target), "S1,S2");
    EXPECT_TRUE(target->IsMultiEditable());
    EXPECT_EQ(target->GetCaptionId(), 0u);
    EXPECT_FALSE(target->IsSupported());
}

// Child 2 is the last part, the group P3g, so the search from its box has to pass the group to
// reach the object. It starts above the given node: the object itself has no owner and gives null.
TEST(CParametricObjTest, FindsTheNearestParametricOwner)
{
    ObjRefHolder<CParametricObj> object = MakeObjectWithUserChildren(true);
    const CGroupObj* group = object->GetChild(2)->AsGroupObj();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(FindParametricOwner(group->GetChild(0)), object.Get());
    EXPECT_EQ(FindParametricOwner(object.Get()), nullptr);
    EXPECT_EQ(FindParametricOwner(nullptr), nullptr);
}

// The five children are the three parts and the two of the user. As the count is not carried, the
// object read back has 0 generated children, and P1 to P3 rank as ordinary ones.
TEST(CParametricObjTest, JsonFormCarriesNeitherLayoutNorCount)
{
    ObjRefHolder<CParametricObj> object = MakeObjectWithUserChildren();
    nlohmann::json value;
    object->ToJson(value);
    EXPECT_EQ(value["ObjectsSize"], 5);
    const std::string text = value.dump();
    EXPECT_EQ(text.find("Layout"), std::string::npos);

    ObjRefHolder<CParametricObj> read(new CParametricObj);
    ASSERT_TRUE(read->FromJson(value));
    EXPECT_EQ(ChildNames(*read), "P1,P2,P3,U1,U2");
    EXPECT_EQ(read->GetGeneratedCount(), 0);
}

TEST(CParametricObjTest, StoreLoadStoreIsByteIdentical)
{
    ObjRefHolder<CParametricObj> object = MakeObjectWithUserChildren(true);
    const Bytes stored = StoreObject(object.Get());
    const ObjRefHolder<CParametricObj> read = LoadObject<CParametricObj>(stored);
    ASSERT_TRUE(read);
    EXPECT_EQ(ChildNames(*read), "P1,P2,P3g,U1,U2");
    EXPECT_EQ(read->GetGeneratedCount(), 3);
    ASSERT_NE(read->GetLayout(), nullptr);
    EXPECT_EQ(read->GetLayout()->GetRefCount(), 1);
    EXPECT_TRUE(read->GetLayout()->IsEqual(*object->GetLayout()));
    EXPECT_EQ(StoreObject(read.Get()), stored);
}

namespace
{
/// A plain parametric object of the schema by hand, holding the children A (flags 1), B and C
/// and storing N = 1, with a test layout of two parts "L" from schema 1 on.
Bytes HandBuiltParametric(std::uint16_t schema)
{
    const Bytes node = Cat({Text("Obj"), Int(0x30), PlacementBytes(0, 0, 0, kIdentityWord)});
    // Object indexes: 1 the CParametricObj class, 2 the object; with the group tag 3 CGroupObj
    // and 4 CNodeObj, else 3 CNodeObj (first met at child A).
    CByteBuilder bytes;
    bytes.NewClass("CParametricObj", schema);
    // The index under which CNodeObj enters the archive's map, needed for the later references to
    // that class. The group tag written from schema 3 on takes index 3 and moves it to 4.
    std::uint16_t nodeClass = 3;
    if (schema >= 3)
    {
        bytes.NewClass("CGroupObj", 2).NewClass("CNodeObj", 0).Append(node);
        nodeClass = 4;
    }
    else
    {
        bytes.Append(node);
    }
    bytes.Int(3);
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i)
    {
        // Without the group tag, child A is the first node of its class and must bring the class
        // name. B and C then refer back to it by index.
        if (i == 0 && schema < 3)
            bytes.NewClass("CNodeObj", 0);
        else
            bytes.ClassRef(nodeClass);
        bytes.String(names[i]).Int(i == 0 ? 1 : 0).Append(PlacementBytes(i, 0, 0, kIdentityWord));
    }
    if (schema >= 3)
        bytes.Word(0); // no grid
    if (schema >= 2)
        bytes.Int(1);
    if (schema >= 1)
        bytes.NewClass("CTestPartsLayout", 0).Int(2).String("L");
    return bytes.Get();
}
} // namespace

// N is stored as 1 from schema 2 on but counts at schema 5 alone. The older schemas give 3, every
// child being taken as generated and given the part flags, as B shows: it is stored with flags 0.
// Schema 5 leaves the flags as stored.
TEST(CParametricObjTest, ReadsEverySchemaByHand)
{
    struct Case
    {
        std::uint16_t schema;
        int generated;
        bool flagged;
        bool layout;
    };
    const Case cases[] = {
        {5, 1, false, true}, {4, 3, true, true},  {3, 3, true, true},
        {2, 3, true, true},  {1, 3, true, true},  {0, 3, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.schema);
        const ObjRefHolder<CParametricObj> object =
            LoadObject<CParametricObj>(HandBuiltParametric(c.schema));
        ASSERT_TRUE(object);
        EXPECT_EQ(ChildNames(*object), "A,B,C");
        EXPECT_EQ(object->GetGeneratedCount(), c.generated);
        EXPECT_EQ(object->GetChild(1)->GetFlags(), c.flagged ? kGeneratedPartFlags : 0u);
        // The first child's own disabled bit stays either way.
        EXPECT_TRUE(object->GetChild(0)->HasFlags(NODE_DISABLED));
        // Has to hold before the block below, which uses the layout without a further check.
        ASSERT_EQ(object->GetLayout() != nullptr, c.layout);
        if (c.layout)
        {
            EXPECT_EQ(TestLayout(*object)->m_count, 2);
            EXPECT_EQ(object->GetLayout()->GetRefCount(), 1);
        }
    }
}

// The 4 and "Z" at the end of the bytes replace the 0 and "K" of the constructor's layout. With no
// N in the record, the single child A counts as generated and receives the part flags on reading.
TEST(CParametricObjTest, OldestKindRecordReadsTheLayoutInPlace)
{
    // Schema 0 of a kind: no tags, the group part at schema 0, no N and the constructor's
    // layout reading its own fields.
    const Bytes bytes = CByteBuilder()
                            .NewClass("CTestKindObj", 0)
                            .String("K")
                            .Int(0x30)
                            .Append(PlacementBytes(0, 0, 0, kIdentityWord))
                            .Int(1)
                            .NewClass("CNodeObj", 0)
                            .String("A")
                            .Int(0)
                            .Append(PlacementBytes(0, 0, 0, kIdentityWord))
                            .Int(4)
                            .String("Z")
                            .Get();
    const ObjRefHolder<CTestKindObj> object = LoadObject<CTestKindObj>(bytes);
    ASSERT_TRUE(object);
    EXPECT_EQ(ChildNames(*object), "A");
    EXPECT_EQ(object->GetGeneratedCount(), 1);
    EXPECT_EQ(object->GetChild(0)->GetFlags(), kGeneratedPartFlags);
    EXPECT_EQ(TestLayout(*object)->m_count, 4);
    EXPECT_EQ(TestLayout(*object)->m_prefix, "Z");

    // The current form of the kind goes through the CParametricObj tag.
    TestLayout(*object)->m_count = 2;
    object->Regenerate();
    const Bytes stored = StoreObject(object.Get());
    const ObjRefHolder<CTestKindObj> read = LoadObject<CTestKindObj>(stored);
    ASSERT_TRUE(read);
    // A counted as generated, so the rebuild replaced it.
    EXPECT_EQ(ChildNames(*read), "Z1,Z2");
    EXPECT_EQ(StoreObject(read.Get()), stored);
}

TEST(CParametricObjTest, RefusesDamagedRecords)
{
    const Bytes good = HandBuiltParametric(5);
    // The N field sits right before the layout's class tag.
    const Bytes layout = CByteBuilder().NewClass("CTestPartsLayout", 0).Int(2).String("L").Get();
    // Steps back from the end over the layout's bytes and the four bytes of N itself. This works
    // as long as the layout is the last thing in the record.
    const std::size_t nAt = good.size() - layout.size() - 4;
    struct Case
    {
        const char* what;
        Bytes bytes;
        int cause;
    };
    // Overwrites the four bytes of N in place. The rest of the record keeps its length and
    // content, so the count is the one thing that differs.
    auto withCount = [&](std::int32_t n)
    {
        Bytes bytes = good;
        const Bytes value = Int(n);
        std::copy(value.begin(), value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(nAt));
        return bytes;
    };
    // Keeps the record up to and including N, then puts a well-formed CNodeObj where the layout
    // belongs. The class is what has to be refused, not its data.
    Bytes notALayout(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(nAt + 4));
    notALayout = Cat({notALayout, NewClass("CNodeObj", 0), Text("X"), Int(0),
                      PlacementBytes(0, 0, 0, kIdentityWord)});
    Bytes wrongBase = good;
    // The group's tag names a shape class of the same length instead.
    const std::string groupName = "CGroupObj";
    const std::string shapeName = "CGeom_Box";
    const auto at = std::search(wrongBase.begin(), wrongBase.end(), groupName.begin(),
                                groupName.end());
    ASSERT_NE(at, wrongBase.end());
    // Both names have nine letters, so the length stored before the name still fits and nothing
    // behind it moves.
    std::copy(shapeName.begin(), shapeName.end(), at);
    const Case cases[] = {
        {"negative N", withCount(-1), CArchiveException::genericException},
        {"N above the children", withCount(4), CArchiveException::genericException},
        {"no layout class", notALayout, CArchiveException::badClass},
        {"base tag of another class", wrongBase, CArchiveException::badClass},
        {"cut short", Bytes(good.begin(), good.end() - 3), CArchiveException::endOfFile},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadFailure<CParametricObj>(c.bytes), c.cause);
    }
    // N may equal the number of children, here 3. This is the upper limit beside the refused 4,
    // and it also shows that patching the bytes does no damage by itself.
    EXPECT_EQ(ReadFailure<CParametricObj>(withCount(3)), CArchiveException::none);
}
