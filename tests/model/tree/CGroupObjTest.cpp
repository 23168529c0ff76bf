// Groups: children with references and parent links (adding, inserting, moving, replacing,
// removing), boxes and mass over the subtree, parameters and constraints, the update batch of
// clearing, the archive form with its older schemas and its refusals of damaged input, and the
// JSON form in which every child keeps its own class.
#include "model/tree/CGroupObj.h"

#include "tests/model/ModelTestSupport.h"

#include "model/tree/CNodeObjDummy.h"
#include "model/JsonTypedObject.h"
#include "model/ModelArchive.h"

#include "foundation/JsonText.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace
{
using nlohmann::json;

/// Children's names in order, "A,B,C".
std::string ChildNames(const CGroupObj& group)
{
    std::string names;
    for (int i = 0; i < group.GetChildCount(); ++i)
        names += (i ? "," : "") + group.GetChild(i)->GetName().str();
    return names;
}

ObjRefHolder<CGroupObj> MakeGroupABC()
{
    ObjRefHolder<CGroupObj> group(MakeNode<CGroupObj>("G"));
    for (const char* name : {"A", "B", "C"})
        group->AddChild(MakeNode<CNodeObj>(name));
    return group;
}

/// Root (group) with a box, a nested group holding two boxes and noted, labelled, flagged and
/// turned members, and an empty group.
ObjRefHolder<CGroupObj> MakeSampleTree()
{
    ObjRefHolder<CGroupObj> root(MakeNode<CGroupObj>("Root"));
    root->SetGuid(MakeGuid(1));
    auto* box = MakeNode<CTestBoxNode>("Box", {1, 0, 0});
    box->SetSize({1, 2, 3});
    box->SetLabel("B1");
    box->SetGuid(MakeGuid(2));
    root->AddChild(box);
    auto* inner = MakeNode<CGroupObj>("Inner", {0, 5, 0});
    inner->GetTransform().RotateQuarterTurns(1, 1);
    inner->ModifyFlags(NODE_HIDDEN | NODE_NO_DELETE, NODE_COLLAPSED);
    inner->SetNotes(new CNodeNotes);
    inner->GetNotes()->SetText("inner notes");
    root->AddChild(inner);
    for (const char* name : {"Left", "Right"})
    {
        auto* part = MakeNode<CTestBoxNode>(name, {name[0] == 'L' ? 0.0 : 2.0, 0, 0});
        part->SetSize({0.5, 0.5, 0.5});
        part->SetGuid(MakeGuid(name[0]));
        inner->AddChild(part);
    }
    inner->AddChild(MakeNode<CNodeObj>("Plain"));
    root->AddChild(MakeNode<CGroupObj>("Empty"));
    return root;
}

TEST(CGroupObjTest, NewGroupIsCollapsedAndSizeLocked)
{
    const ObjRefHolder<CGroupObj> group(new CGroupObj);
    EXPECT_EQ(group->GetFlags(), kGroupInitialFlags);
    EXPECT_EQ(group->GetChildCount(), 0);
    EXPECT_EQ(group->GetFixedCount(), 0);
    EXPECT_EQ(group->GetObjectGrid(), nullptr);
    EXPECT_EQ(group->AsGroupObj(), group.Get());
    EXPECT_TRUE(group->IsSelectable());
}

TEST(CGroupObjTest, ChildrenAreHeldWithAReferenceAndTheParentLink)
{
    const ObjRefHolder<CGroupObj> group(new CGroupObj);
    const ObjRefHolder<CNodeObj> child(MakeNode<CNodeObj>("Child"));
    group->AddChild(child.Get());
    EXPECT_EQ(child->GetRefCount(), 2);
    EXPECT_EQ(child->GetParent(), group.Get());

    ObjRefHolder<CNodeObj> removed = RemoveFromParent(child.Get());
    EXPECT_EQ(removed.Get(), child.Get());
    EXPECT_EQ(child->GetRefCount(), 2) << "the group's reference went to the caller";
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(group->GetChildCount(), 0);
    removed.Clear();
    EXPECT_EQ(child->GetRefCount(), 1);
    EXPECT_FALSE(RemoveFromParent(child.Get()));
    EXPECT_FALSE(group->RemoveChild(child.Get()));
}

TEST(CGroupObjTest, InsertChildClampsTheIndex)
{
    const struct
    {
        int index;
        const char* expected;
    } cases[] = {{-5, "X,A,B,C"}, {0, "X,A,B,C"}, {1, "A,X,B,C"}, {3, "A,B,C,X"}, {99, "A,B,C,X"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.index);
        const ObjRefHolder<CGroupObj> group = MakeGroupABC();
        auto* node = MakeNode<CNodeObj>("X");
        InsertChild(group.Get(), c.index, node, true);
        EXPECT_EQ(ChildNames(*group), c.expected);
        EXPECT_EQ(node->GetParent(), group.Get());
        EXPECT_EQ(node->GetRefCount(), 1);
    }
}

TEST(CGroupObjTest, MoveChildShiftsTheChildrenBetween)
{
    const struct
    {
        int from, to;
        const char* expected;
    } cases[] = {{0, 2, "B,C,A"}, {2, 0, "C,A,B"},  {1, 1, "A,B,C"},
                 {0, 1, "B,A,C"}, {-1, 1, "A,B,C"}, {0, 3, "A,B,C"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        const ObjRefHolder<CGroupObj> group = MakeGroupABC();
        group->MoveChild(c.from, c.to);
        EXPECT_EQ(ChildNames(*group), c.expected);
    }
}

TEST(CGroupObjTest, ReplaceAndRemoveAtHandBackTheOldChild)
{
    const ObjRefHolder<CGroupObj> group = MakeGroupABC();
    CNodeObj* b = group->GetChild(1);
    ObjRefHolder<CNodeObj> old = group->ReplaceChild(1, MakeNode<CNodeObj>("X"));
    EXPECT_EQ(old.Get(), b);
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(b->GetRefCount(), 1);
    EXPECT_EQ(ChildNames(*group), "A,X,C");
    EXPECT_EQ(group->GetChild(1)->GetParent(), group.Get());

    const ObjRefHolder<CNodeObj> a = group->RemoveChildAt(0);
    EXPECT_EQ(a->GetName(), "A");
    EXPECT_EQ(ChildNames(*group), "X,C");
    EXPECT_FALSE(group->RemoveChildAt(2));
    EXPECT_FALSE(group->RemoveChildAt(-1));

    const ObjRefHolder<CNodeObj> unused(MakeNode<CNodeObj>("Unused"));
    EXPECT_FALSE(group->ReplaceChild(5, unused.Get()));
    EXPECT_EQ(unused->GetParent(), nullptr);
}

TEST(CGroupObjTest, FindingChildrenAndBranches)
{
    const ObjRefHolder<CGroupObj> root = MakeSampleTree();
    CNodeObj* inner = root->FindChildByName("Inner");
    ASSERT_NE(inner, nullptr);
    CNodeObj* right = inner->AsGroupObj()->FindChildByName("Right");
    ASSERT_NE(right, nullptr);

    EXPECT_EQ(root->IndexOfChild(inner), 1);
    EXPECT_EQ(root->IndexOfChild(right), -1);
    EXPECT_EQ(root->IndexOfBranch(right), 1);
    EXPECT_EQ(root->IndexOfBranch(inner), 1);
    EXPECT_EQ(root->IndexOfBranch(root.Get()), -1);
    EXPECT_EQ(root->IndexOfBranch(nullptr), -1);
    EXPECT_EQ(root->FindChildByName("inner"), nullptr) << "names compare exactly";
    EXPECT_EQ(root->FindChildByName("Right"), nullptr) << "direct children only";
}

TEST(CGroupObjTest, RemoveAllChildrenReleasesInOneBatch)
{
    CActiveFakeDocument document;
    const ObjRefHolder<CGroupObj> group = MakeGroupABC();
    const ObjRefHolder<CNodeObj> kept(group->GetChild(2));
    document.m_updates.clear();

    group->RemoveAllChildren();
    EXPECT_EQ(group->GetChildCount(), 0);
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(kept->GetRefCount(), 1);
    EXPECT_EQ(document.m_updates.size(), 2u) << "A and B were deleted";
    EXPECT_EQ(document.m_nBatchDepth, 0);
}

TEST(CGroupObjTest, TransformChildrenAppliesAfterTheirPlacement)
{
    const ObjRefHolder<CGroupObj> group = MakeGroupABC();
    for (int i = 0; i < 3; ++i)
        group->GetChild(i)->GetTransform().SetTranslation({1, 0, 0});
    CTransform turn;
    turn.RotateQuarterTurns(2, 1);
    turn.SetTranslation({0, 0, 5});
    group->TransformChildren(1, 5, turn);
    EXPECT_TRUE(group->GetChild(0)->GetTransform().GetTranslation() == TPoint3D({1, 0, 0}));
    for (int i = 1; i < 3; ++i)
    {
        EXPECT_TRUE(group->GetChild(i)->GetTransform().GetTranslation() == TPoint3D({0, 1, 5}));
        EXPECT_TRUE(group->GetChild(i)->GetTransform().GetOrientation() == turn.GetOrientation());
    }
}

TEST(CGroupObjTest, EmptyGroup)
{
    const ObjRefHolder<CGroupObj> group(new CGroupObj);
    CTransform at;
    at.SetTranslation({4, 5, 6});
    TBox3D box;
    group->GetBoundingBox(box, at);
    EXPECT_TRUE(box == TBox3D({4, 5, 6}, {4, 5, 6}));
    group->GetVisibleBoundingBox(box, at);
    EXPECT_TRUE(box == TBox3D({0, 0, 0}, {0, 0, 0}));
    EXPECT_EQ(group->GetMass(), 0.0);
    EXPECT_EQ(group->GetImageIndex(), 14);
    EXPECT_EQ(group->GetKindNameId(), 666);
    EXPECT_TRUE(group->GetSize().IsZero());
    EXPECT_FALSE(group->IsSizeValid({1, 1, 1}));
    group->SetSize({1, 1, 1});
    EXPECT_TRUE(group->GetSize().IsZero());
}

TEST(CGroupObjTest, BoxesOverTheSubtree)
{
    const ObjRefHolder<CGroupObj> root = MakeSampleTree();
    CTransform at;
    at.SetTranslation({10, 0, 0});
    TBox3D box;
    root->GetBoundingBox(box, at);
    // Box: x 11..12, y 0..2, z 0..3. Inner at (0, 5, 0) turned a quarter turn about y (local
    // x along -z, local z along x): Left x 0..0.5 z -0.5..0, Right z -2.5..-2 x 0..0.5. The
    // empty group adds nothing.
    EXPECT_TRUE(box == TBox3D({10, 0, -2.5}, {12, 5.5, 3}));
    EXPECT_EQ(root->GetMass(), 6 + 2 * 0.125);

    // A disabled group's visible box is all zeros, as is an empty group's wherever it lies;
    // the visible union takes those zeros in.
    auto* inner = root->FindChildByName("Inner")->AsGroupObj();
    inner->ModifyFlags(NODE_DISABLED, 0);
    inner->GetVisibleBoundingBox(box, at);
    EXPECT_TRUE(box == TBox3D({0, 0, 0}, {0, 0, 0}));
    root->RemoveChildAt(2);
    root->GetVisibleBoundingBox(box, at);
    EXPECT_TRUE(box == TBox3D({0, 0, 0}, {12, 2, 3}));
    root->GetChild(0)->ModifyFlags(NODE_DISABLED, 0);
    root->GetVisibleBoundingBox(box, at);
    EXPECT_TRUE(box == TBox3D({0, 0, 0}, {0, 0, 0})) << "every child disabled";
}

TEST(CGroupObjTest, UnionOverAChildRange)
{
    const ObjRefHolder<CGroupObj> root = MakeSampleTree();
    TBox3D box;
    EXPECT_TRUE(root->UnionChildBoxes(0, 1, box, CTransform()));
    EXPECT_TRUE(box == TBox3D({1, 0, 0}, {2, 2, 3}));
    box.SetEmpty();
    EXPECT_FALSE(root->UnionChildBoxes(2, 1, box, CTransform())) << "only the empty group";
    EXPECT_FALSE(root->UnionChildVisibleBoxes(3, 4, box, CTransform()));
}

TEST(CGroupObjTest, EmptyChildGroupDoesNotStretchTheBox)
{
    const ObjRefHolder<CGroupObj> group(new CGroupObj);
    auto* box = MakeNode<CTestBoxNode>("Box");
    box->SetSize({1, 1, 1});
    group->AddChild(box);
    group->AddChild(MakeNode<CGroupObj>("Far empty", {100, 100, 100}));
    TBox3D result;
    group->GetBoundingBox(result, CTransform());
    EXPECT_TRUE(result == TBox3D({0, 0, 0}, {1, 1, 1}));
}

TEST(CGroupObjTest, ParametersAndConstraints)
{
    CGroupObj group;
    for (const int type : {0, 1, 2, 6})
        EXPECT_TRUE(group.IsParamSupported(type)) << type;
    for (const int type : {3, 4, 5, 7, -1})
        EXPECT_FALSE(group.IsParamSupported(type)) << type;
    group.ModifyFlags(NODE_NO_DISABLE, 0);
    EXPECT_FALSE(group.IsParamSupported(PARAM_ENABLED));

    auto* box = MakeNode<CTestBoxNode>("Box");
    box->SetSize({1, 2, 3});
    group.AddChild(box);
    EXPECT_TRUE(group.IsConstraintSupported(0));
    double mass = 0.0;
    ASSERT_TRUE(group.GetConstraintValue(0, mass));
    EXPECT_EQ(mass, 6.0);
    EXPECT_FALSE(group.GetConstraintValue(1, mass));
}

TEST(CGroupObjTest, CopyClonesTheSubtreeWithItsIdentifiers)
{
    const ObjRefHolder<CGroupObj> root = MakeSampleTree();
    root->SetFixedCount(2);
    const ObjRefHolder<CNodeObj> copy(root->Clone());
    ExpectSameTree(root.Get(), copy.Get());
    EXPECT_EQ(copy->AsGroupObj()->GetFixedCount(), 2);
    EXPECT_NE(copy->AsGroupObj()->GetChild(0), root->GetChild(0));
    EXPECT_EQ(copy->GetParent(), nullptr);
}

TEST(CGroupObjTest, NodesKeepTheirIdentifiersOutsideTheObjectsLibrary)
{
    // Plain nodes and groups never get fresh identifiers; only the tree decides whether it is
    // asked at all.
    CActiveFakeDocument document;
    for (const int tree : {0, 1, 2, 3})
    {
        SCOPED_TRACE(tree);
        document.m_nNodeTree = tree;
        const ObjRefHolder<CGroupObj> group(new CGroupObj);
        auto* node = MakeNode<CGroupObj>("Sub");
        node->SetGuid(MakeGuid(5));
        group->AddChild(node);
        EXPECT_TRUE(node->GetGuid() == MakeGuid(5));
    }
    const ObjRefHolder<CGroupObj> group(new CGroupObj);
    auto* dummy = new CNodeObjDummy(3);
    group->AddChild(dummy);
    EXPECT_EQ(dummy->GetTag(), 3);
    EXPECT_EQ(dummy->GetImageIndex(), -1);
}

// ---- Archive form ----

TEST(CGroupObjTest, ArchiveRoundTrip)
{
    const ObjRefHolder<CGroupObj> root = MakeSampleTree();
    const ObjRefHolder<CGroupObj> read = LoadObject<CGroupObj>(StoreObject(root.Get()));
    ExpectSameTree(root.Get(), read.Get());
    EXPECT_EQ(read->GetRefCount(), 1);
    EXPECT_EQ(read->GetChild(1)->GetRefCount(), 1);
}

/// A group by hand: class tag of the given schema, then (schema 1 and up) the CNodeObj tag,
/// the node part, two children (a node, then a second reference to the class) and, for schema
/// 2, the null grid.
Bytes HandBuiltGroup(std::uint16_t schema)
{
    const Bytes nodePart = Cat({Text("G"), Int(0x30), PlacementBytes(0, 0, 0, kIdentityWord)});
    // Object indexes: 1 CGroupObj class, 2 the group, 3 CNodeObj class (with schema 1 and up).
    Bytes bytes = NewClass("CGroupObj", schema);
    if (schema >= 1)
        bytes = Cat({bytes, NewClass("CNodeObj", 0), nodePart});
    else
        bytes = Cat({bytes, nodePart});
    // The CNodeObj class is new at child A for schema 0 and known (index 3) otherwise.
    const Bytes tagA = schema >= 1 ? Word(0x8003) : NewClass("CNodeObj", 0);
    const Bytes childA = Cat({tagA, Text("A"), Int(1), PlacementBytes(1, 0, 0, kIdentityWord)});
    const Bytes childB =
        Cat({Word(0x8003), Text("B"), Int(2), PlacementBytes(2, 0, 0, kIdentityWord)});
    bytes = Cat({bytes, Int(2), childA, childB});
    if (schema >= 2)
        bytes = Cat({bytes, Word(0)});
    return bytes;
}

TEST(CGroupObjTest, ReadsOlderSchemasByHand)
{
    for (std::uint16_t schema = 0; schema <= 2; ++schema)
    {
        SCOPED_TRACE(schema);
        const ObjRefHolder<CGroupObj> group = LoadObject<CGroupObj>(HandBuiltGroup(schema));
        ASSERT_TRUE(group);
        EXPECT_EQ(group->GetName(), "G");
        EXPECT_EQ(ChildNames(*group), "A,B");
        EXPECT_EQ(group->GetChild(1)->GetFlags(), 2u);
        EXPECT_EQ(group->GetChild(0)->GetParent(), group.Get());
        EXPECT_EQ(group->GetObjectGrid(), nullptr);
    }
}

TEST(CGroupObjTest, StoresTheHandBuiltForm)
{
    ObjRefHolder<CGroupObj> group(MakeNode<CGroupObj>("G"));
    auto* a = MakeNode<CNodeObj>("A", {1, 0, 0});
    a->SetFlags(1);
    group->AddChild(a);
    auto* b = MakeNode<CNodeObj>("B", {2, 0, 0});
    b->SetFlags(2);
    group->AddChild(b);
    // The node parts carry schema 3 fields: no notes, zero identifier, empty label.
    const Bytes tail = Cat({Word(0), Bytes(16, 0), Text("")});
    const Bytes expected =
        Cat({NewClass("CGroupObj", 2), NewClass("CNodeObj", 3), Text("G"), Int(0x30),
             PlacementBytes(0, 0, 0, kIdentityWord), tail, Int(2), Word(0x8003), Text("A"), Int(1),
             PlacementBytes(1, 0, 0, kIdentityWord), tail, Word(0x8003), Text("B"), Int(2),
             PlacementBytes(2, 0, 0, kIdentityWord), tail, Word(0)});
    EXPECT_EQ(StoreObject(group.Get()), expected);
}

TEST(CGroupObjTest, RefusesDamagedArchives)
{
    const Bytes head =
        Cat({NewClass("CGroupObj", 2), NewClass("CNodeObj", 3), Text("G"), Int(0x30),
             PlacementBytes(0, 0, 0, kIdentityWord), Word(0), Bytes(16, 0), Text("")});
    const struct
    {
        const char* what;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"negative count", Cat({head, Int(-1)}), CArchiveException::genericException},
        {"count beyond the data", Cat({head, Int(0x7FFFFFFF), Word(0)}),
         CArchiveException::endOfFile},
        // Index 2 is the group itself: a child that is its own parent.
        {"child is the group", Cat({head, Int(1), Word(2), Word(0)}), CArchiveException::badIndex},
        {"base tag of another class",
         Cat({NewClass("CGroupObj", 2), NewClass("CSmBoundaryData", 1)}),
         CArchiveException::badClass},
        {"newer schema", Cat({NewClass("CGroupObj", 3)}), CArchiveException::badSchema},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadFailure<CGroupObj>(c.bytes), c.cause);
    }
}

/// A plain (uncounted) storable object that counts its instances: what a damaged file may put
/// into a group's grid slot.
class CPlainSlotObject : public CObject
{
    DECLARE_SERIAL(CPlainSlotObject)

public:
    CPlainSlotObject() { ++s_nLive; }
    ~CPlainSlotObject() override { --s_nLive; }
    void Serialize(CArchive&) override {}

    static inline int s_nLive = 0;
};
IMPLEMENT_SERIAL(CPlainSlotObject, CObject, 1)

TEST(CGroupObjTest, AnythingButAGridInTheGridSlotIsRefusedAndGoes)
{
    // Without the grid library no grid class is named, so the slot takes an object of any class.
    const Bytes head =
        Cat({NewClass("CGroupObj", 2), NewClass("CNodeObj", 3), Text("G"), Int(0x30),
             PlacementBytes(0, 0, 0, kIdentityWord), Word(0), Bytes(16, 0), Text(""), Int(0)});
    EXPECT_EQ(ReadFailure<CGroupObj>(Cat({head, NewClass("CPlainSlotObject", 1)})),
              CArchiveException::badClass);
    EXPECT_EQ(CPlainSlotObject::s_nLive, 0) << "the plain object in the slot had no owner";
    // A counted object goes when the archive ends.
    EXPECT_EQ(ReadFailure<CGroupObj>(Cat({head, NewClass("CNodeNotes", kNodeNotesSchema)})),
              CArchiveException::badClass);
    // The group itself, read back into its own slot.
    EXPECT_EQ(ReadFailure<CGroupObj>(Cat({head, Word(2)})), CArchiveException::badIndex);
}

TEST(CGroupObjTest, RefusesAChildThatIsAnOuterGroup)
{
    // Root > Inner, whose child refers back to Root (object index 2): a cycle.
    const Bytes nodeTail =
        Cat({PlacementBytes(0, 0, 0, kIdentityWord), Word(0), Bytes(16, 0), Text("")});
    const Bytes bytes = Cat({NewClass("CGroupObj", 2), NewClass("CNodeObj", 3), Text("Root"),
                             Int(0x30), nodeTail, Int(1),
                             // Inner: known class CGroupObj (index 1), its base tag (index 3)
                             Word(0x8001), Word(0x8003), Text("Inner"), Int(0x30), nodeTail, Int(1),
                             Word(2), Word(0), Word(0)});
    EXPECT_EQ(ReadFailure<CGroupObj>(bytes), CArchiveException::badIndex);
}

/// Groups nested `depth` deep (the root is the first), each holding the next.
ObjRefHolder<CGroupObj> MakeNestedGroups(unsigned int depth)
{
    ObjRefHolder<CGroupObj> root(MakeNode<CGroupObj>("Level"));
    CGroupObj* group = root.Get();
    for (unsigned int i = 1; i < depth; ++i)
    {
        auto* inner = MakeNode<CGroupObj>("Level");
        group->AddChild(inner);
        group = inner;
    }
    return root;
}

/// How deep groups nest below and including `group`.
unsigned int NestingOf(const CGroupObj* group)
{
    unsigned int depth = 0;
    for (; group; group = group->GetChildCount() ? group->GetChild(0)->AsGroupObj() : nullptr)
        ++depth;
    return depth;
}

TEST(CGroupObjTest, NestingBeyondTheArchiveLimitIsRefused)
{
    // Written by our own writer: as deep as the archive allows loads whole; one level more is
    // refused with the archive's error instead of running the reader out of stack.
    const ObjRefHolder<CGroupObj> loaded =
        LoadObject<CGroupObj>(StoreObject(MakeNestedGroups(CArchive::kMaxObjectDepth).Get()));
    EXPECT_EQ(NestingOf(loaded.Get()), CArchive::kMaxObjectDepth);

    const Bytes deeper = StoreObject(MakeNestedGroups(CArchive::kMaxObjectDepth + 1).Get());
    try
    {
        LoadObject<CGroupObj>(deeper);
        ADD_FAILURE() << "no exception";
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_cause, CArchiveException::genericException);
        EXPECT_EQ(e.m_strFileName, "test.bin");
    }
}

// ---- JSON form ----

TEST(CGroupObjTest, JsonNestingBeyondTheParseLimitIsRefused)
{
    // Each group takes two levels of JSON (its object and its list of children), plus its
    // identifier's object and array at the innermost level. The text is refused before the
    // readers, which walk it recursively, see it.
    const unsigned int readable = (kMaxJsonDepth - 2) / 2;
    for (const unsigned int depth : {readable, readable + 1})
    {
        SCOPED_TRACE(depth);
        json value = json::object();
        MakeNestedGroups(depth)->ToJson(value);
        const std::string text = value.dump();
        if (depth == readable)
            EXPECT_EQ(ParseJsonText(text), value);
        else
            EXPECT_THROW(ParseJsonText(text), json::parse_error);
    }
}

TEST(CGroupObjTest, JsonRoundTripKeepsEveryChildsClass)
{
    const ObjRefHolder<CGroupObj> root = MakeSampleTree();
    json value = json::object();
    root->ToJson(value);
    EXPECT_EQ(value["ObjectsSize"], 3);
    ASSERT_TRUE(value["Objects"].is_array());
    EXPECT_EQ(value["Objects"][0]["Type"], "CTestBoxNode");
    EXPECT_EQ(value["Objects"][1]["Type"], "CGroupObj");
    EXPECT_EQ(value["Objects"][1]["Objects"][2]["Type"], "CNodeObj");
    EXPECT_FALSE(value.contains("pGrid"));

    CGroupObj read;
    read.AddChild(MakeNode<CNodeObj>("Replaced"));
    read.FromJson(json::parse(value.dump()));
    ExpectSameTree(root.Get(), &read);
    ExpectSameNotes(root.Get(), &read);

    json empty = json::object();
    CGroupObj().ToJson(empty);
    EXPECT_EQ(empty["Objects"], json::array());
}

TEST(CGroupObjTest, JsonChildrenAreLimitedAndUntypedOnesSkipped)
{
    const json typed = {{"Type", "CNodeObj"}, {"Name", "First"}};
    const json second = {{"Type", "CGroupObj"}, {"Name", "Second"}};
    const struct
    {
        json value;
        const char* expected;
    } cases[] = {
        {{{"ObjectsSize", 1}, {"Objects", {typed, second}}}, "First"},
        {{{"ObjectsSize", 5}, {"Objects", {typed, second}}}, "First,Second"},
        {{{"Objects", {typed}}}, ""}, // no size: nothing is read
        {{{"ObjectsSize", -3}, {"Objects", {typed}}}, ""},
        {{{"ObjectsSize", 2147483647}, {"Objects", {typed}}}, "First"},
        {{{"ObjectsSize", 4},
          {"Objects",
           {1, json{{"Name", "No type"}}, json{{"Type", "NoSuchClass"}},
            json{{"Type", "CNodeNotes"}}}}},
         ""},
        {{{"ObjectsSize", 1}, {"Objects", typed}}, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value.dump());
        CGroupObj group;
        group.AddChild(MakeNode<CNodeObj>("Old"));
        group.FromJson(c.value);
        EXPECT_EQ(ChildNames(group), c.expected);
    }
}
} // namespace
