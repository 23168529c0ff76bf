// Bringing member faces onto their anchor face: the turns and moves for faces on the same and
// on other axes, facing or pointing the same way, inside turned groups; members following their
// anchor when it moves or turns; the choice of the moving object with rebinding (assemblies,
// position locks, parametric owners); and the members that are left alone.
#include "model/tree/MateAlignment.h"

#include "tests/model/MateTestSupport.h"

#include "model/tree/CMateAnchor.h"
#include "model/tree/NodeTree.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{
using TEntry = TAxesOrientation::TEntry;

// Entry i names the local axis that feeds parent axis i, and its sign. With {1, 1} as the x entry,
// parent x is local y, so a normal along local -y ends up along parent -x.
TAxesOrientation Orientation(TEntry x, TEntry y, TEntry z)
{
    TAxesOrientation orientation;
    orientation.entry[0] = x;
    orientation.entry[1] = y;
    orientation.entry[2] = z;
    return orientation;
}

// Text for failure messages: the translation, then an {axis, sign} pair for each orientation
// entry. std::to_string prints six decimals, so two placements that differ by less than that can
// look the same here.
std::string Describe(const CTransform& placement)
{
    const TPoint3D& t = placement.GetTranslation();
    std::string text =
        "(" + std::to_string(t.x) + ", " + std::to_string(t.y) + ", " + std::to_string(t.z) + ")";
    for (const TEntry& entry : placement.GetOrientation().entry)
        text += " {" + std::to_string(entry.axis) + ", " + std::to_string(entry.sign) + "}";
    return text;
}

/// The member's face faces the anchor's in its plane.
void ExpectFacing(const CMateObj& anchor, const CMateObj& member)
{
    TMateFace anchorFace;
    anchor.GetFacePlane(anchorFace, false);
    TMateFace face;
    member.GetFacePlane(face, false);
    EXPECT_EQ(face.axis, anchorFace.axis);
    // The axis is equal and the sign opposite, so the two normals point at each other. Only the
    // plane is compared: the faces may lie side by side in it without overlapping.
    EXPECT_EQ(face.sign, -anchorFace.sign);
    EXPECT_NEAR(face.coordinate, anchorFace.coordinate, 1e-12);
}

/// The node's origin in the frame of its root.
TPoint3D OriginInRoot(const CNodeObj* node)
{
    CTransform toRoot;
    // EXPECT is used because ASSERT macros return without a value and so cannot stand in a
    // function that returns one.
    EXPECT_TRUE(GetRelativeTransform(toRoot, node, node->GetRoot()));
    return toRoot.GetTranslation();
}

/// A model root whose groups are not closed assemblies unless a test makes them so, with the
/// active document around it.
class MateAlignmentTest : public testing::Test
{
protected:
    MateAlignmentTest()
    {
        m_root->SetFlags(NODE_DROP_INSIDE);
        m_document->m_pModelRoot = m_root.Get();
    }

    // Optional so that a test can destroy the document halfway through, while the nodes and mates
    // built with it stay alive.
    std::optional<CMateTestDocument> m_document{std::in_place};
    ObjRefHolder<CGroupObj> m_root{MakeNode<CGroupObj>("Root")};
};

// Each case adds a new member box beside one fixed anchor and compares the full placement with
// numbers worked out by hand, then checks the faces against each other.
TEST_F(MateAlignmentTest, MemberFacesComeOntoTheAnchorFace)
{
    // Anchor: the +x face of a unit box at the origin, so the member faces must point to -x
    // and lie at x = 1.
    const TAxesOrientation identity;
    // Parent x is minus local x, so a member normal along +x is turned to -x while y stays as it
    // is.
    const TAxesOrientation halfTurnAboutY = Orientation({0, -1}, {1, 1}, {2, -1});
    const TAxesOrientation quarterTurnAboutZ = Orientation({1, 1}, {0, -1}, {2, 1});
    // Parent x is minus local y: a +y normal ends at -x. The quarter turn alone would leave it at
    // +x, pointing the same way as the anchor's.
    const TAxesOrientation quarterAndHalfTurn = Orientation({1, -1}, {0, -1}, {2, -1});
    const TAxesOrientation quarterTurnAboutY = Orientation({2, -1}, {1, 1}, {0, 1});
    const struct
    {
        const char* what;
        TPoint3D start;
        // Axis, side and coordinate give the member's face in its own frame: 0, 1, 2.0 is the +x
        // face of a box 2 long.
        int axis;
        int side;
        double coordinate;
        // The expected placement after the call. For a +x face at 2.0 the half turn takes the face
        // to -2, so the translation along x must be 3 to bring it to 1.
        TPoint3D translation;
        TAxesOrientation orientation;
    } cases[] = {
        {"facing, in the plane: stays", {1, 0, 0}, 0, -1, 0.0, {1, 0, 0}, identity},
        {"facing, apart: moves along x only", {4, 2, 3}, 0, -1, 0.0, {1, 2, 3}, identity},
        {"same way: half turn about y, then moves",
         {5, 0, 0},
         0,
         1,
         2.0,
         {3, 0, 0},
         halfTurnAboutY},
        {"same way, already in the plane after the turn",
         {3, 0, 0},
         0,
         1,
         2.0,
         {3, 0, 0},
         halfTurnAboutY},
        {"y face: quarter turn about z", {5, 0, 0}, 1, -1, 0.0, {1, 0, 0}, quarterTurnAboutZ},
        {"y face, same way after the quarter turn: also a half turn",
         {5, 0, 0},
         1,
         1,
         1.0,
         {2, 0, 0},
         quarterAndHalfTurn},
        {"z face: quarter turn about y", {5, 0, 0}, 2, 1, 1.0, {2, 0, 0}, quarterTurnAboutY},
    };
    CTestBoxNode* anchorNode = AddBox(m_root.Get(), "A", {1, 1, 1});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CTestBoxNode* memberNode = AddBox(m_root.Get(), "B", {2, 1, 1}, c.start);
        const ObjRefHolder<CMateAnchor> anchor(MakeMate<CMateAnchor>(anchorNode, 0, 1, 1.0));
        CMateObj* member = MakeMate(memberNode, c.axis, c.side, c.coordinate);
        anchor->AddMate(member);

        ApplyMateAnchor(anchor.Get(), false);
        const CTransform expected(c.translation, c.orientation);
        EXPECT_TRUE(memberNode->GetTransform() == expected) << Describe(memberNode->GetTransform());
        ExpectFacing(*anchor, *member);
        // The anchor is the fixed side of the pair; its own placement must still be the identity.
        EXPECT_TRUE(anchorNode->GetTransform() == CTransform());
        // The member leaves the tree so that the next case starts with the anchor alone. The
        // pointer is not used after this.
        m_root->RemoveChild(memberNode);
    }
}

// Runs all 36 pairs of an anchor face and a member face. The groups are turned about different
// axes, so a transform applied in the wrong frame or order would show in the root frame.
TEST_F(MateAlignmentTest, FacesInTurnedGroups)
{
    // The anchor and the members sit in groups that are turned and moved; each member turns
    // about its own origin and moves along the anchor's normal only.
    auto* anchorGroup = MakeNode<CGroupObj>("GA", {2, -1, 0.5});
    anchorGroup->SetFlags(NODE_DROP_INSIDE);
    anchorGroup->GetTransform().RotateQuarterTurns(2, 1);
    m_root->AddChild(anchorGroup);
    CTestBoxNode* anchorNode = AddBox(anchorGroup, "A", {1, 2, 3}, {0.5, 0, 0});
    anchorNode->GetTransform().RotateQuarterTurns(0, 3);

    auto* memberGroup = MakeNode<CGroupObj>("GB", {7, 3, -2});
    memberGroup->SetFlags(NODE_DROP_INSIDE);
    memberGroup->GetTransform().RotateQuarterTurns(1, 1);
    m_root->AddChild(memberGroup);

    for (int anchorAxis = 0; anchorAxis < 3; ++anchorAxis)
    {
        for (const int anchorSide : {-1, 1})
        {
            // The coordinates 0.5, 1.5 and 2.5 differ by axis, so a plane taken from the wrong
            // axis would not match.
            const ObjRefHolder<CMateAnchor> anchor(
                MakeMate<CMateAnchor>(anchorNode, anchorAxis, anchorSide, 0.5 + anchorAxis));
            for (int axis = 0; axis < 3; ++axis)
            {
                for (const int side : {-1, 1})
                {
                    SCOPED_TRACE(testing::Message() << "anchor " << anchorAxis << "/" << anchorSide
                                                    << ", member " << axis << "/" << side);
                    // A new member is made for every pair, because the call changes its placement
                    // and each pair has to start from the same one.
                    CTestBoxNode* memberNode = AddBox(memberGroup, "B", {1, 1, 1}, {1.25, -0.5, 2});
                    memberNode->GetTransform().RotateQuarterTurns(2, 3);
                    // The member has a holder of its own, so its life does not hang on the anchor,
                    // which lets go of it at the end of the pass.
                    const ObjRefHolder<CMateObj> member(
                        MakeMate(memberNode, axis, side, side > 0 ? 1.0 : 0.0));
                    anchor->AddMate(member.Get());
                    // A turn about the member's own origin leaves this point where it is, so any
                    // change in it comes from the move alone.
                    const TPoint3D before = OriginInRoot(memberNode);

                    ApplyMateAnchor(anchor.Get(), false);
                    ExpectFacing(*anchor, *member);
                    TMateFace anchorFace;
                    anchor->GetFacePlane(anchorFace, false);
                    const TPoint3D after = OriginInRoot(memberNode);
                    for (int i = 0; i < 3; ++i)
                    {
                        // Along the other two root axes the origin must stay put. Along the normal
                        // it may change, and ExpectFacing has checked that direction already.
                        if (i != anchorFace.axis)
                        {
                            EXPECT_NEAR(after[i], before[i], 1e-12) << "root axis " << i;
                        }
                    }
                    // The same anchor serves the next member face, so its list has to be empty
                    // again.
                    anchor->RemoveMate(0);
                    memberGroup->RemoveChild(memberNode);
                }
            }
        }
    }
}

TEST_F(MateAlignmentTest, MembersFollowTheirAnchor)
{
    CTestBoxNode* anchorNode = AddBox(m_root.Get(), "A", {1, 1, 1});
    CTestBoxNode* left = AddBox(m_root.Get(), "L", {1, 1, 1}, {0, 5, 0});
    CTestBoxNode* right = AddBox(m_root.Get(), "R", {1, 1, 1}, {0, -5, 0});
    const ObjRefHolder<CMateAnchor> anchor(MakeMate<CMateAnchor>(anchorNode, 0, 1, 1.0));
    CMateObj* leftMate = MakeMate(left, 0, -1, 0.0);
    // This member uses its +y face, so it has to turn as well as move, while the left one only
    // moves.
    CMateObj* rightMate = MakeMate(right, 1, 1, 1.0);
    anchor->AddMate(leftMate);
    anchor->AddMate(rightMate);
    ApplyMateAnchor(anchor.Get(), false);
    ExpectFacing(*anchor, *leftMate);
    ExpectFacing(*anchor, *rightMate);

    // The anchor moves: the members follow along its normal.
    anchorNode->GetTransform().Translate({2.5, 1, 0});
    ApplyMateAnchor(anchor.Get(), false);
    ExpectFacing(*anchor, *leftMate);
    ExpectFacing(*anchor, *rightMate);
    // The anchor face went from x = 1 to 1 + 2.5 = 3.5 and the member went with it. The anchor's
    // step of 1 along y is not followed: y is still 5.
    EXPECT_EQ(OriginInRoot(left), (TPoint3D{3.5, 5, 0}));

    // The anchor turns so that its face points along -y: the members turn to face it.
    anchorNode->GetTransform().RotateQuarterTurns(2, 3);
    ApplyMateAnchor(anchor.Get(), false);
    TMateFace anchorFace;
    anchor->GetFacePlane(anchorFace, false);
    EXPECT_EQ(anchorFace.axis, 1);
    EXPECT_EQ(anchorFace.sign, -1);
    ExpectFacing(*anchor, *leftMate);
    ExpectFacing(*anchor, *rightMate);

    // Applying again changes nothing.
    const CTransform leftPlacement = left->GetTransform();
    // Both placements are taken when the members already face the anchor. A call that turned or
    // moved them relative to their current state would change them again.
    const CTransform rightPlacement = right->GetTransform();
    ApplyMateAnchor(anchor.Get(), false);
    EXPECT_TRUE(left->GetTransform() == leftPlacement);
    EXPECT_TRUE(right->GetTransform() == rightPlacement);
}

// With rebinding on, the object to move is chosen anew for each member, and the three members
// cover three outcomes: an enclosing assembly, the node itself, and the parametric owner of a
// locked assembly.
TEST_F(MateAlignmentTest, RebindingMovesWhatAClickSelects)
{
    // Root > A (anchor), Assembly (closed) > Part, Free, and Generated (a parametric object,
    // open) > Locked (a closed, position-locked assembly) > Inner.
    CTestBoxNode* anchorNode = AddBox(m_root.Get(), "A", {1, 1, 1});
    auto* assembly = MakeNode<CGroupObj>("Assembly", {4, 0, 0});
    m_root->AddChild(assembly);
    CTestBoxNode* part = AddBox(assembly, "Part", {1, 1, 1}, {0, 1, 0});
    CTestBoxNode* free = AddBox(m_root.Get(), "Free", {1, 1, 1}, {6, 0, 0});
    auto* generated = MakeNode<CTestParametricGroup>("Generated", {8, 0, 0});
    // This flag makes the group open, as it does for the root. The assembly above does not get it
    // and so stays closed.
    generated->SetFlags(NODE_DROP_INSIDE);
    m_root->AddChild(generated);
    auto* locked = MakeNode<CGroupObj>("Locked", {0, 0, 1});
    locked->ModifyFlags(NODE_POS_LOCKED, 0);
    generated->AddChild(locked);
    CTestBoxNode* inner = AddBox(locked, "Inner", {1, 1, 1});

    const ObjRefHolder<CMateAnchor> anchor(MakeMate<CMateAnchor>(anchorNode, 0, 1, 1.0));
    CMateObj* onPart = MakeMate(part, 0, -1, 0.0);
    CMateObj* onFree = MakeMate(free, 0, -1, 0.0);
    onFree->SetMoved(assembly); // a stale choice, cleared by rebinding
    CMateObj* onInner = MakeMate(inner, 0, -1, 0.0);
    anchor->AddMate(onPart);
    anchor->AddMate(onFree);
    anchor->AddMate(onInner);

    ApplyMateAnchor(anchor.Get(), true);
    EXPECT_EQ(onPart->GetMoved(), assembly);
    // The part's face lies at x = 0 in the assembly, so the assembly itself goes from 4 to 1, and
    // the part keeps its place inside it.
    EXPECT_EQ(assembly->GetTransform().GetTranslation(), (TPoint3D{1, 0, 0}));
    EXPECT_EQ(part->GetTransform().GetTranslation(), (TPoint3D{0, 1, 0}));
    // Null means that no other object stands in for the node: Free moves itself, from 6 to 1.
    EXPECT_EQ(onFree->GetMoved(), nullptr);
    EXPECT_EQ(free->GetTransform().GetTranslation(), (TPoint3D{1, 0, 0}));
    // Locked may not move, so the choice passes to the parametric object around it. That one goes
    // from 8 to 1, and Locked keeps its offset inside.
    EXPECT_EQ(onInner->GetMoved(), generated);
    EXPECT_EQ(generated->GetTransform().GetTranslation(), (TPoint3D{1, 0, 0}));
    EXPECT_EQ(locked->GetTransform().GetTranslation(), (TPoint3D{0, 0, 1}));
    for (const CMateObj* member : {onPart, onFree, onInner})
        ExpectFacing(*anchor, *member);
}

TEST_F(MateAlignmentTest, MembersThatCannotMoveAreSkipped)
{
    CTestBoxNode* anchorNode = AddBox(m_root.Get(), "A", {1, 1, 1});
    // A locked assembly without a parametric owner, and one whose owner is locked too.
    auto* lockedAssembly = MakeNode<CGroupObj>("Locked", {4, 0, 0});
    lockedAssembly->ModifyFlags(NODE_POS_LOCKED, 0);
    m_root->AddChild(lockedAssembly);
    CTestBoxNode* stuck = AddBox(lockedAssembly, "Stuck", {1, 1, 1});
    auto* lockedOwner = MakeNode<CTestParametricGroup>("Owner", {6, 0, 0});
    // The owner is open like Generated in the test above, but it is locked too, so there is
    // nothing further out that could move instead.
    lockedOwner->SetFlags(NODE_DROP_INSIDE | NODE_POS_LOCKED);
    m_root->AddChild(lockedOwner);
    CTestBoxNode* generatedPart = AddBox(lockedOwner, "Part", {1, 1, 1});
    generatedPart->ModifyFlags(NODE_POS_LOCKED, 0);
    CTestBoxNode* free = AddBox(m_root.Get(), "Free", {1, 1, 1}, {8, 0, 0});

    const ObjRefHolder<CMateAnchor> anchor(MakeMate<CMateAnchor>(anchorNode, 0, 1, 1.0));
    anchor->AddMate(MakeMate(stuck, 0, -1, 0.0));
    anchor->AddMate(MakeMate(generatedPart, 0, -1, 0.0));
    CMateObj* onFree = MakeMate(free, 0, -1, 0.0);
    // Free comes last in the list, so it is reached only if the two members before it are skipped
    // without ending the pass.
    anchor->AddMate(onFree);

    ApplyMateAnchor(anchor.Get(), true);
    EXPECT_EQ(lockedAssembly->GetTransform().GetTranslation(), (TPoint3D{4, 0, 0}));
    EXPECT_EQ(lockedOwner->GetTransform().GetTranslation(), (TPoint3D{6, 0, 0}));
    EXPECT_EQ(generatedPart->GetTransform().GetTranslation(), (TPoint3D{0, 0, 0}));
    // Mate 0 is the one on Stuck. Rebinding found nothing that may move, so no choice is recorded.
    EXPECT_EQ(anchor->GetMate(0)->GetMoved(), nullptr);
    // The others are still applied.
    EXPECT_EQ(free->GetTransform().GetTranslation(), (TPoint3D{1, 0, 0}));
}

TEST_F(MateAlignmentTest, WithoutRebindingTheStoredChoiceMoves)
{
    CTestBoxNode* anchorNode = AddBox(m_root.Get(), "A", {1, 1, 1});
    auto* assembly = MakeNode<CGroupObj>("Assembly", {4, 0, 0});
    m_root->AddChild(assembly);
    CTestBoxNode* part = AddBox(assembly, "Part", {1, 1, 1}, {0.5, 0, 0});
    const ObjRefHolder<CMateAnchor> anchor(MakeMate<CMateAnchor>(anchorNode, 0, 1, 1.0));
    CMateObj* member = MakeMate(part, 0, -1, 0.0);
    // The choice is set by hand, since the call below passes false and must use it as it stands.
    member->SetMoved(assembly);
    anchor->AddMate(member);

    ApplyMateAnchor(anchor.Get(), false);
    // The part's face is at 0.5 inside the assembly, so the assembly has to stand at 1 - 0.5 = 0.5
    // for the face to reach x = 1.
    EXPECT_EQ(assembly->GetTransform().GetTranslation(), (TPoint3D{0.5, 0, 0}));
    EXPECT_EQ(part->GetTransform().GetTranslation(), (TPoint3D{0.5, 0, 0}));
    EXPECT_EQ(member->GetMoved(), assembly);
}

TEST_F(MateAlignmentTest, MembersThatCouldNeverComeToRestAreLeftAlone)
{
    // Root > Pair (a closed assembly) > A (anchor), Partner; Root > Other; and a tree of its
    // own, Elsewhere > Far.
    auto* pair = MakeNode<CGroupObj>("Pair", {0, 3, 0});
    m_root->AddChild(pair);
    CTestBoxNode* anchorNode = AddBox(pair, "A", {1, 1, 1});
    CTestBoxNode* partner = AddBox(pair, "Partner", {1, 1, 1}, {3, 0, 0});
    CTestBoxNode* other = AddBox(m_root.Get(), "Other", {1, 1, 1}, {5, 0, 0});
    const ObjRefHolder<CGroupObj> elsewhere(MakeNode<CGroupObj>("Elsewhere"));
    CTestBoxNode* far = AddBox(elsewhere.Get(), "Far", {1, 1, 1}, {9, 0, 0});

    const struct
    {
        const char* what;
        CNodeObj* node;
        // The stored choice, or null for none. Moving Pair for Partner could not work: the face is
        // at 3 and the anchor's at 1, and a shift of -2 takes both along, so the gap of 2 would
        // remain after every call.
        CNodeObj* moved;
        bool rebind;
    } cases[] = {
        // Moving the assembly would carry the anchor face away each time.
        {"rebinding picks the anchor's assembly", partner, nullptr, true},
        {"the stored choice holds the anchor", partner, pair, false},
        {"the anchor's own node", anchorNode, nullptr, false},
        {"the stored choice is not around the node", other, partner, false},
        {"a node of another tree", far, nullptr, false},
        {"the model root", m_root.Get(), nullptr, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ObjRefHolder<CMateAnchor> anchor(MakeMate<CMateAnchor>(anchorNode, 0, 1, 1.0));
        CMateObj* member = MakeMate(c.node, 0, -1, 0.0);
        member->SetMoved(c.moved);
        anchor->AddMate(member);
        // All six nodes are recorded, not just the member's, so a move of the wrong object is
        // noticed too. Both arrays must list the nodes in the same order.
        const CTransform placements[] = {m_root->GetTransform(),     pair->GetTransform(),
                                         anchorNode->GetTransform(), partner->GetTransform(),
                                         other->GetTransform(),      far->GetTransform()};

        ApplyMateAnchor(anchor.Get(), c.rebind);
        const CTransform after[] = {m_root->GetTransform(),     pair->GetTransform(),
                                    anchorNode->GetTransform(), partner->GetTransform(),
                                    other->GetTransform(),      far->GetTransform()};
        // The index in the message tells which node moved: 0 root, 1 Pair, 2 A, 3 Partner, 4
        // Other, 5 Far. The bound must match the length of the two arrays.
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(after[i] == placements[i]) << i;
    }
}

TEST_F(MateAlignmentTest, NothingWithoutADocumentOrAnAnchorFace)
{
    CTestBoxNode* anchorNode = AddBox(m_root.Get(), "A", {1, 1, 1});
    CTestBoxNode* memberNode = AddBox(m_root.Get(), "B", {1, 1, 1}, {4, 0, 0});
    // Axis -1 with side 0 describes no face. The member is valid and the call asks for rebinding,
    // so only the anchor can be the reason that nothing moves.
    const ObjRefHolder<CMateAnchor> noFace(MakeMate<CMateAnchor>(anchorNode, -1, 0, 0.0));
    noFace->AddMate(MakeMate(memberNode, 0, -1, 0.0));
    ApplyMateAnchor(noFace.Get(), true);
    ApplyMateAnchor(nullptr, true);
    EXPECT_EQ(memberNode->GetTransform().GetTranslation(), (TPoint3D{4, 0, 0}));

    // A member without a face is skipped too.
    const ObjRefHolder<CMateAnchor> anchor(MakeMate<CMateAnchor>(anchorNode, 0, 1, 1.0));
    // The axis is valid here but side 0 gives no direction, so this does not count as a face
    // either.
    anchor->AddMate(MakeMate(memberNode, 1, 0, 0.0));
    // A new mate that was never given a node; the pass has to get over it without using one.
    anchor->AddMate(new CMateObj);
    ApplyMateAnchor(anchor.Get(), false);
    EXPECT_EQ(memberNode->GetTransform().GetTranslation(), (TPoint3D{4, 0, 0}));
}

TEST_F(MateAlignmentTest, NothingHappensWithoutAnActiveDocument)
{
    CTestBoxNode* anchorNode = AddBox(m_root.Get(), "A", {1, 1, 1});
    CTestBoxNode* memberNode = AddBox(m_root.Get(), "B", {1, 1, 1}, {4, 0, 0});
    const ObjRefHolder<CMateAnchor> anchor(MakeMate<CMateAnchor>(anchorNode, 0, 1, 1.0));
    anchor->AddMate(MakeMate(memberNode, 0, -1, 0.0));
    // The document goes only after the nodes and mates are complete. With it in place the same
    // setup would bring B from x = 4 to x = 1, so the missing document is the only reason to stay.
    m_document.reset();
    ApplyMateAnchor(anchor.Get(), false);
    EXPECT_EQ(memberNode->GetTransform().GetTranslation(), (TPoint3D{4, 0, 0}));
}
} // namespace
