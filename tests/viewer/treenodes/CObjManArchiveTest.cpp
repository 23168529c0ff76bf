// Tests of the objects-manager nodes' stored forms: every class that is made by name read from
// hand-built bytes (the class decides the high flag bits, the stored word the low sixteen),
// refused children and schemas, archives cut short, the node states, and round trips.
#include "viewer/treenodes/CObjManNode.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "tests/platform/ArchiveBytes.h"

#include "viewer/fields/CProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// Drives node classes through an archive in both directions and compares the outcome with bytes
// put together by hand. ReadNode turns bytes into an owned node, StoreNode turns a node back into
// bytes, and ReadFailure reduces a failed read to the cause of its archive exception. The byte
// strings follow the order in which a node is stored: class record, flag word, name, then whatever
// the class adds. An error in that order or in the numbering of classes shows up as different
// bytes, a wrong cause or bytes left unread.
std::unique_ptr<CObjManNode> ReadNode(const Bytes& bytes, std::uint64_t* left = nullptr)
{
    // Declared outside the lambda so that the object outlives the archive. If ReadObject throws,
    // the pointer is never set and nothing is returned.
    std::unique_ptr<CObjManNode> node;
    const std::uint64_t unread = LoadBytes(
        bytes, [&](CArchive& ar)
        { node.reset(static_cast<CObjManNode*>(ar.ReadObject(RUNTIME_CLASS(CObjManNode)))); });
    if (left)
        *left = unread;
    return node;
}

// Gives CArchiveException::none when the read succeeds, so a test can compare the result directly
// with an expected cause. The node that was read is dropped at once.
int ReadFailure(const Bytes& bytes)
{
    return ArchiveFailure([&] { (void)ReadNode(bytes); });
}

// Goes through WriteObject rather than Serialize, so the result starts with the class record and
// can be fed straight back to ReadNode.
Bytes StoreNode(const CObjManNode& node)
{
    return StoreBytes([&](CArchive& ar) { ar.WriteObject(&node); });
}

// One class made by name: its stored schema, what follows the node part when it is empty,
// and what the class gives a node it makes.
struct TClassCase
{
    const char* name;
    std::uint16_t schema;
    /// Bytes after the name: a group's child count, the table group's mask.
    Bytes tail;
    // High bits the class itself sets on a new node. They are expected whatever the stored word
    // says, so this column is combined with the low sixteen bits that were read.
    std::uint32_t classFlags;
    int image;
};

const TClassCase kClasses[] = {
    {"CObjManNode", 0, {}, 0, 0},
    {"CObjManSection", 0, Null(), CObjManNode::kRenamable, 28},
    {"CObjManProbe", 0, Null(), CObjManNode::kRenamable, 63},
    {"CObjManGroupSection", 0, Int(0), CObjManNode::kRenamable, 31},
    {"CObjManGroupStreamtrace", 0, Int(0), CObjManNode::kRenamable | CObjManNode::kCheckable, 32},
    {"CObjManGroupProbe", 0, Int(0), CObjManNode::kRenamable, 63},
    {"CObjManGroupLabel", 0, Int(0), CObjManNode::kRenamable, 65},
    {"CObjManGroupTable", 1, Cat({Int(0), Int(0x1F)}), CObjManNode::kRenamable, 72},
};

TEST(CObjManArchiveTest, EveryClassReadsItsLowFlagBitsAndKeepsItsOwnHighOnes)
{
    for (const TClassCase& c : kClasses)
    {
        SCOPED_TRACE(c.name);
        const Bytes bytes = Cat({NewClass(c.name, c.schema), Int(-1), Text("Plane 2"), c.tail});
        // Starts at a value no complete read leaves, so the later check for 0 also shows that
        // ReadNode really reported the unread count.
        std::uint64_t left = 99;
        const std::unique_ptr<CObjManNode> node = ReadNode(bytes, &left);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(left, 0u);
        EXPECT_STREQ(node->GetRuntimeClass()->m_lpszClassName, c.name);
        // All 32 stored bits set: the low sixteen are taken, the class's high bits kept, no
        // other high bit added.
        EXPECT_EQ(node->GetFlags(), 0xFFFFu | c.classFlags);
        EXPECT_EQ(node->GetName(), "Plane 2");
        EXPECT_EQ(node->GetImageIndex(), c.image);
        EXPECT_EQ(node->GetParent(), nullptr);
        // Written again, the node gives the same bytes but for the flag word it now holds.
        const Bytes again = StoreNode(*node);
        // The flag word is the one part that differs: -1 was read, but a renamable class holds
        // 0x40000 | 0xFFFF = 0x4FFFF and writes that. The schema must equal the one the class
        // writes, which is why the table group is listed with 1.
        const Bytes expected =
            Cat({NewClass(c.name, c.schema), Int(static_cast<std::int32_t>(0xFFFFu | c.classFlags)),
                 Text("Plane 2"), c.tail});
        EXPECT_EQ(again, expected);
    }
}

TEST(CObjManArchiveTest, ClassesThatAreRebuiltOnOpenAreNeverMadeByName)
{
    for (const char* name : {"CObjManGroup", "CObjManComp", "CObjManGroupComp"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(CRuntimeClass::FromName(name), nullptr);
        // The bytes after the class record are complete for an empty group, so the failure comes
        // from the class and not from missing data. The exact cause is left open.
        EXPECT_NE(ReadFailure(Cat({NewClass(name, 0), Int(0), Text("x"), Int(0)})),
                  CArchiveException::none);
    }
}

TEST(CObjManArchiveTest, TheTableGroupOfTheFirstSchemaOffersEveryParameterGroup)
{
    // Schema 0 ends after the child count and has no mask word. The reader must fill in all 32
    // bits itself, since trying to read a mask here would run past the end.
    const std::unique_ptr<CObjManNode> node =
        ReadNode(Cat({NewClass("CObjManGroupTable", 0), Int(0), Text("Tables"), Int(0)}));
    const auto* table = dynamic_cast<CObjManGroupTable*>(node.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->m_groupMask, 0xFFFFFFFFu);
}

TEST(CObjManArchiveTest, AGroupOwnsTheChildrenItReadsInOrder)
{
    // A mark-up group holding a plain node, a nested probe group with one node, and another
    // plain node. Classes and objects share the map: the plain node's class is entry 3. The
    // groups' words hold their renamable bit, which storing writes.
    const Bytes bytes = Cat({NewClass("CObjManGroupLabel", 0), Int(0x40002), Text("Mark Ups"),
                             Int(3),                                          //
                             NewClass("CObjManNode", 0), Int(0x4), Text("a"), //
                             NewClass("CObjManGroupProbe", 0), Int(0x40000), Text("g"), Int(1),
                             OldClass(3), Int(0x1), Text("b"), //
                             OldClass(3), Int(0), Text("c")});
    // Map entries run in order of appearance: 1 the outer group's class, 2 the group, 3 the plain
    // node's class, 4 node "a", 5 the probe group's class, 6 group "g". Adding a new class or
    // object before "a" would shift the 3 used by both OldClass calls.
    std::uint64_t left = 99;
    const std::unique_ptr<CObjManNode> node = ReadNode(bytes, &left);
    EXPECT_EQ(left, 0u);
    auto* group = dynamic_cast<CObjManGroupLabel*>(node.get());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetChildCount(), 3);
    EXPECT_EQ(group->GetChild(0)->GetName(), "a");
    EXPECT_EQ(group->GetChild(2)->GetName(), "c");
    auto* inner = dynamic_cast<CObjManGroupProbe*>(group->GetChild(1));
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->GetChildCount(), 1);
    EXPECT_EQ(inner->GetParent(), group);
    EXPECT_EQ(inner->GetChild(0)->GetParent(), inner);
    // The path starts below the outermost group, so "Mark Ups" does not appear in it.
    EXPECT_EQ(inner->GetChild(0)->GetPath(), "/g/b");
    // Stored again, byte for byte.
    EXPECT_EQ(StoreNode(*group), bytes);
}

TEST(CObjManArchiveTest, ANegativeChildCountGivesAnEmptyGroup)
{
    // The count -4 is read without an exception and no child is attempted; the archive holds
    // nothing after it.
    const std::unique_ptr<CObjManNode> node =
        ReadNode(Cat({NewClass("CObjManGroupProbe", 0), Int(0), Text("p"), Int(-4)}));
    auto* group = dynamic_cast<CObjManGroup*>(node.get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetChildCount(), 0);
}

TEST(CObjManArchiveTest, RefusedChildrenSchemasAndShortArchives)
{
    const Bytes node = Cat({NewClass("CObjManNode", 0), Int(0), Text("n")});
    const Bytes section = Cat({NewClass("CObjManSection", 0), Int(0), Text("s"), Null()});
    // Each entry has one defect and is otherwise well formed, so the cause can be tied to it. The
    // refused children are complete objects, which keeps endOfFile from hiding badClass. In the
    // group cut short, 0x8003 is the class bit 0x8000 plus map entry 3, the plain node's class;
    // the second child is therefore recognised and the data ends before its flag word.
    const struct
    {
        const char* what;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"a plain node in a section group",
         Cat({NewClass("CObjManGroupSection", 0), Int(0), Text("S"), Int(1), node}),
         CArchiveException::badClass},
        {"a section in a streamline group",
         Cat({NewClass("CObjManGroupStreamtrace", 0), Int(0), Text("S"), Int(1), section}),
         CArchiveException::badClass},
        {"a null child", Cat({NewClass("CObjManGroupProbe", 0), Int(0), Text("P"), Int(1), Null()}),
         CArchiveException::badClass},
        {"a child that is no node",
         Cat({NewClass("CObjManGroupProbe", 0), Int(0), Text("P"), Int(1), NewClass("CProbe", 0),
              Dbl(0), Dbl(0), Dbl(0)}),
         CArchiveException::badClass},
        {"a table group of a newer schema",
         Cat({NewClass("CObjManGroupTable", 2), Int(0), Text("T"), Int(0), Int(0)}),
         CArchiveException::badSchema},
        {"a count beyond the data",
         Cat({NewClass("CObjManGroupLabel", 0), Int(0), Text("L"), Int(1000000)}),
         CArchiveException::endOfFile},
        {"a group cut short after its first child",
         Cat({NewClass("CObjManGroupLabel", 0), Int(0), Text("L"), Int(2), node, Word(0x8003)}),
         CArchiveException::endOfFile},
        {"a name cut short", Cat({NewClass("CObjManNode", 0), Int(0), Byte(5), Byte('a')}),
         CArchiveException::endOfFile},
        {"a flag word cut short", Cat({NewClass("CObjManNode", 0), Word(0)}),
         CArchiveException::endOfFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadFailure(c.bytes), c.cause);
    }
}

TEST(CObjManArchiveTest, AFailedReadLeavesTheGroupsChildrenAlone)
{
    CObjManGroupLabel group;
    group.InsertChild(std::make_unique<CObjManNode>())->SetName("kept");
    // There is no class record for the group, because Serialize is called on an existing object.
    // The first child, "new", reads well and the second is null, so the failure comes when one
    // child has already been made. The group must still hold "kept" and not "new", which means new
    // children may replace the old ones only after all have been read.
    const Bytes bytes =
        Cat({Int(0), Text("L"), Int(2), NewClass("CObjManNode", 0), Int(0), Text("new"), Null()});
    EXPECT_EQ(ArchiveFailure([&] { LoadBytes(bytes, [&](CArchive& ar) { group.Serialize(ar); }); }),
              CArchiveException::badClass);
    ASSERT_EQ(group.GetChildCount(), 1);
    EXPECT_EQ(group.GetChild(0)->GetName(), "kept");
}

TEST(CObjManArchiveTest, AStreamlineGroupRefusesToStoreOtherChildren)
{
    CObjManGroupStreamtrace group;
    // A nested group of the same class is an accepted child, so this first store must pass.
    group.InsertChild(std::make_unique<CObjManGroupStreamtrace>());
    EXPECT_NO_THROW((void)StoreNode(group));
    // InsertChild takes the plain node without complaint; the child's class is checked when the
    // group is stored.
    group.InsertChild(std::make_unique<CObjManNode>());
    EXPECT_EQ(ArchiveFailure([&] { (void)StoreNode(group); }), CArchiveException::badClass);
}

TEST(CObjManArchiveTest, NodeStatesOfBothSchemasAndANewerOne)
{
    // Schema 0 holds only the flags, schema 1 adds the appearance word, and 2 is refused although
    // its data would fit schema 1. The last entry claims schema 1 but stops after the flags.
    const struct
    {
        std::uint16_t schema;
        Bytes data;
        bool hasAppearance;
        int cause;
    } cases[] = {
        {0, Int(0x10007), false, CArchiveException::none},
        {1, Cat({Int(0x10007), Int(4)}), true, CArchiveException::none},
        {2, Cat({Int(0x10007), Int(4)}), false, CArchiveException::badSchema},
        {1, Int(0x10007), false, CArchiveException::endOfFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.schema);
        std::unique_ptr<CObject> read;
        const int cause = ArchiveFailure(
            [&]
            {
                LoadBytes(Cat({NewClass("CObjManNodeState", c.schema), c.data}), [&](CArchive& ar)
                          { read.reset(ar.ReadObject(RUNTIME_CLASS(CObjManNodeState))); });
            });
        ASSERT_EQ(cause, c.cause);
        if (cause != CArchiveException::none)
            continue;
        const auto* state = static_cast<const CObjManNodeState*>(read.get());
        // Unlike a node, a state keeps the whole stored word: bit 0x10000 lies above the low
        // sixteen and still comes back.
        EXPECT_EQ(state->m_flags, 0x10007u);
        EXPECT_EQ(state->m_bHasAppearance, c.hasAppearance);
        if (c.hasAppearance)
        {
            EXPECT_EQ(state->m_appearance, 4u);
        }
    }
    // Built with an appearance, the state is written with schema 1: flags first, then the
    // appearance.
    const CObjManNodeState state(0x80012, 3);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(&state); }),
              Cat({NewClass("CObjManNodeState", 1), Int(0x80012), Int(3)}));
}

TEST(CObjManArchiveTest, AProbeNodeCarriesItsProbe)
{
    CObjManGroupProbe group;
    // InsertChild takes ownership and returns the inserted node as its base type, so the cast only
    // restores the type created in the same statement.
    auto* node = static_cast<CObjManProbe*>(group.InsertChild(
        std::make_unique<CObjManProbe>(std::make_unique<CProbe>(TPoint3D{1.0, 2.0, 3.0}))));
    node->SetName("Probe1");
    const Bytes bytes = StoreNode(group);
    const std::unique_ptr<CObjManNode> read = ReadNode(bytes);
    auto* readGroup = dynamic_cast<CObjManGroupProbe*>(read.get());
    ASSERT_NE(readGroup, nullptr);
    ASSERT_EQ(readGroup->GetChildCount(), 1);
    auto* probe = dynamic_cast<CObjManProbe*>(readGroup->GetChild(0));
    ASSERT_NE(probe, nullptr);
    ASSERT_NE(probe->GetProbe(), nullptr);
    // The position proves that the probe object itself travelled with the node, two levels below
    // the stored group.
    EXPECT_EQ(probe->GetProbe()->GetPosition(), (TPoint3D{1.0, 2.0, 3.0}));
    EXPECT_EQ(probe->GetName(), "Probe1");
}

} // namespace
