// Operations over whole trees: the walk's order, records and early stop; flag changes and
// summaries that spare the room's floor and ceiling; node paths and their lookup; placements
// relative to an ancestor; the inner space left by the ancestors; ancestor search by class;
// the box offset that keeps a face in place.
#include "model/tree/NodeTree.h"

#include "model/tree/CCompObj.h"
#include "model/tree/RoomObjectIds.h"

#include "tests/model/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <utility>
#include <vector>

namespace
{
/// Remembers every record it gets; answers 0 for the node named `stopAt`.
class CRecorder : public INodeProcessor
{
public:
    // Holds copies of the record's values, with the parent reduced to its name, so tests can read
    // a visit after the walk has moved on or ended.
    struct TVisit
    {
        std::string name;
        int index, depth;
        std::uint32_t flagsOr, flagsAnd;
        CTransform transform;
        const CNodeObj* root;
        std::string parent;
    };

    // Stores the record before testing for the stop name, so the node that stops the walk is
    // itself among the visits.
    int Process(const NodeTraversal& record) override
    {
        m_visits.push_back({record.node->GetName().str(), record.index, record.depth,
                            record.flagsOr, record.flagsAnd, record.transform, record.root,
                            record.parent ? record.parent->node->GetName().str() : ""});
        return record.node->GetName() == m_stopAt ? 0 : 1;
    }

    // Joins the names in visit order, so one string comparison checks the order, the omissions and
    // the repeats of a walk together.
    std::string Names() const
    {
        std::string names;
        for (const TVisit& visit : m_visits)
            names += (names.empty() ? "" : ",") + visit.name;
        return names;
    }

    // Gives the first visit with that name. It throws when there is none, since a reference has no
    // way to say "not found". The reference points into m_visits and holds only until the recorder
    // takes further visits.
    const TVisit& Visit(const char* name) const
    {
        for (const TVisit& visit : m_visits)
        {
            if (visit.name == name)
                return visit;
        }
        throw std::runtime_error(std::string("not visited: ") + name);
    }

    std::vector<TVisit> m_visits;
    CString m_stopAt;
};

/// Root { A { A1, A2 }, B, C { C1 } }, with flags on the groups and placements on A and A1.
class NodeTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root.Assign(MakeNode<CGroupObj>("Root"));
        // Root and A share 0x30 and each adds one flag of its own, which makes the OR and the AND
        // over the groups above A1 come out differently.
        m_root->SetFlags(0x30 | NODE_HIDDEN);
        m_a = MakeNode<CGroupObj>("A", {1, 0, 0});
        // One quarter turn about z takes A1's (0, 2, 0) to (-2, 0, 0); adding A's own (1, 0, 0)
        // puts A1 at (-1, 0, 0) in the root.
        m_a->GetTransform().RotateQuarterTurns(2, 1);
        m_a->SetFlags(0x30 | NODE_SELECTED);
        m_root->AddChild(m_a);
        m_a1 = MakeNode<CNodeObj>("A1", {0, 2, 0});
        m_a->AddChild(m_a1);
        m_a->AddChild(MakeNode<CNodeObj>("A2"));
        m_root->AddChild(MakeNode<CNodeObj>("B"));
        m_c = MakeNode<CGroupObj>("C");
        m_root->AddChild(m_c);
        m_c->AddChild(MakeNode<CNodeObj>("C1"));
    }

    ObjRefHolder<CGroupObj> m_root;
    // These plain pointers borrow nodes that the tree keeps alive, so they are good only as long
    // as m_root holds the tree.
    CGroupObj* m_a = nullptr;
    CNodeObj* m_a1 = nullptr;
    CGroupObj* m_c = nullptr;
};

TEST_F(NodeTreeTest, SingleNodeIsVisitedOnceAsTheStart)
{
    CRecorder recorder;
    EXPECT_EQ(TraverseNodeTree({&recorder, false}, m_a1), 1);
    ASSERT_EQ(recorder.m_visits.size(), 1u);
    const CRecorder::TVisit& visit = recorder.m_visits[0];
    EXPECT_EQ(visit.index, 0);
    EXPECT_EQ(visit.depth, 0);
    // With no group above the start inside the walk, both masks keep their neutral values: 0 for
    // OR and 19 set bits for AND.
    EXPECT_EQ(visit.flagsOr, 0u);
    EXPECT_EQ(visit.flagsAnd, 0x7FFFFu);
    // A1 does have a parent in the tree, but the walk knows nothing above its start: the start is
    // the root of the records and has no parent record.
    EXPECT_EQ(visit.root, m_a1);
    EXPECT_EQ(visit.parent, "");
    EXPECT_TRUE(visit.transform == CTransform()) << "the start node's placement is not applied";
}

TEST_F(NodeTreeTest, DepthFirstInChildOrder)
{
    const struct
    {
        // False only keeps groups from being reported; the walk still goes down into them, which
        // is how A1, A2 and C1 are reached. When true, a group comes before its children.
        bool visitGroups;
        const char* expected;
    } cases[] = {{false, "A1,A2,B,C1"}, {true, "Root,A,A1,A2,B,C,C1"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.visitGroups);
        CRecorder recorder;
        EXPECT_EQ(TraverseNodeTree({&recorder, c.visitGroups}, m_root.Get()), 1);
        EXPECT_EQ(recorder.Names(), c.expected);
    }
}

TEST_F(NodeTreeTest, RecordsCarryPlaceIndexAndGroupFlags)
{
    CRecorder recorder;
    TraverseNodeTree({&recorder, true}, m_root.Get());
    const CRecorder::TVisit& a1 = recorder.Visit("A1");
    EXPECT_EQ(a1.depth, 2);
    // The index counts among siblings and not over the whole walk: A1 is first in A, and B below
    // is second in Root although three nodes are visited before it.
    EXPECT_EQ(a1.index, 0);
    EXPECT_EQ(a1.parent, "A");
    EXPECT_EQ(a1.root, m_root.Get());
    EXPECT_EQ(a1.flagsOr, 0x30u | NODE_HIDDEN | NODE_SELECTED);
    EXPECT_EQ(a1.flagsAnd, 0x30u);
    // A1 at (0, 2, 0) in A, whose local y lies along the root's -x, A at (1, 0, 0).
    EXPECT_TRUE(a1.transform.GetTranslation() == TPoint3D({-1, 0, 0}));

    const CRecorder::TVisit& b = recorder.Visit("B");
    EXPECT_EQ(b.index, 1);
    EXPECT_EQ(b.depth, 1);
    // Only Root's flags are left: what A added for its own children must not carry over to A's
    // next sibling.
    EXPECT_EQ(b.flagsOr, 0x30u | NODE_HIDDEN);

    CRecorder shifted;
    CTransform start;
    start.SetTranslation({0, 0, 10});
    // The start transform is applied outside the whole tree. It has no rotation here, so its z of
    // 10 is simply added to the (-1, 0, 0) found above.
    TraverseNodeTreeFrom({&shifted, false}, m_root.Get(), start);
    EXPECT_TRUE(shifted.Visit("A1").transform.GetTranslation() == TPoint3D({-1, 0, 10}));
}

TEST_F(NodeTreeTest, ZeroStopsTheWholeWalk)
{
    const struct
    {
        const char* stopAt;
        bool visitGroups;
        const char* expected;
    } cases[] = {
        {"A1", false, "A1"},     // the first leaf of the first group: nothing after it
        {"A", true, "Root,A"},   // a group that stops is not descended into
        {"Root", true, "Root"},  //
        {"B", false, "A1,A2,B"}, //
        {"C1", true, "Root,A,A1,A2,B,C,C1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stopAt);
        CRecorder recorder;
        recorder.m_stopAt = c.stopAt;
        // The result tells a stopped walk from a finished one even when the names do not: stopping
        // at C1, the last node, visits the whole tree and still returns 0.
        EXPECT_EQ(TraverseNodeTree({&recorder, c.visitGroups}, m_root.Get()), 0);
        EXPECT_EQ(recorder.Names(), c.expected);
    }
    // Without a processor or without a start node there is nothing to stop, so the walk counts as
    // finished and returns 1.
    EXPECT_EQ(TraverseNodeTree({nullptr, true}, m_root.Get()), 1);
    CRecorder recorder;
    EXPECT_EQ(TraverseNodeTree({&recorder, true}, nullptr), 1);
    EXPECT_TRUE(recorder.m_visits.empty());
}

TEST_F(NodeTreeTest, Paths)
{
    // A and C carry different flags, and either one is enough to drop a level from the path when
    // hidden levels are left out.
    m_a->ModifyFlags(NODE_INTERNAL, 0);
    m_c->ModifyFlags(NODE_PATH_HIDDEN, 0);
    auto* c1 = m_c->GetChild(0);
    const ObjRefHolder<CNodeObj> outside(MakeNode<CNodeObj>("Outside"));
    const struct
    {
        const CNodeObj* node;
        const CNodeObj* ancestor;
        bool leaveOutHidden;
        const char* expected;
    } cases[] = {
        {m_a1, m_root.Get(), false, "/A/A1"},
        {m_a1, m_root.Get(), true, "/A1"}, // the internal level goes, its child stays
        {c1, m_root.Get(), true, "/C1"},
        {m_a1, m_a, false, "/A1"},
        {m_a1, m_a1, false, "A1"},
        {m_a, m_a, true, "A"}, // the node itself is named even when hidden
        {m_a1, m_c, false, "A1"},
        {outside.Get(), m_root.Get(), false, "Outside"},
        {m_a1, nullptr, false, "A1"},
        {nullptr, m_root.Get(), false, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected);
        // A path with a leading slash needs an ancestor truly above the node. If the ancestor is
        // the node itself, lies elsewhere or is null, the bare name comes back; a null node gives
        // an empty text.
        EXPECT_EQ(GetNodePath(c.node, c.ancestor, c.leaveOutHidden), c.expected);
    }
    // This form takes no switch for hidden levels and leaves them out: A is missing while it is
    // internal and returns once the flag is cleared below.
    EXPECT_EQ(GetNodePathWithSeparator(m_a1, m_root.Get(), '.'), ".A1");
    m_a->ModifyFlags(0, NODE_INTERNAL);
    EXPECT_EQ(GetNodePathWithSeparator(m_a1, m_root.Get(), '.'), ".A.A1");
}

TEST_F(NodeTreeTest, FindNodeByPath)
{
    const struct
    {
        const char* path;
        const CNodeObj* expected;
    } cases[] = {
        {"/A/A1", m_a1},        {"/C", m_c},
        {"Root", m_root.Get()},                      // the start node's own name
        {"", m_root.Get()},     {"/A//A1", nullptr}, // an empty segment
        {"/A/", nullptr},       {"A/A1", nullptr},   // not beginning with "/"
        {"/B/x", nullptr},                           // below a node that is no group
        {"/X", nullptr},        {"/a/A1", nullptr},  // names compare exactly
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        // Stricter than FindBoundNodeByPath: a text without a leading slash can only match the
        // start node's own name, so "A/A1" finds nothing here, while the bound lookup takes
        // "Board/Chip".
        EXPECT_EQ(FindNodeByPath(m_root.Get(), c.path), c.expected);
    }
    EXPECT_EQ(FindNodeByPath(nullptr, "/A"), nullptr);
    // A path made with every level kept leads back to its node when looked up from the same
    // ancestor.
    EXPECT_EQ(FindNodeByPath(m_root.Get(), GetNodePath(m_a1, m_root.Get(), false)), m_a1);
}

TEST_F(NodeTreeTest, RelativeTransform)
{
    CTransform transform;
    // A value that matches no expected result, so the identity checked next must have been written
    // by the call.
    transform.SetTranslation({9, 9, 9});
    ASSERT_TRUE(GetRelativeTransform(transform, m_a1, m_a1));
    EXPECT_TRUE(transform == CTransform());

    ASSERT_TRUE(GetRelativeTransform(transform, m_a1, m_root.Get()));
    EXPECT_TRUE(transform.GetTranslation() == TPoint3D({-1, 0, 0}));
    // A1 is not rotated itself, so the orientation it has in the root is entirely A's quarter
    // turn.
    EXPECT_TRUE(transform.GetOrientation() == m_a->GetTransform().GetOrientation());
    ASSERT_TRUE(GetRelativeTransform(transform, m_a1, m_a));
    EXPECT_TRUE(transform == m_a1->GetTransform());

    // The three refusals cover a group that is not above the node, node and ancestor swapped, and
    // a null node. Each must leave the last good transform in place, so callers have to test the
    // result and not the value.
    const CTransform before = transform;
    EXPECT_FALSE(GetRelativeTransform(transform, m_a1, m_c));
    EXPECT_FALSE(GetRelativeTransform(transform, m_root.Get(), m_a1));
    EXPECT_FALSE(GetRelativeTransform(transform, nullptr, m_root.Get()));
    EXPECT_TRUE(transform == before);
}

/// A group whose inner space is [0, size] in its own frame.
class CBoxedGroup : public CGroupObj
{
public:
    explicit CBoxedGroup(const TPoint3D& size) : m_size(size) {}

    // The transform leads from the node's frame to this group's, so its inverse brings the inner
    // space into the node's frame, where the box is kept. Intersecting, rather than assigning,
    // lets the clips of several ancestors add up.
    void ClipToInnerSpace(TBox3D& box, const CTransform& transform) const override
    {
        CTransform inverse = transform;
        inverse.Invert();
        TBox3D inner;
        inverse.TransformBox(TBox3D(TPoint3D(), m_size), inner);
        box.Intersect(inner);
    }

private:
    TPoint3D m_size;
};

TEST(NodeTreeBoundingBoxTest, TheNodesBoxInTheAncestorsFrame)
{
    const ObjRefHolder<CGroupObj> outer(MakeNode<CGroupObj>("Outer"));
    auto* inner = MakeNode<CGroupObj>("Inner", {8, 0, 0});
    outer->AddChild(inner);
    ObjRefHolder<CCompObj> block = CreateComponent(0, 1);
    block->SetSize({1, 2, 3});
    block->GetTransform().SetTranslation({1, 1, 1});
    // The half turn takes the block's [0, 1] x [0, 2] to [-1, 0] x [-2, 0]; moved by (1, 1, 1) it
    // spans [0, 1] x [-1, 1], with z from 1 to 4. Outer then only adds Inner's 8 to x.
    block->GetTransform().RotateQuarterTurns(2, 2); // x and y reversed
    inner->AddChild(block.Get());

    TBox3D box;
    GetBoundingBoxInAncestor(box, block.Get(), inner);
    EXPECT_TRUE(box == TBox3D({0, -1, 1}, {1, 1, 4}));
    GetBoundingBoxInAncestor(box, block.Get(), outer.Get());
    EXPECT_TRUE(box == TBox3D({8, -1, 1}, {9, 1, 4}));
    // The ancestor itself, a node not below it and no node: empty.
    const ObjRefHolder<CGroupObj> other(MakeNode<CGroupObj>("Other"));
    for (const auto& [node, ancestor] :
         {std::pair<const CNodeObj*, const CNodeObj*>{block.Get(), block.Get()},
          {block.Get(), other.Get()},
          {nullptr, outer.Get()}})
    {
        // Starts as a real box, so a call that returned without touching it would fail the check
        // for empty.
        box = TBox3D({0, 0, 0}, {1, 1, 1});
        GetBoundingBoxInAncestor(box, node, ancestor);
        EXPECT_TRUE(box.IsEmpty());
    }
}

TEST(NodeTreeInnerSpaceTest, AncestorsClipInTheNodesFrame)
{
    const ObjRefHolder<CGroupObj> outer(new CBoxedGroup({10, 10, 10}));
    auto* inner = new CBoxedGroup({4, 4, 4});
    // Inner reaches from x 8 to 12 in outer, whose space ends at 10, so outer cuts away half of
    // inner's width and its clip shows in the second result.
    inner->GetTransform().SetTranslation({8, 0, 0});
    outer->AddChild(inner);
    auto* node = MakeNode<CNodeObj>("Node", {1, 1, 1});
    node->GetTransform().RotateQuarterTurns(2, 2); // x and y reversed
    inner->AddChild(node);

    TBox3D box;
    // The ancestor named as the limit clips as well; stopping just below it would leave this box
    // unbounded.
    GetInnerSpaceBox(box, node, inner);
    // inner: [0, 4] seen from the node at (1, 1, 1) turned half about z.
    EXPECT_TRUE(box == TBox3D({-3, -3, -1}, {1, 1, 3}));
    GetInnerSpaceBox(box, node, outer.Get());
    // outer: [-8, 2] x [0, 10] x [0, 10] in inner's frame, [-1, 9] x [-9, 1] x [-1, 9] in the
    // node's; inner's clip leaves x [-1, 1], y [-3, 1], z [-1, 3].
    EXPECT_TRUE(box == TBox3D({-1, -3, -1}, {1, 1, 3}));

    // The box before any clip. It comes back unchanged when no ancestor is asked: the node given
    // as its own ancestor, a null ancestor or a null node.
    const TBox3D unbounded({-DBL_MAX, -DBL_MAX, -DBL_MAX}, {DBL_MAX, DBL_MAX, DBL_MAX});
    for (const CNodeObj* ancestor :
         {static_cast<const CNodeObj*>(node), static_cast<const CNodeObj*>(nullptr)})
    {
        GetInnerSpaceBox(box, node, ancestor);
        EXPECT_TRUE(box == unbounded);
    }
    GetInnerSpaceBox(box, nullptr, outer.Get());
    EXPECT_TRUE(box == unbounded);
}

TEST_F(NodeTreeTest, AncestorOfClass)
{
    EXPECT_EQ(FindAncestorOfClass(m_a1, RUNTIME_CLASS(CGroupObj)), m_a);
    EXPECT_EQ(FindAncestorOfClass(m_a, RUNTIME_CLASS(CGroupObj)), m_root.Get())
        << "the node itself is not asked";
    // A class matches through its bases: A is a CGroupObj, yet it answers for CNodeObj too. The
    // nearest match wins, so Root is not reached.
    EXPECT_EQ(FindAncestorOfClass(m_a1, RUNTIME_CLASS(CNodeObj)), m_a);
    EXPECT_EQ(FindAncestorOfClass(m_a1, RUNTIME_CLASS(CTestBoxNode)), nullptr);
    EXPECT_EQ(FindAncestorOfClass(nullptr, RUNTIME_CLASS(CGroupObj)), nullptr);
}

TEST_F(NodeTreeTest, FreshIdentifiersPassOverPlainNodesAndGroups)
{
    m_a1->SetGuid(MakeGuid(1));
    m_a->SetGuid(MakeGuid(2));
    // The identifiers set above are known values, so a replacement anywhere on the way from Root
    // through A to A1 would show. A null tree is accepted and does nothing.
    AssignNewGuids(m_root.Get());
    AssignNewGuids(nullptr);
    EXPECT_TRUE(m_a1->GetGuid() == MakeGuid(1));
    EXPECT_TRUE(m_a->GetGuid() == MakeGuid(2));
}

/// Room { Floor { Tile }, Ceiling, Rack }.
class NodeTreeRoomTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_room.Assign(MakeNode<CGroupObj>("Room"));
        m_floor = MakeNode<CGroupObj>("Floor");
        // The identifier is what marks the floor. It is a group with a child here, so the tests
        // can tell sparing one node from skipping all that lies below it.
        m_floor->SetGuid(kRoomFloorId);
        m_room->AddChild(m_floor);
        m_tile = MakeNode<CNodeObj>("Tile");
        m_floor->AddChild(m_tile);
        m_ceiling = MakeNode<CNodeObj>("Ceiling");
        m_ceiling->SetGuid(kRoomCeilingId);
        m_room->AddChild(m_ceiling);
        m_rack = MakeNode<CNodeObj>("Rack");
        m_room->AddChild(m_rack);
    }

    ObjRefHolder<CGroupObj> m_room;
    CGroupObj* m_floor = nullptr;
    CNodeObj* m_tile = nullptr;
    CNodeObj* m_ceiling = nullptr;
    CNodeObj* m_rack = nullptr;
};

TEST_F(NodeTreeRoomTest, DisablingSparesFloorAndCeiling)
{
    const struct
    {
        std::uint32_t set, clear;
        // False when the call sets or clears NODE_DISABLED, alone or with other flags. The mixed
        // case shows that the whole change is then skipped: the floor does not become hidden
        // either.
        bool floorChanged;
    } cases[] = {{NODE_DISABLED, 0, false},
                 {NODE_HIDDEN, 0, true},
                 {NODE_HIDDEN | NODE_DISABLED, 0, false},
                 {0, NODE_DISABLED, false},
                 {NODE_SELECTED, NODE_COLLAPSED, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.set);
        // Each case starts afresh. NODE_DISABLED is preset only where the case clears it, as
        // otherwise there would be nothing to remove and a spared floor would look like a changed
        // one.
        for (CNodeObj* node : {static_cast<CNodeObj*>(m_floor), m_tile, m_ceiling, m_rack})
            node->SetFlags(NODE_COLLAPSED | (c.clear & NODE_DISABLED));
        const std::uint32_t start = m_floor->GetFlags();
        // In the last case NODE_COLLAPSED gains NODE_SELECTED and loses NODE_COLLAPSED, which
        // leaves NODE_SELECTED alone.
        const std::uint32_t changed = (start | c.set) & ~c.clear;
        ModifyFlagsTree(m_room.Get(), c.set, c.clear);
        EXPECT_EQ(m_floor->GetFlags(), c.floorChanged ? changed : start);
        EXPECT_EQ(m_ceiling->GetFlags(), c.floorChanged ? changed : start);
        EXPECT_EQ(m_tile->GetFlags(), changed) << "the floor's children still change";
        EXPECT_EQ(m_rack->GetFlags(), changed);
    }
}

TEST_F(NodeTreeRoomTest, SummaryCountsFloorAndCeilingAsEnabled)
{
    for (CNodeObj* node : {static_cast<CNodeObj*>(m_room.Get()), static_cast<CNodeObj*>(m_floor),
                           m_tile, m_ceiling, m_rack})
        node->SetFlags(NODE_SELECTED);
    // Only the disabled flag of these two is ignored. The ceiling's NODE_HIDDEN still reaches the
    // OR, and NODE_SELECTED, set on all five nodes, survives the AND.
    m_floor->SetFlags(NODE_SELECTED | NODE_DISABLED);
    m_ceiling->SetFlags(NODE_SELECTED | NODE_DISABLED | NODE_HIDDEN);
    std::uint32_t flagsOr = 0;
    std::uint32_t flagsAnd = 0;
    GetFlagsTreeSummary(m_room.Get(), &flagsOr, &flagsAnd);
    EXPECT_EQ(flagsOr, NODE_SELECTED | NODE_HIDDEN);
    EXPECT_EQ(flagsAnd, NODE_SELECTED);

    m_rack->ModifyFlags(NODE_DISABLED, 0);
    // Either node kind is summed in one call, but the AND may be left out by passing null.
    GetFlagsTreeSummary(m_room.Get(), &flagsOr, nullptr);
    EXPECT_EQ(flagsOr, NODE_SELECTED | NODE_HIDDEN | NODE_DISABLED);
    // No tree gives the same neutral masks as a walk with no group above its start, and both
    // outputs are overwritten.
    GetFlagsTreeSummary(nullptr, &flagsOr, &flagsAnd);
    EXPECT_EQ(flagsOr, 0u);
    EXPECT_EQ(flagsAnd, 0x7FFFFu);
}

TEST(NodeTreeRoomlessTest, OtherIdentifiersChangeLikeAnyNode)
{
    const ObjRefHolder<CGroupObj> room(MakeNode<CGroupObj>("Room"));
    auto* floor = MakeNode<CNodeObj>("Floor");
    // Named like the floor but with another identifier, so it is disabled like any node: the name
    // plays no part.
    floor->SetGuid(MakeGuid(100));
    room->AddChild(floor);
    ModifyFlagsTree(room.Get(), NODE_DISABLED, 0);
    EXPECT_TRUE(floor->HasFlags(NODE_DISABLED));
}

TEST(NodeTreeBoxOffsetTest, FaceKeptByOrientation)
{
    const TBox3D a({0, 0, 0}, {1, 1, 1});
    const TBox3D b({0.5, 1, -2}, {3, 3, 0});
    const struct
    {
        // The boxes differ in size, so on each axis the two faces give different offsets: x 0.5 or
        // 2, y 1 or 2, z -2 or -1. Each expected value thus tells which face was kept: the maximum
        // where a local axis points backwards along the frame, otherwise the minimum.
        int axis, turns;
        TPoint3D expected;
    } cases[] = {
        {0, 0, {0.5, 1, -2}}, // identity: the minimum faces are kept
        {2, 2, {2, 2, -2}},   // x and y reversed: their maximum faces
        {0, 2, {0.5, 2, -1}}, // y and z reversed
        {1, 1, {0.5, 1, -1}}, // a quarter about y: local x along -z
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.axis) + "/" + std::to_string(c.turns));
        CTransform transform;
        transform.RotateQuarterTurns(c.axis, c.turns);
        TPoint3D offset;
        GetBoxOffsetInFrame(transform, a, b, offset);
        EXPECT_TRUE(offset == c.expected) << offset.x << " " << offset.y << " " << offset.z;
    }
}
} // namespace
