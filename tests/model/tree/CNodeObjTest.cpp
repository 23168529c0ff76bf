// The tree node: defaults, copies that keep the identifier and share the notes, flag changes,
// the position and enable parameters against the model root, notes editing, the archive form
// of every schema against hand-built bytes, the JSON form and the destructor's notification.
#include "model/tree/CNodeObj.h"

#include "tests/model/ModelTestSupport.h"

#include "model/tree/CNodeNotes.h"
#include "model/IEditingDialogs.h"
#include "model/IReportItemFilter.h"
#include "model/IStudyConstraintTable.h"
#include "model/shapes/TRefPoint.h"

#include "foundation/JsonHelpers.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

namespace
{
using nlohmann::json;

// Puts the new node straight into a holder, for tests where no parent group owns it.
ObjRefHolder<CNodeObj> MakeNamedNode(const char* name)
{
    return ObjRefHolder<CNodeObj>(MakeNode<CNodeObj>(name));
}

TEST(CNodeObjTest, NewNodeHasNothingOfItsOwn)
{
    const ObjRefHolder<CNodeObj> node(new CNodeObj);
    EXPECT_TRUE(node->GetName().IsEmpty());
    EXPECT_TRUE(node->GetLabel().IsEmpty());
    EXPECT_EQ(node->GetFlags(), 0u);
    EXPECT_EQ(node->GetParent(), nullptr);
    EXPECT_TRUE(node->GetTransform() == CTransform());
    EXPECT_EQ(node->GetNotes(), nullptr);
    EXPECT_TRUE(node->GetGuid() == GUID());

    // The box starts with a volume, so the test fails if GetBoundingBox leaves its argument alone
    // instead of emptying it.
    TBox3D box({0, 0, 0}, {1, 1, 1});
    node->GetBoundingBox(box, CTransform());
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_TRUE(node->GetSize().IsZero());
    EXPECT_FALSE(node->IsSelectable());
    EXPECT_EQ(node->GetMass(), 0.0);
    EXPECT_EQ(node->GetImageIndex(), -1);
    EXPECT_EQ(node->GetKindNameId(), -1);
    EXPECT_EQ(node->EditProperties(nullptr, nullptr), 0);
    EXPECT_EQ(node->CreatePropertiesDialog(nullptr, nullptr), nullptr);
    EXPECT_EQ(node->AsGroupObj(), nullptr);
    EXPECT_EQ(node->AsCompObj(), nullptr);
    EXPECT_FALSE(node->IsSupported());
}

TEST(CNodeObjTest, CloneKeepsTheIdentifierAndSharesTheNotes)
{
    const ObjRefHolder<CNodeObj> source = MakeNamedNode("Block");
    source->SetLabel("U1");
    source->SetFlags(NODE_HIDDEN | NODE_POS_LOCKED);
    source->GetTransform().SetTranslation({1, 2, 3});
    source->SetGuid(MakeGuid(7));
    source->SetNotes(new CNodeNotes);
    source->GetNotes()->SetText("first");

    const ObjRefHolder<CNodeObj> clone(source->Clone());
    // The object id belongs to the single instance, so the clone gets a different one although its
    // contents compare equal.
    EXPECT_NE(clone->GetObjectId(), source->GetObjectId());
    EXPECT_EQ(clone->GetRuntimeClass(), RUNTIME_CLASS(CNodeObj));
    ExpectSameTree(source.Get(), clone.Get());
    // The clone points to the same notes object and not to a copy of it, which is why the edit
    // made through the clone below shows up in the source.
    ASSERT_EQ(clone->GetNotes(), source->GetNotes());

    clone->GetNotes()->SetText("edited in the copy");
    EXPECT_EQ(source->GetNotes()->GetText(), "edited in the copy");
}

// The result is (flags | set) & ~clear. In the fourth row 0x30 | 0x40000 gives 0x40030, and
// clearing 0x20000 changes nothing because that bit was not set. Doing the two steps the other way
// round would turn the first row into 0x20.
TEST(CNodeObjTest, ModifyFlagsSetsThenClears)
{
    const struct
    {
        std::uint32_t flags, set, clear, expected;
    } cases[] = {
        {0x0, 0x20, 0x20, 0x0}, // clearing wins
        {0x1, 0x2, 0x0, 0x3},   //
        {0x3, 0x0, 0x1, 0x2},   //
        {0x30, 0x40000, 0x20000, 0x40030},
        {0xFFFFFFFF, 0x0, 0x100000, 0xFFEFFFFF},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.flags);
        CNodeObj node;
        node.SetFlags(c.flags);
        node.ModifyFlags(c.set, c.clear);
        EXPECT_EQ(node.GetFlags(), c.expected);
    }
}

TEST(CNodeObjTest, EnabledParameterFollowsTheDisabledFlag)
{
    CNodeObj node;
    // Starts at a value that neither state yields, so a getter that reports success without
    // writing is caught.
    double value = -1.0;
    ASSERT_TRUE(node.GetParamValue(PARAM_ENABLED, value));
    EXPECT_EQ(value, 1.0);
    node.ModifyFlags(NODE_DISABLED, 0);
    ASSERT_TRUE(node.GetParamValue(PARAM_ENABLED, value));
    EXPECT_EQ(value, 0.0);

    // Reading needs only the node's own flag, but a change is handed to the active document, and
    // this test has none.
    EXPECT_FALSE(node.SetParamValue(PARAM_ENABLED, 1.0)) << "needs a document";
    EXPECT_FALSE(node.IsParamSupported(PARAM_ENABLED));
    EXPECT_FALSE(node.GetParamValue(PARAM_SIZE_X, value));
    EXPECT_FALSE(node.GetParamValue(PARAM_FIRST_PROPS, value));
}

TEST(CNodeObjTest, OnlyZeroDisables)
{
    const struct
    {
        double value;
        bool disable;
    } cases[] = {{0.0, true}, {-0.0, true}, {0.5, false}, {1.0, false}, {-1.0, false}};
    // Declared before the node so that it outlives it: a node's destructor still notifies the
    // active document.
    CActiveFakeDocument document;
    CNodeObj node;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        // Cleared on each pass, so a pointer left from the previous case cannot hide a call that
        // did not reach the document.
        document.m_pDisabledNode = nullptr;
        ASSERT_TRUE(node.SetParamValue(PARAM_ENABLED, c.value));
        EXPECT_EQ(document.m_pDisabledNode, &node);
        EXPECT_EQ(document.m_bDisabled, c.disable);
    }
}

class CNodeObjPositionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The root has a placement of its own to show that it does not count: positions are
        // measured inside the root's frame, and no expected value contains the 100.
        m_root.Assign(MakeNode<CGroupObj>("Root", {100, 100, 100}));
        m_document.m_pModelRoot = m_root.Get();
        // The group lies at (1, 2, 3), its local x along the root's y and its local y along
        // the root's -x.
        m_group = MakeNode<CGroupObj>("Group", {1, 2, 3});
        m_group->GetTransform().RotateQuarterTurns(2, 1);
        m_root->AddChild(m_group);
        m_node = MakeNode<CNodeObj>("Node", {10, 20, 30});
        m_group->AddChild(m_node);
    }

    // The first member is destroyed last, so the document is still there when m_root lets go of
    // the tree and the node destructors notify it.
    CActiveFakeDocument m_document;
    ObjRefHolder<CGroupObj> m_root;
    // Plain pointers into the tree; the group is owned by the root and the node by the group, so
    // both are valid only while m_root holds the tree.
    CGroupObj* m_group = nullptr;
    CNodeObj* m_node = nullptr;
};

TEST_F(CNodeObjPositionTest, PositionIsTheOriginInTheModelRootsFrame)
{
    // The group's quarter turn about z takes (x, y) to (-y, x), so the node's (10, 20, 30) becomes
    // (-20, 10, 30). Adding the group's (1, 2, 3) gives (-19, 12, 33).
    const double expected[3] = {1 - 20, 2 + 10, 3 + 30};
    // The parameter number doubles as the array index, which requires PARAM_POS_X to PARAM_POS_Z
    // to be 0 to 2. The next test relies on the same numbering when it passes an axis as a
    // parameter.
    for (int type = PARAM_POS_X; type <= PARAM_POS_Z; ++type)
    {
        double value = 0.0;
        ASSERT_TRUE(m_node->GetParamValue(type, value)) << type;
        EXPECT_EQ(value, expected[type]) << type;
    }
}

// The new coordinate is given in the root's frame and has to be turned back into the group's.
// Setting x to 7.5 asks for (7.5, 12, 33); less the group's (1, 2, 3) that is (6.5, 10, 30), and
// undoing the quarter turn gives a local translation of (10, -6.5, 30). A change along the root's
// x therefore alters the node's local y.
TEST_F(CNodeObjPositionTest, SettingOneCoordinateMovesAlongThatRootAxisOnly)
{
    for (int type = PARAM_POS_X; type <= PARAM_POS_Z; ++type)
    {
        SCOPED_TRACE(type);
        // Read again on each pass, because the node keeps the coordinates set by the passes
        // before.
        double before[3] = {};
        for (int axis = 0; axis < 3; ++axis)
            ASSERT_TRUE(m_node->GetParamValue(axis, before[axis]));
        ASSERT_TRUE(m_node->SetParamValue(type, 7.5));
        for (int axis = 0; axis < 3; ++axis)
        {
            double after = 0.0;
            ASSERT_TRUE(m_node->GetParamValue(axis, after));
            EXPECT_EQ(after, axis == type ? 7.5 : before[axis]) << axis;
        }
    }
}

TEST_F(CNodeObjPositionTest, NoPositionWithoutDocumentRootOrOutsideTheRoot)
{
    double value = 0.0;
    // This node has no parent, so it is not below the model root even though the document has one.
    const ObjRefHolder<CNodeObj> outside = MakeNamedNode("Outside");
    EXPECT_FALSE(outside->GetParamValue(PARAM_POS_X, value));
    EXPECT_FALSE(outside->SetParamValue(PARAM_POS_X, 1.0));

    EXPECT_TRUE(m_root->GetParamValue(PARAM_POS_X, value)) << "the root itself lies at 0";
    EXPECT_EQ(value, 0.0);

    // The tree itself is still intact and held by m_root; only the document's reference to its
    // root is gone, and that is enough to refuse both reading and writing.
    m_document.m_pModelRoot = nullptr;
    EXPECT_FALSE(m_node->GetParamValue(PARAM_POS_Y, value));
    EXPECT_FALSE(m_node->SetParamValue(PARAM_POS_Y, 1.0));
}

TEST(CNodeObjTest, RootAndDescendants)
{
    const ObjRefHolder<CGroupObj> top(MakeNode<CGroupObj>("Top"));
    auto* middle = MakeNode<CGroupObj>("Middle");
    top->AddChild(middle);
    auto* leaf = MakeNode<CNodeObj>("Leaf");
    middle->AddChild(leaf);

    EXPECT_EQ(leaf->GetRoot(), top.Get());
    EXPECT_EQ(middle->GetRoot(), top.Get());
    // The topmost node reports no root instead of itself, so a caller that wants the top of any
    // node's tree must handle null.
    EXPECT_EQ(top->GetRoot(), nullptr);
    EXPECT_TRUE(leaf->IsDescendantOf(top.Get()));
    EXPECT_TRUE(leaf->IsDescendantOf(middle));
    // The relation is strict: a node is not its own descendant.
    EXPECT_FALSE(leaf->IsDescendantOf(leaf));
    EXPECT_FALSE(top->IsDescendantOf(leaf));
    EXPECT_FALSE(leaf->IsDescendantOf(nullptr));
}

class CNotesDialogs : public IEditingDialogs
{
public:
    int RunNotesDialog(CNodeNotes* notes, CWnd*) override
    {
        m_bHadNotes = notes != nullptr;
        // A result of -1 stands for a dialog that could not run, so the text is not touched in
        // that case.
        if (notes && m_result != -1)
            notes->SetText(m_text);
        return m_result;
    }
    int ResolveName(const INameChecker&, const char*, CString&, CWnd*) override { return 0; }

    int m_result = 1;
    CString m_text;
    bool m_bHadNotes = false;
};

// EditNotes gives the dialog a notes object even when the node has none, and decides afterwards
// whether one stays. Empty text drops the notes, whether they were new or already there. After a
// result of -1 the node is as before: old notes remain, and an object made just for the dialog is
// not kept.
TEST(CNodeObjTest, NotesDialogCreatesAndDropsNotes)
{
    const struct
    {
        bool hadNotes;
        int result;
        const char* text;
        bool expectedResult;
        bool notesAfter;
    } cases[] = {
        {false, 1, "written", true, true},
        {false, 1, "", true, false}, // closed empty: no notes object stays
        {true, 2, "", true, false},
        {true, -1, "", false, true}, // the dialog could not run: the notes stay as they were
        {false, -1, "", false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        CNotesDialogs dialogs;
        dialogs.m_result = c.result;
        dialogs.m_text = c.text;
        const TScopedRegistration<IEditingDialogs> registration(dialogs);
        CNodeObj node;
        if (c.hadNotes)
        {
            node.SetNotes(new CNodeNotes);
            node.GetNotes()->SetText("old");
        }
        EXPECT_EQ(node.EditNotes(nullptr), c.expectedResult);
        // Holds for the rows without earlier notes too, which shows that the object is created
        // before the dialog runs.
        EXPECT_TRUE(dialogs.m_bHadNotes);
        EXPECT_EQ(node.GetNotes() != nullptr, c.notesAfter);
    }
}

class CPathFilter : public IReportItemFilter
{
public:
    bool IsItemIncluded(const char* path) const override
    {
        m_asked = path;
        return m_asked == "/Box";
    }
    // Mutable because the filter method is const but has to record the path it was asked about.
    mutable std::string m_asked;
};

TEST(CNodeObjTest, MatchesPathAsksTheReportWithTheVisiblePath)
{
    const ObjRefHolder<CGroupObj> root(MakeNode<CGroupObj>("Root"));
    auto* hidden = MakeNode<CGroupObj>("Generated");
    // An internal group is left out of the path, as is the root's name, so the box below it is
    // asked for as "/Box" and not as "/Generated/Box".
    hidden->ModifyFlags(NODE_INTERNAL, 0);
    root->AddChild(hidden);
    auto* box = MakeNode<CNodeObj>("Box");
    hidden->AddChild(box);

    const CPathFilter filter;
    EXPECT_TRUE(box->MatchesPath(filter, root.Get()));
    EXPECT_EQ(filter.m_asked, "/Box");
    EXPECT_FALSE(hidden->MatchesPath(filter, root.Get()));
}

class CEveryTypeTable : public IStudyConstraintTable
{
public:
    bool IsSupportedByEveryNode(int type) const override { return type == 3; }
};

TEST(CNodeObjTest, DesignStudyAnswers)
{
    CNodeObj node;
    EXPECT_FALSE(node.IsConstraintSupported(3)) << "no table registered";
    CEveryTypeTable table;
    // The registry keeps the address of a local object, so it must be set back to nullptr before
    // the test returns. The checks in between are EXPECT and not ASSERT, since an ASSERT that
    // fails would leave the function before that reset.
    TRegistry<IStudyConstraintTable>::Set(&table);
    EXPECT_TRUE(node.IsConstraintSupported(3));
    EXPECT_FALSE(node.IsConstraintSupported(0));
    EXPECT_FALSE(node.IsConstraintSupported(-1));
    TRegistry<IStudyConstraintTable>::Set(nullptr);
    double value = 0.0;
    EXPECT_FALSE(node.GetConstraintValue(0, value));

    // Tests the two ends of the accepted range, 0 and 6, and the indexes just outside it.
    for (const int index : {0, 6})
        EXPECT_TRUE(node.IsObjFuncSupported(index)) << index;
    for (const int index : {-1, 7, 8})
        EXPECT_FALSE(node.IsObjFuncSupported(index)) << index;
}

TEST(CNodeObjTest, DestructorTellsTheActiveDocument)
{
    CActiveFakeDocument document;
    auto* node = new CNodeObj;
    const ObjRefHolder<CNodeObj> holder(node);
    // Creating a node sends nothing, so the single update found below comes from the destructor.
    ASSERT_TRUE(document.m_updates.empty());
    const_cast<ObjRefHolder<CNodeObj>&>(holder).Clear();
    ASSERT_EQ(document.m_updates.size(), 1u);
    EXPECT_EQ(document.m_updates[0].hint, kHintNodeDeleted);
    // The node is already deleted here. The pointer serves only as an address to compare and must
    // not be dereferenced.
    EXPECT_EQ(document.m_updates[0].node, node);
    EXPECT_EQ(document.m_updates[0].sender, nullptr);
}

TEST(CNodeObjTest, BoxCornersByIndexBits)
{
    CTestBoxNode node({1, 2, 3});
    node.GetTransform().SetTranslation({50, 50, 50}); // the node's own frame is used
    TRefPoint corner;
    // Bit 0 of the index picks the far side in x, bit 1 in y and bit 2 in z. Index 5 is binary
    // 101, so x and z are at their maximum and y is at 0: (1, 0, 3). Index 3 is binary 011 and
    // gives (1, 2, 0).
    ASSERT_TRUE(node.GetBoxCorner(5, corner));
    EXPECT_EQ(corner.index, 5);
    EXPECT_TRUE(corner.point == TPoint3D({1, 0, 3}));
    // Only 0 to 7 name a corner; the numbers on either side are refused.
    EXPECT_FALSE(node.GetBoxCorner(8, corner));
    EXPECT_FALSE(node.GetBoxCorner(-1, corner));

    TPoint3D corners[8];
    node.GetBoxCorners(corners);
    EXPECT_TRUE(corners[0] == TPoint3D({0, 0, 0}));
    EXPECT_TRUE(corners[3] == TPoint3D({1, 2, 0}));
    EXPECT_TRUE(corners[7] == TPoint3D({1, 2, 3}));
    // A null array has to be tolerated; there is nothing to compare, the call just has to return.
    node.GetBoxCorners(nullptr);
}

// ---- Archive form ----

/// A node of the given schema, by hand: name "Fan", flags 0x41, translation (1, 2, 3) with
/// the identity orientation, no notes, identifier MakeGuid(1), label "F1".
Bytes HandBuiltNode(std::uint16_t schema)
{
    // Later schemas only append to this common start: 1 adds the notes, 2 the identifier and 3 the
    // label. The order of the blocks below is the order in the archive, so a new field belongs at
    // the end under a new schema number.
    Bytes bytes = Cat({NewClass("CNodeObj", schema), Text("Fan"), Int(0x41),
                       PlacementBytes(1, 2, 3, kIdentityWord)});
    if (schema >= 1)
        bytes = Cat({bytes, Word(0)}); // the null tag: no notes
    if (schema >= 2)
    {
        const GUID guid = MakeGuid(1);
        // The identifier is written member by member, 4 + 2 + 2 + 8 bytes, and not as one block of
        // memory.
        bytes = Cat({bytes, Int(static_cast<std::int32_t>(guid.Data1)), Word(guid.Data2),
                     Word(guid.Data3), Bytes(guid.Data4, guid.Data4 + 8)});
    }
    if (schema >= 3)
        bytes = Cat({bytes, Text("F1")});
    return bytes;
}

TEST(CNodeObjTest, StoresTheHandBuiltForm)
{
    const ObjRefHolder<CNodeObj> node = MakeNamedNode("Fan");
    node->SetFlags(0x41);
    node->GetTransform().SetTranslation({1, 2, 3});
    node->SetGuid(MakeGuid(1));
    node->SetLabel("F1");
    // Storing uses the newest schema, 3; the older forms are only read.
    EXPECT_EQ(StoreObject(node.Get()), HandBuiltNode(3));
}

TEST(CNodeObjTest, ReadsEverySchema)
{
    for (std::uint16_t schema = 0; schema <= 3; ++schema)
    {
        SCOPED_TRACE(schema);
        const ObjRefHolder<CNodeObj> node = LoadObject<CNodeObj>(HandBuiltNode(schema));
        ASSERT_TRUE(node);
        EXPECT_EQ(node->GetName(), "Fan");
        EXPECT_EQ(node->GetFlags(), 0x41u);
        EXPECT_TRUE(node->GetTransform().GetTranslation() == TPoint3D({1, 2, 3}));
        EXPECT_EQ(node->GetNotes(), nullptr);
        // Members that a schema does not have yet keep the defaults of a new node: a zero
        // identifier below schema 2 and an empty label below schema 3.
        EXPECT_TRUE(node->GetGuid() == (schema >= 2 ? MakeGuid(1) : GUID()));
        EXPECT_EQ(node->GetLabel(), schema >= 3 ? "F1" : "");
    }
}

TEST(CNodeObjTest, SchemaOneKeepsItsNotesObject)
{
    // The bytes end right after the notes, so a reader that looked for an identifier or a label in
    // schema 1 would run past the end and fail.
    const Bytes bytes = Cat({NewClass("CNodeObj", 1), Text("Fan"), Int(0),
                             PlacementBytes(0, 0, 0, kIdentityWord), NewClass("CNodeNotes", 0)});
    const ObjRefHolder<CNodeObj> node = LoadObject<CNodeObj>(bytes);
    ASSERT_NE(node->GetNotes(), nullptr);
    EXPECT_TRUE(node->GetGuid() == GUID());
    EXPECT_TRUE(node->GetLabel().IsEmpty());
}

TEST(CNodeObjTest, NotesComeBackFromTheArchiveEmpty)
{
    const ObjRefHolder<CNodeObj> node = MakeNamedNode("Noted");
    node->SetNotes(new CNodeNotes);
    node->GetNotes()->SetText("not stored");
    const Bytes bytes = StoreObject(node.Get());
    // The notes are their class tag alone (schema 0, not versionable).
    const Bytes notesTag = NewClass("CNodeNotes", 0);
    // Looks for the tag anywhere in the bytes, so the test does not depend on the fields around
    // the notes.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), notesTag.begin(), notesTag.end()),
              bytes.end());

    const ObjRefHolder<CNodeObj> read = LoadObject<CNodeObj>(bytes);
    // The object itself survives although its text does not, so after loading, having notes does
    // not mean having text.
    ASSERT_NE(read->GetNotes(), nullptr);
    EXPECT_TRUE(read->GetNotes()->GetText().IsEmpty());
}

TEST(CNodeObjTest, RefusesNewerSchemaAndBadOrientation)
{
    Bytes newer = HandBuiltNode(3);
    // The archive starts with a two-byte new-class tag followed by the schema, low byte first.
    // Index 2 is that low byte, so this turns schema 3 into 4.
    newer[2] = 4;
    EXPECT_EQ(ReadFailure<CNodeObj>(newer), CArchiveException::badSchema);

    // Schema 0 is enough here, because the orientation word is refused before any of the later
    // fields would be read.
    const Bytes badOrientation =
        Cat({NewClass("CNodeObj", 0), Text("Fan"), Int(0), PlacementBytes(0, 0, 0, 0x0000)});
    EXPECT_EQ(ReadFailure<CNodeObj>(badOrientation), CArchiveException::genericException);

    Bytes truncated = HandBuiltNode(3);
    // The label comes last in schema 3, so the cut falls there and the reader meets the end only
    // after it has taken in the earlier fields.
    truncated.resize(truncated.size() - 3);
    EXPECT_EQ(ReadFailure<CNodeObj>(truncated), CArchiveException::endOfFile);
}

// ---- JSON form ----

TEST(CNodeObjTest, JsonFormAndBack)
{
    const ObjRefHolder<CNodeObj> node = MakeNamedNode("Fan \xC3\xA9");
    node->SetLabel("F1");
    // The top bit is set on purpose: JSON carries the flags as a signed 32-bit number, here
    // -2147483583, and reading has to bring back the same bits.
    node->SetFlags(0x80000041);
    node->GetTransform().SetTranslation({0.5, -1, 2});
    node->GetTransform().RotateQuarterTurns(0, 1);
    node->SetGuid(MakeGuid(3));
    node->SetNotes(new CNodeNotes);
    node->GetNotes()->SetText("kept in JSON");

    json value = json::object();
    node->ToJson(value);
    EXPECT_EQ(value["Name"], "Fan \xC3\xA9");
    EXPECT_EQ(value["Flags"], static_cast<std::int32_t>(0x80000041));
    EXPECT_EQ(value["Label"], "F1");
    EXPECT_TRUE(value["ID"].is_object());
    EXPECT_TRUE(value["Pos"].is_object());
    // The notes carry their class name beside the text, so that reading knows which class to
    // create.
    EXPECT_EQ(value["Notes"], json({{"Type", "CNodeNotes"}, {"Text", "kept in JSON"}}));

    CNodeObj read;
    // Goes through text and not straight from the value in memory, so the UTF-8 name, the negative
    // flags and the fractions have to survive writing and parsing as well.
    read.FromJson(json::parse(value.dump()));
    ExpectSameTree(node.Get(), &read);
    ExpectSameNotes(node.Get(), &read);

    json noNotes = json::object();
    read.SetNotes(nullptr);
    read.ToJson(noNotes);
    // A node without notes leaves the member out altogether instead of writing a null.
    EXPECT_FALSE(noNotes.contains("Notes"));
}

TEST(CNodeObjTest, JsonMembersMissingOrMistypedKeepTheirValues)
{
    // A member of the wrong type is skipped like a missing one. That includes 2.0 for the flags,
    // which JSON holds as a floating-point number and not as an integer, and notes whose class is
    // unknown or is not a notes class.
    const json cases[] = {
        json::object(),
        {{"Name", 5}, {"Flags", "x"}, {"Label", nullptr}, {"ID", "id"}, {"Pos", 1}},
        {{"Flags", 2.0}, {"Notes", {{"Type", "NoSuchClass"}, {"Text", "t"}}}},
        {{"Notes", {{"Type", "CNodeObj"}}}},                      // a class of another kind
        {{"Pos", {{"RotX_I", 0}, {"RotY_I", 0}, {"RotZ_I", 0}}}}, // no permutation
    };
    for (const json& value : cases)
    {
        SCOPED_TRACE(value.dump());
        // A fresh node for each case, so that a value changed by one case cannot carry over into
        // the next.
        const ObjRefHolder<CNodeObj> node = MakeNamedNode("Kept");
        node->SetFlags(9);
        node->SetLabel("L");
        node->SetGuid(MakeGuid(2));
        node->GetTransform().SetTranslation({1, 1, 1});
        auto* notes = new CNodeNotes;
        node->SetNotes(notes);
        // The clone preserves the state before reading for the comparison. It shares the notes
        // object, so the notes are checked separately below by their address.
        const ObjRefHolder<CNodeObj> before(node->Clone());
        node->FromJson(value);
        ExpectSameTree(before.Get(), node.Get());
        EXPECT_EQ(node->GetNotes(), notes);
    }
}
} // namespace
