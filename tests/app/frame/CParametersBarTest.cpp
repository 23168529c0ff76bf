// The parameters bar and its mode bars on the headless host, over the application's own
// document: the package mode bar shows and edits the current object in the user's length unit
// as one undoable edit, refusals show their messages, the size page follows the shape, the
// locks and the enclosure wall decide what may be edited, and the bar shown follows the
// document's mode. The grid mode bar works through a fake grid-editing target.
#include "app/frame/CParametersBar.h"

#include "tests/app/THeadlessAppTest.h"

#include "document/CSorvikDoc.h"
#include "document/IGridEditing.h"
#include "document/IGridModeSettings.h"

#include "objects/parametric/CHeatSinkPinsObj.h"
#include "objects/parametric/CHollowBoxObj.h"

#include "model/IEnclosureDialogs.h"
#include "model/IPropsDialogs.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"

#include "ui/NumericExchange.h"

#include "foundation/CUnitsTable.h"
#include "foundation/CommandIds.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using Bar = CPckgModeBar;
using Page = CSizePageBase;

// Must equal the "id" in the template text that SetUp registers, because m_hostDlg is created by
// this number and finds its layout only through that registration.
constexpr UINT kHostTemplate = 64611;

// Fixture for the package bar: a 1 m enclosure holding one block, with millimetres as the user's
// unit. Tests type into controls, press Apply, then compare the model in metres and the message
// boxes caught by the host, so 250 typed is expected as 0.25 stored.
class CParametersBarTest : public THeadlessAppTest<>
{
protected:
    CParametersBarTest() : THeadlessAppTest("parameters-bar") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(THeadlessAppTest::SetUp());
        // Registered before m_hostDlg.Create below, which looks the template up by its id. The
        // host has no controls of its own and only serves as the pane's parent window.
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": 64611, "caption": "Host", "size": [120, 500], "controls": []})", "host"));
        m_doc = m_app->GetCurrentDocument();
        ASSERT_NE(m_doc, nullptr);
        m_doc->GetPackageRoot()->SetSize(TPoint3D(1.0, 1.0, 1.0));
        // The three origin coordinates differ, so a field bound to the wrong axis shows a wrong
        // number: 100, 200 and 300 mm for x, y and z.
        m_block = Add(CreateComponent(PROPS_SBL, GEOM_BOX), "Block", TPoint3D(0.1, 0.2, 0.3),
                      TPoint3D(0.2, 0.2, 0.2));
        ASSERT_TRUE(m_hostDlg.Create(kHostTemplate));
        m_bar = std::make_unique<CParametersBar>(*m_app);
        ASSERT_TRUE(m_bar->CreateBar(&m_hostDlg));
        // Registered only once the bar's window exists, and before the two broadcasts that follow:
        // the unit change and the 0x40 hint that makes the bar choose its mode bar.
        ASSERT_TRUE(m_app->AddUpdateListener(m_bar.get()));
        SelectLengthUnit("mm");
        m_app->BroadcastUpdate(nullptr, 0x40, nullptr);
    }
    void TearDown() override
    {
        // Changing the unit broadcasts an update, so it is done while the bar is still a live
        // listener.
        SelectLengthUnit("m");
        // The application was given a plain pointer to the bar, so it has to let go of it before
        // the reset destroys the bar. The host window goes after the bar that was created inside
        // it.
        m_app->RemoveUpdateListener(m_bar.get());
        m_bar.reset();
        m_hostDlg.DestroyWindow();
        THeadlessAppTest::TearDown();
    }

    // Places an object under the given parent, or in the package's interior when none is given.
    // The result is a plain pointer: the local holder is gone on return, so the object lives on
    // through the tree.
    CCompObj* Add(ObjRefHolder<CCompObj> made, const char* name, const TPoint3D& origin,
                  const TPoint3D& size, CGroupObj* parent = nullptr)
    {
        // A fatal ASSERT cannot be used here, since those return without a value and this helper
        // returns a pointer.
        EXPECT_TRUE(made);
        made->SetName(name);
        made->SetSize(size);
        made->GetTransform().SetTranslation(origin);
        (parent ? parent : m_doc->GetPackageRoot()->GetInterior())->AddChild(made.Get());
        return made.Get();
    }
    // Finds an object by its present name. Tests use it after an undo, instead of relying on a
    // pointer taken before the edit.
    CNodeObj* Interior(const char* name) const
    {
        return m_doc->GetPackageRoot()->GetInterior()->FindChildByName(name);
    }
    // Selects the unit by its table name and broadcasts hint 0x2 so that the bar shows its numbers
    // in the new unit. An unknown name fails the test rather than leaving the old unit in force.
    void SelectLengthUnit(const char* name)
    {
        TQuantityDef* lengths = m_app->GetUnitsTable()->GetQuantity(9);
        ASSERT_NE(lengths, nullptr);
        for (int i = 0; i < lengths->GetUnitCount(); ++i)
        {
            if (lengths->GetUnit(i)->GetName() == name)
            {
                ASSERT_TRUE(lengths->SetSelectedIndex(i));
                m_app->BroadcastUpdate(nullptr, 0x2, nullptr);
                return;
            }
        }
        FAIL() << "no length unit " << name;
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the later checks of
    // that test still run.
    void MakeCurrent(CNodeObj* node)
    {
        ASSERT_EQ(m_doc->SetCurrentObject(node, true, true, true), 1);
    }

    Bar& Package() { return m_bar->GetPackageModeBar(); }
    // Looked up on each call because the shown page changes with the current object; a reference
    // kept across MakeCurrent may belong to a page that is no longer shown.
    Page& ShownPage()
    {
        Page* page = Package().GetPage(Package().GetCurrentPage());
        EXPECT_NE(page, nullptr);
        return *page;
    }
    CString Text(int id) { return Package().GetDlgItemText(id); }
    // A control that does not exist is reported as a failure and also counts as disabled, so a
    // mistyped id cannot slip through an EXPECT_FALSE.
    bool Enabled(CWnd& wnd, int id)
    {
        CWnd* item = wnd.GetDlgItem(id);
        EXPECT_NE(item, nullptr) << id;
        return item && item->IsWindowEnabled();
    }
    void Type(CWnd& wnd, int id, const char* text)
    {
        ASSERT_TRUE(CHeadlessHost::Type(wnd, id, text)) << id;
    }
    // Reads the window's own style bit. IsWindowVisible would also depend on the parents being
    // visible, which is not what these tests ask.
    static bool Shown(const CWnd& wnd) { return (wnd.GetStyle() & WS_VISIBLE) != 0; }
    void Apply() { ASSERT_TRUE(CHeadlessHost::Click(Package(), IDOK)); }
    // Returns the boxes shown since the previous call and forgets them, so each Apply can be
    // checked alone. Store the result when more than one check needs it.
    std::vector<CString> Messages()
    {
        std::vector<CString> texts;
        for (const auto& box : m_host.GetMessageBoxes())
            texts.push_back(box.text);
        m_host.ClearMessageBoxes();
        return texts;
    }

    CSorvikDoc* m_doc = nullptr;
    // Declared before m_bar so that, members being destroyed in reverse order, the host dialog
    // outlives the bar placed in it.
    CDialog m_hostDlg{kHostTemplate};
    std::unique_ptr<CParametersBar> m_bar;
    // Not owned: the document's tree holds the block.
    CCompObj* m_block = nullptr;
};

/// A parametric kind whose layout rules the size axes whatever the size lock says (as the room
/// models do): only y may be sized.
class CYOnlyLayout : public CObjLayout
{
public:
    // The layout has no state of its own, so a fresh instance is a full copy.
    CObjLayout* Clone() const override { return new CYOnlyLayout; }
    // Axes count from 0, so 1 is y.
    bool IsSizeAxisEditable(int axis) const override { return axis == 1; }
};

// Object for the case where the size lock and the layout disagree. Answering true to
// HasAxisSizeRule is what puts the layout's answer for each axis ahead of the lock.
class CYOnlyKindObj : public CParametricObj
{
public:
    CYOnlyKindObj() : CParametricObj(new CYOnlyLayout) {}
    bool HasAxisSizeRule() const override { return true; }
};

// Compares axis by axis with a tolerance of 1e-9 m, since values that went through millimetre text
// and back need not match bit for bit.
void ExpectPoint(const TPoint3D& actual, const TPoint3D& expected)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-9) << "axis " << k;
}

TEST_F(CParametersBarTest, TypedSizeAndPositionInTheUsersUnitAreOneUndoableEdit)
{
    MakeCurrent(m_block);
    ASSERT_EQ(m_bar->GetShownBar(), CParametersBar::kPackageBar);
    EXPECT_EQ(Text(Bar::kNameEdit), "Block");
    EXPECT_EQ(Text(Bar::kXEdit), "100");
    EXPECT_EQ(Text(Bar::kYEdit), "200");
    EXPECT_EQ(Text(Bar::kZEdit), "300");
    ASSERT_EQ(Package().GetCurrentPage(), Bar::kBoxPage);
    EXPECT_EQ(ShownPage().GetDlgItemText(Page::kDxEdit), "200");
    EXPECT_EQ(ShownPage().GetDlgItemText(Page::kDxLabel), "dx, +X =");
    EXPECT_TRUE(Enabled(Package(), IDOK));

    // Taken before anything is typed, so the later comparison would also catch a record made by
    // typing alone.
    const int records = m_doc->GetUndo().GetRecordCount();
    Type(ShownPage(), Page::kDxEdit, "250");
    // The field takes an expression: 100+20 is 120 mm and is stored as 0.12 m.
    Type(ShownPage(), Page::kDzEdit, "100+20");
    Type(Package(), Bar::kXEdit, "150");
    Type(Package(), Bar::kNameEdit, "Renamed");
    Apply();
    EXPECT_TRUE(Messages().empty());
    ExpectPoint(m_block->GetSize(), TPoint3D(0.25, 0.2, 0.12));
    ExpectPoint(m_block->GetTransform().GetTranslation(), TPoint3D(0.15, 0.2, 0.3));
    EXPECT_EQ(m_block->GetName(), "Renamed");
    EXPECT_EQ(m_doc->GetUndo().GetRecordCount(), records + 1) << "one record for the whole apply";
    EXPECT_EQ(Text(Bar::kXEdit), "150") << "the bar refills from the document";

    // A single undo has to bring back name, size and position together, so the object is looked up
    // under its old name.
    m_doc->GetUndo().OnEditUndo();
    CNodeObj* restored = Interior("Block");
    ASSERT_NE(restored, nullptr);
    ExpectPoint(restored->GetSize(), TPoint3D(0.2, 0.2, 0.2));
    ExpectPoint(restored->GetTransform().GetTranslation(), TPoint3D(0.1, 0.2, 0.3));
}

// Each round mixes one bad field with a valid x. A refused size or name is dropped with exactly
// one message, while the position still goes through.
TEST_F(CParametersBarTest, RefusedFieldsShowTheirMessagesAndTheRestIsApplied)
{
    MakeCurrent(m_block);
    struct TCase
    {
        const char* dx;
        const char* name;
        const char* message;
    };
    // "-5" reads as a number but is below the range, "2 m" fails as an expression because of the
    // unit in it, and the slash makes the name invalid. The two messages for dx thus tell range
    // from syntax.
    const TCase cases[] = {
        {"-5", "Block", "Please enter a number greater than or equal to 0."},
        {"2 m", "Block", "Please enter a valid expression"},
        {"200", "bad/name", "Invalid name format"},
    };
    // x grows by 10 mm a round, giving 110, 120 and 130, so a position left over from the round
    // before cannot pass for a newly applied one.
    double x = 100.0;
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.dx);
        x += 10.0;
        // Both fields are typed in every round, so the text refused in the previous round does not
        // spoil this one.
        Type(ShownPage(), Page::kDxEdit, c.dx);
        Type(Package(), Bar::kNameEdit, c.name);
        // The cast to int gives the text "110" instead of the "110.000000" that to_string makes of
        // a double.
        Type(Package(), Bar::kXEdit, std::to_string(static_cast<int>(x)).c_str());
        Apply();
        EXPECT_EQ(Messages(), std::vector<CString>{c.message});
        EXPECT_NEAR(m_block->GetSize()[0], 0.2, 1e-12) << "the size stays";
        EXPECT_EQ(m_block->GetName(), "Block");
        EXPECT_NEAR(m_block->GetTransform().GetTranslation()[0], x / 1000.0, 1e-12)
            << "the position is applied in the same edit";
    }

    // A position that does not read is left out, silently.
    Type(ShownPage(), Page::kDxEdit, "300");
    // Unlike a bad size or name, this gives no message. The dx of 300 typed with it is still
    // stored as 0.3, and y stays at 0.2.
    Type(Package(), Bar::kYEdit, "abc");
    Apply();
    EXPECT_TRUE(Messages().empty());
    EXPECT_NEAR(m_block->GetSize()[0], 0.3, 1e-12);
    EXPECT_NEAR(m_block->GetTransform().GetTranslation()[1], 0.2, 1e-12);
}

TEST_F(CParametersBarTest, TheSizePageFollowsTheShape)
{
    // A point has neither extent nor direction, so it gets no size page and all nine turn buttons
    // are off.
    CCompObj* point =
        Add(CreateComponent(PROPS_MPO, GEOM_POINT), "Probe", TPoint3D(0.5, 0.5, 0.5), TPoint3D());
    MakeCurrent(point);
    EXPECT_EQ(Package().GetCurrentPage(), Bar::kNoPage);
    for (const int id : {10298, 10296, 10297, 10301, 10299, 10300, 10304, 10302, 10303})
        EXPECT_FALSE(Enabled(Package(), id)) << id;

    CCompObj* plate = Add(CreateComponent(PROPS_PLT, GEOM_RECT), "Plate", TPoint3D(0.1, 0.1, 0.1),
                          TPoint3D(0.3, 0.2, 0.0));
    MakeCurrent(plate);
    // Whether a plate has a thickness depends on its property set, so the test asks the set and
    // expects the page that matches the answer.
    const bool thick = HasThicknessProp(*plate->GetProps());
    EXPECT_EQ(Package().GetCurrentPage(), thick ? Bar::kRectThickPage : Bar::kRectPage);
    EXPECT_TRUE(Enabled(Package(), 10298)) << "a free object turns about every axis";

    CCompObj* block = Add(CreateComponent(PROPS_SBL, GEOM_IBLOCK), "Ramp", TPoint3D(0.1, 0.1, 0.1),
                          TPoint3D(0.2, 0.3, 0.4));
    MakeCurrent(block);
    EXPECT_EQ(Package().GetCurrentPage(), Bar::kIBlockPage);

    // A locked parametric object whose layout rules its axes keeps the box page, with only the
    // edits of the axes the layout lets the user size.
    ObjRefHolder<CYOnlyKindObj> ruled(new CYOnlyKindObj);
    ruled->SetName("Ruled");
    // The lock is set so that an enabled dy edit can only come from the layout's rule and not from
    // an unlocked size.
    ruled->ModifyFlags(NODE_SIZE_LOCKED, 0);
    m_doc->GetPackageRoot()->GetInterior()->AddChild(ruled.Get());
    MakeCurrent(ruled.Get());
    ASSERT_EQ(Package().GetCurrentPage(), Bar::kBoxPage);
    EXPECT_FALSE(Enabled(ShownPage(), Page::kDxEdit));
    EXPECT_TRUE(Enabled(ShownPage(), Page::kDyEdit));
    EXPECT_FALSE(Enabled(ShownPage(), Page::kDzEdit));
}

// Thickness and size on this page are taken together or not at all. The limit for thickness is
// strict: 0 is refused here, while the size message allows 0.
TEST_F(CParametersBarTest, AThicknessPageRefusesANonPositiveThicknessAndEnterOnItApplies)
{
    constexpr int kVentProps = 4;
    CCompObj* vent = Add(CreateComponent(kVentProps, GEOM_RECT), "Vent", TPoint3D(0.1, 0.1, 0.1),
                         TPoint3D(0.3, 0.2, 0.0));
    ASSERT_TRUE(HasThicknessProp(*vent->GetProps()));
    MakeCurrent(vent);
    ASSERT_EQ(Package().GetCurrentPage(), Bar::kRectThickPage);
    Page& page = ShownPage();
    double before = 0.0;
    ASSERT_TRUE(page.GetThickness(before));

    Type(page, Page::kThicknessEdit, "0");
    // A valid size typed next to the bad thickness: it must be dropped too, so the vent stays 0.3
    // m wide.
    Type(page, Page::kDxEdit, "400");
    Apply();
    EXPECT_EQ(Messages(), std::vector<CString>{"Please enter a number greater than 0."});
    EXPECT_NEAR(vent->GetSize()[0], 0.3, 1e-12) << "neither size nor thickness is applied";

    // Enter on the page goes to the bar as its Apply.
    Type(ShownPage(), Page::kThicknessEdit, "3");
    Type(ShownPage(), Page::kDxEdit, "400");
    // Enter in a dialog arrives as the IDOK command. It is sent to the page and not to the bar, so
    // the test passes only if the page hands it on.
    ShownPage().SendMessage(WM_COMMAND, IDOK);
    EXPECT_TRUE(Messages().empty());
    EXPECT_NEAR(vent->GetSize()[0], 0.4, 1e-12);
    double after = 0.0;
    ASSERT_TRUE(ShownPage().GetThickness(after));
    EXPECT_NEAR(after, 0.003, 1e-12) << "the page shows the applied thickness again";
}

// A baffle is a slanted rectangle, so its page has one length for the y and z extents together. A
// typed length scales both by the same factor, which keeps the slope.
TEST_F(CParametersBarTest, ABaffleShowsItsLengthAndKeepsItsAngle)
{
    CCompObj* baffle = Add(CreateComponent(PROPS_FAN, GEOM_BAFFLE), "Baffle",
                           TPoint3D(0.1, 0.1, 0.1), TPoint3D(0.2, 0.3, 0.4));
    MakeCurrent(baffle);
    ASSERT_FALSE(HasThicknessProp(*baffle->GetProps()));
    ASSERT_EQ(Package().GetCurrentPage(), Bar::kRectPage);
    EXPECT_EQ(ShownPage().GetDlgItemText(Page::kDyEdit), "500") << "sqrt(0.3² + 0.4²)";
    // The length goes from 500 to 1000, a factor of 2, so 0.3 and 0.4 become 0.6 and 0.8; x is not
    // touched.
    Type(ShownPage(), Page::kDyEdit, "1000");
    Apply();
    EXPECT_TRUE(Messages().empty());
    ExpectPoint(baffle->GetSize(), TPoint3D(0.2, 0.6, 0.8));
}

// Length, angle, dy and dz describe the same slope. Typing in one recalculates the others at once,
// before any Apply, and the checks up to Apply read only the page's own text.
TEST_F(CParametersBarTest, AnInclinedBlockKeepsLengthAngleAndSidesInStep)
{
    CCompObj* ramp = Add(CreateComponent(PROPS_SBL, GEOM_IBLOCK), "Ramp", TPoint3D(0.1, 0.1, 0.1),
                         TPoint3D(0.2, 0.3, 0.4));
    MakeCurrent(ramp);
    ASSERT_EQ(Package().GetCurrentPage(), Bar::kIBlockPage);
    Page& page = ShownPage();
    double t = 0.0;
    ASSERT_TRUE(page.GetThickness(t));
    // An angle of 0 and a length L give dy = L and dz = t.
    Type(page, Page::kAngleEdit, "0");
    Type(page, Page::kLengthEdit, "250");
    EXPECT_EQ(page.GetDlgItemText(Page::kDyEdit), "250");
    double dz = 0.0;
    // The text is parsed rather than compared, because the thickness need not be a round number of
    // millimetres. Dividing by 1000 brings it back to metres.
    ASSERT_TRUE(ParseDouble(page.GetDlgItemText(Page::kDzEdit), dz));
    EXPECT_NEAR(dz / 1000.0, t, 1e-9);
    // Typing the sides gives the slope back.
    Type(page, Page::kDyEdit, "300");
    EXPECT_EQ(page.GetDlgItemText(Page::kLengthEdit), "300");
    Apply();
    EXPECT_NEAR(ramp->GetSize()[1], 0.3, 1e-9);
}

// An object whose parent is an enclosure wall has lost one freedom: it can slide in the wall's
// plane but not leave it. The position edits, the turn buttons and the side list all follow from
// the wall's normal.
TEST_F(CParametersBarTest, AnObjectOnAWallMovesAlongItAndChangesSides)
{
    CEnclosureObj* enclosure = m_doc->GetPackageRoot()->GetEnclosure();
    ASSERT_NE(enclosure, nullptr);
    CESideObj* xMax = enclosure->GetAxisSide(0, 1);
    ASSERT_NE(xMax, nullptr);
    CCompObj* vent = Add(CreateComponent(PROPS_SBL, GEOM_BOX), "OnWall", TPoint3D(),
                         TPoint3D(0.1, 0.1, 0.1), xMax);
    MakeCurrent(vent);
    // The wall's local z axis is its normal. Taking it from the wall's placement in the shown root
    // tells which package axis that is, without the test assuming it.
    const int axis = [&]
    {
        CTransform placement;
        EXPECT_TRUE(m_doc->GetTransformInShownRoot(xMax, placement));
        return placement.GetLocalAxis(2);
    }();
    EXPECT_TRUE(Enabled(Package(), Bar::kSideList));
    EXPECT_EQ(Package().SendDlgItemMessage(Bar::kSideList, CB_GETCURSEL),
              enclosure->IndexOfBranch(xMax));
    const int positionEdits[3] = {Bar::kXEdit, Bar::kYEdit, Bar::kZEdit};
    // The coordinate along the normal is fixed by the wall, so only the other two can be typed.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Enabled(Package(), positionEdits[k]), k != axis) << k;
    // One entry for each of the x, y and z axes. A half turn about any axis leaves the object
    // parallel to its wall, but a quarter turn does so only about the normal; about another axis
    // it would tip the object out of the wall.
    const int halfTurns[3] = {10296, 10299, 10302};
    const int quarterTurns[3][2] = {{10298, 10297}, {10301, 10300}, {10304, 10303}};
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_TRUE(Enabled(Package(), halfTurns[k]));
        EXPECT_EQ(Enabled(Package(), quarterTurns[k][0]), k == axis) << k;
        EXPECT_EQ(Enabled(Package(), quarterTurns[k][1]), k == axis) << k;
    }

    // Choosing "Y min" moves the object to that wall.
    ASSERT_TRUE(CHeadlessHost::Select(Package(), Bar::kSideList, 2));
    // The choice takes effect without Apply. The parent is read from the document's current
    // object, which must still be the moved one.
    EXPECT_EQ(m_doc->GetCurrentObject()->GetParent(), enclosure->GetAxisSide(1, 0));
}

// Runs each edit on its own and expects it either to be applied or to be refused with the document
// untouched, the message shown and the focus put back in the field at fault.
TEST_F(CParametersBarTest, SizesAndPositionsOutsideTheEnclosureAreRefused)
{
    CESideObj* xMax = m_doc->GetPackageRoot()->GetEnclosure()->GetAxisSide(0, 1);
    ASSERT_NE(xMax, nullptr);
    CCompObj* fan = Add(CreateComponent(PROPS_EFN, GEOM_RECT), "Fan", TPoint3D(),
                        TPoint3D(0.1, 0.1, 0.0), xMax);
    // The block spans 0.1..0.3, 0.2..0.4, 0.3..0.5 of the 1 m enclosure; typed in mm.
    struct TCase
    {
        CCompObj* node;
        bool onPage;
        int field;
        const char* text;
        bool refused;
    };
    // For the block, dx 2000 ends at 0.1 + 2.0 = 2.1 m and x 900 at 0.9 + 0.2 = 1.1 m, both past
    // the 1 m wall. x 800 ends at exactly 1.0, as does dy 800 from y 0.2, so touching the wall is
    // allowed. Accepted cases change the object for the rows after them.
    const TCase cases[] = {
        {m_block, true, Page::kDxEdit, "2000", true}, {m_block, false, Bar::kXEdit, "900", true},
        {m_block, false, Bar::kZEdit, "-1", true},    {m_block, false, Bar::kXEdit, "800", false},
        {m_block, true, Page::kDyEdit, "800", false}, {fan, true, Page::kDxEdit, "300000", true},
        {fan, true, Page::kDyEdit, "300000", true},   {fan, true, Page::kDxEdit, "500", false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.node->GetName() << " " << c.field << " " << c.text);
        // Dropping the current object and selecting it again refills the fields, so text refused
        // in the previous case is not applied with this one.
        MakeCurrent(nullptr);
        MakeCurrent(c.node);
        CWnd& dialog = c.onPage ? static_cast<CWnd&>(ShownPage()) : Package();
        Type(dialog, c.field, c.text);
        // Read after typing and before Apply, so these are the values the document must still have
        // if the edit is refused.
        const TPoint3D size = c.node->GetSize();
        const TPoint3D origin = c.node->GetTransform().GetTranslation();
        Apply();
        if (c.refused)
        {
            EXPECT_EQ(Messages(),
                      std::vector<CString>{LoadResString(Bar::kOutsideEnclosureMessage)});
            ExpectPoint(c.node->GetSize(), size);
            ExpectPoint(c.node->GetTransform().GetTranslation(), origin);
            EXPECT_EQ(m_host.m_focus, dialog.GetDlgItem(c.field)->GetSafeHwnd())
                << "the field that pushed it out";
        }
        else
        {
            EXPECT_TRUE(Messages().empty());
            // An accepted edit must change something; which of the two changes depends on the
            // field the case types into.
            EXPECT_FALSE(c.node->GetSize() == size &&
                         c.node->GetTransform().GetTranslation() == origin);
        }
    }
}

// The enclosure check has to see the new size and the new origin at once. Checking either one
// against the old value of the other could refuse an edit whose final box fits.
TEST_F(CParametersBarTest, ASizeAndPositionTypedTogetherAreCheckedAsTheNewBox)
{
    // A box made larger than the 1 m enclosure (as a new heat sink or board may be in a
    // small one): the smaller size and a new place typed together bring it inside.
    ObjRefHolder<CHollowBoxObj> box(new CHollowBoxObj);
    box->SetDefaults(m_doc);
    box->SetName("Box");
    m_doc->GetPackageRoot()->GetInterior()->AddChild(box.Get());
    box->SetSize(TPoint3D(1.5, 0.2, 0.2));
    // Makes sure the starting box really is larger than the enclosure; if SetSize had limited it,
    // the rest of the test would prove nothing.
    ASSERT_NEAR(box->GetSize()[0], 1.5, 1e-9);
    MakeCurrent(box.Get());
    ASSERT_EQ(Package().GetCurrentPage(), Bar::kBoxPage);
    Type(ShownPage(), Page::kDxEdit, "500");
    // The new box runs from 0.4 to 0.4 + 0.5 = 0.9 m, which is inside.
    Type(Package(), Bar::kXEdit, "400");
    Apply();
    EXPECT_TRUE(Messages().empty());
    EXPECT_NEAR(box->GetSize()[0], 0.5, 1e-9);
    EXPECT_NEAR(box->GetTransform().GetTranslation()[0], 0.4, 1e-9);

    // Still refused when the new box leaves the enclosure.
    Type(ShownPage(), Page::kDxEdit, "700");
    // Now 0.4 + 0.7 = 1.1 m, past the wall, so the size stays at 0.5.
    Type(Package(), Bar::kXEdit, "400");
    Apply();
    EXPECT_EQ(Messages(), std::vector<CString>{LoadResString(Bar::kOutsideEnclosureMessage)});
    EXPECT_NEAR(box->GetSize()[0], 0.5, 1e-9);
}

TEST_F(CParametersBarTest, ASizeAHeatSinkCannotTakeIsSaid)
{
    // A plate-fin heat sink cannot be narrower than its fins side by side: the size typed is
    // not taken, and the bar says so instead of silently showing the old one again.
    ObjRefHolder<CHeatSinkPinsObj> sink(new CHeatSinkPinsObj);
    sink->SetDefaults(m_doc);
    sink->SetName("Sink");
    m_doc->GetPackageRoot()->GetInterior()->AddChild(sink.Get());
    const TPoint3D size = sink->GetSize();
    // The default width must be well above the 1 mm typed below, so that the edit really asks for
    // a narrower sink.
    ASSERT_GT(size[0], 0.002);
    MakeCurrent(sink.Get());
    Type(ShownPage(), Page::kDxEdit, "1");
    Apply();
    // Kept in a variable because Messages clears the list and three checks need the text.
    const std::vector<CString> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].Find("cannot take the size"), -1) << messages[0];
    EXPECT_NEAR(sink->GetSize()[0], size[0], 1e-12);

    // A size it can take is taken without a word.
    Type(ShownPage(), Page::kDxEdit, std::to_string(size[0] * 1000.0 + 10.0).c_str());
    Apply();
    EXPECT_TRUE(Messages().empty());
    EXPECT_NEAR(sink->GetSize()[0], size[0] + 0.01, 1e-6);
}

// Apply stays enabled while at least one of name, position and size can be edited. With all three
// locked it is off, and freeing the position alone brings it back.
TEST_F(CParametersBarTest, AFullyLockedObjectCannotBeApplied)
{
    m_block->SetFlags(NODE_POS_LOCKED | NODE_SIZE_LOCKED | NODE_NO_RENAME);
    MakeCurrent(m_block);
    EXPECT_FALSE(Enabled(Package(), IDOK));
    EXPECT_FALSE(Enabled(Package(), Bar::kNameEdit));
    EXPECT_FALSE(Enabled(Package(), Bar::kXEdit));
    m_block->SetFlags(NODE_SIZE_LOCKED | NODE_NO_RENAME);
    // SetFlags changes the object behind the bar's back. Leaving the object and selecting it again
    // makes the bar read the flags anew.
    MakeCurrent(nullptr);
    MakeCurrent(m_block);
    EXPECT_TRUE(Enabled(Package(), IDOK));

    MakeCurrent(nullptr);
    // Without a current object the bar must not keep the last one's name, and there is no size
    // page to show.
    EXPECT_EQ(Text(Bar::kNameEdit), "");
    EXPECT_FALSE(Enabled(Package(), IDOK));
    EXPECT_EQ(Package().GetCurrentPage(), Bar::kNoPage);
}

TEST_F(CParametersBarTest, APropertySetsAxisRuleKeepsSizeEditsOpenUnderTheSizeLock)
{
    // The thermal via's set rules its size axis by axis (every axis may be sized): the size
    // lock then leaves its edits alone; a plain block's edits follow the lock.
    CCompObj* via = Add(CreateComponent(PROPS_THV, GEOM_BOX), "Via", TPoint3D(0.5, 0.5, 0.5),
                        TPoint3D(0.01, 0.01, 0.1));
    const struct
    {
        CCompObj* node;
        bool locked;
        bool editable;
    } cases[] = {
        {via, false, true},
        {via, true, true},
        {m_block, false, true},
        {m_block, true, false},
    };
    for (const auto& c : cases)
    {
        // Both branches are spelled as std::uint32_t so that the conditional has one type, the
        // width of the flags. The free cases pass 0 and so clear a lock left by an earlier row.
        c.node->SetFlags(c.locked ? std::uint32_t{NODE_SIZE_LOCKED} : std::uint32_t{0});
        MakeCurrent(nullptr);
        MakeCurrent(c.node);
        ASSERT_EQ(Package().GetCurrentPage(), Bar::kBoxPage) << c.node->GetName();
        for (const int id :
             {CSizePage_Box::kDxEdit, CSizePage_Box::kDyEdit, CSizePage_Box::kDzEdit})
            EXPECT_EQ(Enabled(ShownPage(), id), c.editable)
                << c.node->GetName() << (c.locked ? " locked, edit " : " free, edit ") << id;
    }
}

TEST_F(CParametersBarTest, TheIdlePassUpdatesTheDocumentsButtons)
{
    // The program's own property dialogs open a block's, though it has no enclosure dialog
    // yet: the button follows the block.
    MakeCurrent(m_block);
    (void)m_app->OnIdle(0);
    EXPECT_TRUE(Enabled(Package(), ID_EDIT_PROPERTIES));

    // With dialogs to open, the idle pass follows the current object.
    struct TNoPropsDialogs : IPropsDialogs
    {
        bool RunPropsDialog(CModelProps&, CCompObj*, IModelDocument*, CWnd*, int*) override
        {
            return false;
        }
        CWnd* CreatePropsDialog(CModelProps&, CCompObj*, IModelDocument*, CWnd*) override
        {
            return nullptr;
        }
    } props;
    struct TNoEnclosureDialogs : IEnclosureDialogs
    {
        CDialog* NewEnclosureDialog(IModelDocument&, CWnd*) override { return nullptr; }
        bool CreateModeless(CDialog&) override { return false; }
    } enclosure;
    // Declared after the two objects they refer to, so the registrations end first and never point
    // at a destroyed object.
    const TScopedRegistration<IPropsDialogs> propsRegistration(props);
    const TScopedRegistration<IEnclosureDialogs> enclosureRegistration(enclosure);
    MakeCurrent(nullptr);
    (void)m_app->OnIdle(0);
    EXPECT_FALSE(Enabled(Package(), ID_EDIT_PROPERTIES)) << "without a current object";
    MakeCurrent(m_block);
    (void)m_app->OnIdle(0);
    EXPECT_TRUE(Enabled(Package(), ID_EDIT_PROPERTIES));
}

TEST_F(CParametersBarTest, TheModeBarsBackgroundIsTransparentToTheMouse)
{
    // The value tells Windows to offer the mouse to the window underneath, so clicks on the bar's
    // empty background go to what lies behind it.
    EXPECT_EQ(Package().SendMessage(WM_NCHITTEST, 0, 0), CModeBarBase::kHitTransparent);
    // The grid bar is made when its mode is first entered.
    ASSERT_TRUE(m_doc->SetDocumentMode(2));
    ASSERT_NE(m_bar->GetGridModeBar().GetSafeHwnd(), nullptr);
    EXPECT_EQ(m_bar->GetGridModeBar().SendMessage(WM_NCHITTEST, 0, 0),
              CModeBarBase::kHitTransparent);
}

TEST_F(CParametersBarTest, TheShownBarFollowsTheDocumentMode)
{
    EXPECT_EQ(m_bar->GetShownBar(), CParametersBar::kPackageBar);
    EXPECT_TRUE(Shown(Package()));
    // Document mode 2 is grid editing and mode 1 is the package view; the bar follows each change
    // without the test sending a hint.
    ASSERT_TRUE(m_doc->SetDocumentMode(2));
    EXPECT_EQ(m_bar->GetShownBar(), CParametersBar::kGridBar);
    EXPECT_TRUE(Shown(m_bar->GetGridModeBar()));
    EXPECT_FALSE(Shown(Package()));
    // The program's grid-editing target offers the automatic-grid box; the controls of manual
    // grids stay disabled while the new project's grid is automatic.
    EXPECT_TRUE(Enabled(m_bar->GetGridModeBar(), 11306));
    for (const int id : {10131, 10146, 32817, 10133})
        EXPECT_FALSE(Enabled(m_bar->GetGridModeBar(), id)) << id;
    ASSERT_TRUE(m_doc->SetDocumentMode(1));
    EXPECT_EQ(m_bar->GetShownBar(), CParametersBar::kPackageBar);

    // A hint without the mode bits leaves the choice alone.
    m_app->SetCurrentDocument(nullptr);
    // Called on the bar directly, so no other listener sees the hint. Even when the shown bar
    // stays, the bar must drop its document pointer, since the document may be destroyed
    // afterwards.
    m_bar->OnUpdate(nullptr, 0x8000, nullptr);
    EXPECT_EQ(m_bar->GetShownBar(), CParametersBar::kPackageBar);
    EXPECT_EQ(Package().GetDocument(), nullptr) << "the bar keeps no document that went";
    EXPECT_FALSE(Enabled(Package(), IDOK));
    // 0x40 does carry the mode, and without a document there is none to show, so the bar goes from
    // the package bar to no bar.
    m_bar->OnUpdate(nullptr, 0x40, nullptr);
    EXPECT_EQ(m_bar->GetShownBar(), CParametersBar::kNoBar);
    EXPECT_FALSE(Shown(Package()));
    // Gives the application its document back, so that teardown starts from the state SetUp made.
    m_app->SetCurrentDocument(m_doc);
}

TEST_F(CParametersBarTest, AModeBarIsMadeWhenItsModeIsFirstEntered)
{
    // Gives a mode bar's rectangle in the pane's own coordinates, so that two bars can be compared
    // wherever the pane lies on the screen.
    const auto placeOf = [this](CWnd& modeBar)
    {
        CRect rect;
        modeBar.GetWindowRect(&rect);
        m_bar->ScreenToClient(&rect);
        return rect;
    };
    ASSERT_NE(Package().GetSafeHwnd(), nullptr);
    EXPECT_EQ(m_bar->GetGridModeBar().GetSafeHwnd(), nullptr) << "grid mode was never entered";
    // Recorded before the pane is resized, as the place the late-made grid bar has to match.
    const CRect packagePlace = placeOf(Package());
    EXPECT_EQ(packagePlace.top, 0);

    // The pane grows, and the user works in the name field; then grid mode is entered.
    m_bar->MoveWindow(0, 0, 600, 900, FALSE);
    CWnd* name = Package().GetDlgItem(CPckgModeBar::kNameEdit);
    ASSERT_NE(name, nullptr);
    name->SetFocus();
    ASSERT_TRUE(m_doc->SetDocumentMode(2));
    CGridModeBar& grid = m_bar->GetGridModeBar();
    ASSERT_NE(grid.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(Shown(grid));
    EXPECT_FALSE(Shown(Package()));
    EXPECT_EQ(CWnd::GetFocus(), name) << "making the bar leaves the focus where it was";
    // The same place as a bar made with the pane: centred across the pane as it was made.
    EXPECT_EQ(placeOf(grid).TopLeft(), packagePlace.TopLeft());
    EXPECT_TRUE(Enabled(grid, CGridModeBar::kAutomaticCheck));
    EXPECT_EQ(grid.IsDlgButtonChecked(CGridModeBar::kAutomaticCheck), 1u);
    const auto* unitLabel =
        dynamic_cast<CUnitLabel*>(grid.GetDlgItem(CGridModeBar::kPositionLabel));
    ASSERT_NE(unitLabel, nullptr);
    // The unit was chosen long before this bar had a window, so the bar has to fetch the current
    // unit when it is made instead of waiting for a change.
    EXPECT_EQ(unitLabel->GetUnitName(), "mm");

    // Made once: leaving and entering again keeps the same window.
    const HWND made = grid.GetSafeHwnd();
    ASSERT_TRUE(m_doc->SetDocumentMode(1));
    ASSERT_TRUE(m_doc->SetDocumentMode(2));
    // Equal handles show that the window was hidden and shown again, not rebuilt.
    EXPECT_EQ(grid.GetSafeHwnd(), made);
}

TEST_F(CParametersBarTest, APaneMadeWithoutADocumentMakesNoModeBarUntilOneComes)
{
    // Done while the document is still the application's current one; the document keeps its
    // current object, which the new bar shows later.
    MakeCurrent(m_block);
    m_app->SetCurrentDocument(nullptr);
    // A second bar beside the fixture's. It is never registered as a listener, so its updates are
    // sent by hand.
    CParametersBar bar(*m_app);
    ASSERT_TRUE(bar.CreateBar(&m_hostDlg));
    EXPECT_EQ(bar.GetShownBar(), CParametersBar::kNoBar);
    EXPECT_EQ(bar.GetPackageModeBar().GetSafeHwnd(), nullptr);
    EXPECT_EQ(bar.GetGridModeBar().GetSafeHwnd(), nullptr);

    m_app->SetCurrentDocument(m_doc);
    bar.OnUpdate(nullptr, 0x40, nullptr);
    CPckgModeBar& package = bar.GetPackageModeBar();
    ASSERT_NE(package.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(Shown(package));
    // Only the bar for the document's present mode is made; the grid bar still waits for its own.
    EXPECT_EQ(bar.GetGridModeBar().GetSafeHwnd(), nullptr);
    // Filled as a load fills it: the current object in the user's unit.
    EXPECT_EQ(package.GetDlgItemText(CPckgModeBar::kNameEdit), "Block");
    EXPECT_EQ(package.GetDlgItemText(CPckgModeBar::kXEdit), "100");
    EXPECT_EQ(package.GetCurrentPage(), CPckgModeBar::kBoxPage);
}

/// A grid-editing target that keeps what the bar sets and records the line steps.
class CFakeGridEditor : public IGridLineEditor, public IGridModeSettings
{
public:
    // A negative index means that no line is selected. The two outputs are written even then, so a
    // caller must go by the result.
    bool GetSelectedGridLine(int& axis, int& index) const override
    {
        axis = m_axis;
        index = m_index;
        return m_index >= 0;
    }
    bool IsSelectedGridLineEditable() const override { return m_editable; }
    double GetSelectedGridLineCoordinate() const override { return m_coordinate; }
    bool GetGridSteps(double (&)[3]) const override { return false; }
    // The coordinate is noted before it is accepted or refused, so m_moves also holds the refused
    // attempts. m_coordinate changes only on acceptance.
    bool MoveSelectedGridLine(double coordinate) override
    {
        m_moves.push_back(coordinate);
        if (!m_acceptMove)
            return false;
        m_coordinate = coordinate;
        return true;
    }
    void ApplyGridLineEdit() override {}
    int FindGridLine(int, double) const override { return -1; }
    void SelectGridLine(int axis, int index) override
    {
        m_axis = axis;
        m_index = index;
    }
    bool IsAutomaticGrid() const override { return m_automatic; }
    void SetAutomaticGrid(bool automatic) override { m_automatic = automatic; }
    int GetAddType() const override { return m_type; }
    void SetAddType(int type) override { m_type = type; }
    unsigned int GetAddAmount() const override { return m_amount; }
    void SetAddAmount(unsigned int amount) override { m_amount = amount; }
    double GetChangeFactor() const override { return m_factor; }
    void SetChangeFactor(double factor) override { m_factor = factor; }
    bool GetAxisFlag(int axis) const override { return m_axes[axis]; }
    void SetAxisFlag(int axis, bool on) override { m_axes[axis] = on; }
    int GetGridSubMode() const override { return m_subMode; }
    void SetGridSubMode(int mode) override { m_subMode = mode; }
    // The fake only records the direction, +1 for next and -1 for previous, and leaves the
    // selection where it is.
    void SelectNextGridLine() override { m_steps.push_back(+1); }
    void SelectPreviousGridLine() override { m_steps.push_back(-1); }

    int m_axis = 0;
    int m_index = 3;
    bool m_editable = true;
    double m_coordinate = 0.25;
    // Set to false to play a grid that refuses the new position, which is what brings up the bar's
    // message.
    bool m_acceptMove = true;
    std::vector<double> m_moves;
    bool m_automatic = false;
    int m_type = 1;
    unsigned int m_amount = 4;
    double m_factor = 1.5;
    bool m_axes[3] = {true, false, true};
    int m_subMode = 0;
    std::vector<int> m_steps;
};

// An application document whose line editor is the one the test plugs in, so the bar reaches the
// fake by its usual way through the document. The pointer is not owned.
class CGridDoc : public CSorvikDoc
{
public:
    IGridLineEditor* GetGridLineEditor() const override { return m_pEditor; }
    IGridLineEditor* m_pEditor = nullptr;
};

class CGridModeBarTest : public CParametersBarTest
{
protected:
    void SetUp() override
    {
        CParametersBarTest::SetUp();
        // A second document beside the fixture's own. The editor is plugged in before the document
        // becomes current, so the bar finds the fake as soon as it looks.
        m_gridDoc.InitNewDocument();
        m_gridDoc.m_pEditor = &m_editor;
        m_app->SetCurrentDocument(&m_gridDoc);
        ASSERT_TRUE(m_gridDoc.SetDocumentMode(2));
        // 0xC0 contains the 0x40 bit that makes the bar choose by mode, so the grid bar is up and
        // filled before a test starts.
        m_app->BroadcastUpdate(nullptr, 0xC0, nullptr);
        ASSERT_EQ(m_bar->GetShownBar(), CParametersBar::kGridBar);
    }
    void TearDown() override
    {
        // The grid document is a member of this fixture, so the application must be back on its
        // own document before the base teardown and before the member is destroyed.
        m_app->SetCurrentDocument(m_doc);
        CParametersBarTest::TearDown();
    }
    CGridModeBar& Grid() { return m_bar->GetGridModeBar(); }
    void Refresh(std::uint64_t hints) { m_app->BroadcastUpdate(nullptr, hints, nullptr); }

    // Declared before m_gridDoc so that it outlives the document that points to it.
    CFakeGridEditor m_editor;
    CGridDoc m_gridDoc;
};

// Covers both directions: the fake's metres appear as millimetres, and typed millimetres reach the
// fake as metres, 300 as 0.3.
TEST_F(CGridModeBarTest, TheSelectedLineIsShownAndMovedInTheUsersUnit)
{
    EXPECT_EQ(Grid().GetDlgItemText(10132), "X[3]:");
    EXPECT_EQ(Grid().GetDlgItemText(10131), "250");
    EXPECT_TRUE(Enabled(Grid(), 10131));
    EXPECT_EQ(Grid().GetDlgItemText(10136), "1.5");
    EXPECT_EQ(Grid().GetDlgItemText(10133), "4");
    EXPECT_EQ(Grid().GetCheckedRadioButton(10138, 10140), 10139);
    EXPECT_EQ(Grid().IsDlgButtonChecked(11010), 1u);
    EXPECT_EQ(Grid().IsDlgButtonChecked(11011), 0u);

    Type(Grid(), 10131, "300");
    Grid().SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(m_editor.m_moves, std::vector<double>{0.3});
    EXPECT_TRUE(Messages().empty());

    // From here the fake refuses every move. An empty message list after "2 m" therefore means
    // that the text never got as far as a move.
    m_editor.m_acceptMove = false;
    Type(Grid(), 10131, "2 m");
    Grid().SendMessage(WM_COMMAND, IDOK);
    EXPECT_TRUE(Messages().empty()) << "a text that is not a plain number does nothing";
    Type(Grid(), 10131, "5000");
    Grid().SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(Messages(), std::vector<CString>{"Invalid grid line position specified"});

    m_editor.m_index = -1;
    // The fake's field was changed directly, so the bar learns of it only through this hint and
    // then clears the label and disables the edit.
    Refresh(0x100000);
    EXPECT_EQ(Grid().GetDlgItemText(10132), "");
    EXPECT_FALSE(Enabled(Grid(), 10131));
}

TEST_F(CGridModeBarTest, SubModesAutomaticGridAndAddParameters)
{
    // Only the two Multiple modes enable the add parameters.
    const std::pair<int, int> buttons[] = {{10146, 0}, {10145, 1}, {10143, 3},
                                           {10141, 2}, {10144, 5}, {10142, 4}};
    // The ids do not run in the order of the modes, so each button is paired with its mode by
    // hand. The last pair leaves the editor in mode 4, which the automatic-grid check below relies
    // on.
    for (const auto& [id, mode] : buttons)
    {
        ASSERT_TRUE(CHeadlessHost::Click(Grid(), id)) << id;
        EXPECT_EQ(m_editor.m_subMode, mode);
        EXPECT_EQ(Enabled(Grid(), 10133), mode == 4 || mode == 5) << id;
    }
    ASSERT_TRUE(CHeadlessHost::Click(Grid(), 10140));
    EXPECT_EQ(m_editor.m_type, 0);
    ASSERT_TRUE(CHeadlessHost::Click(Grid(), 11011));
    // The y flag starts as the only one switched off, so a true here can only come from the click.
    EXPECT_TRUE(m_editor.m_axes[1]);

    // The amount follows typing while it has the focus; a text that is no count is ignored.
    ASSERT_TRUE(CHeadlessHost::Focus(Grid(), 10133));
    Type(Grid(), 10133, "12");
    EXPECT_EQ(m_editor.m_amount, 12u);
    Type(Grid(), 10133, "-3");
    EXPECT_EQ(m_editor.m_amount, 12u);

    // Automatic grid: back to Select, manual controls off.
    ASSERT_TRUE(CHeadlessHost::Click(Grid(), 11306));
    EXPECT_TRUE(m_editor.m_automatic);
    // The mode was 4 before the click, so 0 shows that switching to the automatic grid really
    // reset it.
    EXPECT_EQ(m_editor.m_subMode, 0);
    for (const int id : {10146, 10142, 32817, 11010})
        EXPECT_FALSE(Enabled(Grid(), id)) << id;
}

// The factor is limited to 1..2 when its field loses the focus, not while typing: 2.5 becomes 2
// and 0.5 becomes 1, each with one message, while 1.25 is kept in silence.
TEST_F(CGridModeBarTest, TheChangeFactorIsClampedWithAMessage)
{
    const struct
    {
        const char* typed;
        const char* shown;
        double stored;
        bool reported;
    } cases[] = {{"2.5", "2", 2.0, true}, {"0.5", "1", 1.0, true}, {"1.25", "1.25", 1.25, false}};
    ASSERT_TRUE(CHeadlessHost::Click(Grid(), 10144)) << "the add parameters are enabled";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // The focus goes in before typing and is then moved to another edit; leaving the field is
        // what makes the bar check and store the factor.
        ASSERT_TRUE(CHeadlessHost::Focus(Grid(), 10136));
        Type(Grid(), 10136, c.typed);
        ASSERT_TRUE(CHeadlessHost::Focus(Grid(), 10131));
        EXPECT_EQ(Grid().GetDlgItemText(10136), c.shown);
        EXPECT_DOUBLE_EQ(m_editor.m_factor, c.stored);
        const std::vector<CString> expected =
            c.reported ? std::vector<CString>{"Please specify change factor >= 1 and <= 2"}
                       : std::vector<CString>{};
        EXPECT_EQ(Messages(), expected);
    }
}

TEST_F(CGridModeBarTest, TheLineSpinStepsByTheSignOfItsChange)
{
    // The control keeps its default range, which runs from 100 down to 0: its right arrow
    // reports a negative change, which selects the next line; the left arrow the previous.
    ASSERT_TRUE(CHeadlessHost::Spin(Grid(), 10147, +1));
    ASSERT_TRUE(CHeadlessHost::Spin(Grid(), 10147, -1));
    // One step for each press, in the order pressed. The vector is put in parentheses because the
    // commas in its braces would otherwise split the macro's arguments.
    EXPECT_EQ(m_editor.m_steps, (std::vector<int>{+1, -1}));
}
} // namespace
