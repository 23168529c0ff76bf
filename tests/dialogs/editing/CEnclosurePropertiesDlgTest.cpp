// The enclosure properties dialog through the document's commands: size and side kinds on OK
// (one undo step) and Cancel, the cyclic pairs, the refusals of sizes and room heights, the
// submodel data, the expert key, Apply and Cancel of the modeless dialog and the move flags.
#include "dialogs/editing/CEnclosurePropertiesDlg.h"

#include "tests/dialogs/editing/EditToolTestSupport.h"

#include "objects/datacenter/CRoomSettings.h"

#include "document/CProjectSettings.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CSmBoundaryData.h"

#include "foundation/CommandIds.h"
#include "foundation/dialogs/DialogUtils.h"

#include <functional>

namespace
{
using EnclosureDlg = CEnclosurePropertiesDlg;

// Drives the enclosure dialog through a headless host and checks what reaches the document. A
// script is handed to the host first, then a command opens the dialog, and the script types,
// selects and clicks while it is up. After it has closed, the tests read size, side codes, room
// settings and messages back. The enclosure starts as a 1 x 1 x 1 box, which the expected values
// build on. One test uses the modeless form, where the document holds the dialog and the test
// drives it directly.
class CEnclosurePropertiesDlgTest : public CEditToolTest
{
protected:
    /// Runs the dialog modally through its command with the script.
    void RunModal(const std::function<void(CDialog&)>& script)
    {
        // The script has to be registered before the command, since the command returns when the
        // dialog has closed. A script whose OK is refused needs a Cancel after it.
        m_host.OnModal(script);
        EXPECT_TRUE(Command(ID_PACKAGE_EPROPS));
    }
    // Gives the model's own code for a side, which is not the list index of its combo. By the
    // tests here index 1 stands for code 10, 2 for 9, 3 for 8, 4 for 11 and 5 for 19, while an
    // untouched side shows index 0 and has code 7.
    int SideCode(int side) const
    {
        return doc.GetPackageRoot()->GetEnclosure()->GetSide(side)->GetSideKind();
    }
    static int Combo(CDialog& d, int side)
    {
        return static_cast<int>(
            d.SendDlgItemMessage(EnclosureDlg::kSideCombos[static_cast<std::size_t>(side)], CB_GETCURSEL));
    }
    CRoomSettings& Room() const { return *dynamic_cast<CRoomSettings*>(doc.GetRoomSettings()); }
};
} // namespace

TEST_F(CEnclosurePropertiesDlgTest, OkAppliesSizeAndSidesAsOneUndoStepAndCancelChangesNothing)
{
    const int records = doc.GetUndo().GetRecordCount();
    RunModal(
        [&](CDialog& d)
        {
            EXPECT_EQ(d.GetDlgItemText(EnclosureDlg::IDC_DX), "1");
            EXPECT_TRUE(CHeadlessHost::Type(d, EnclosureDlg::IDC_DX, "2"));
            EXPECT_TRUE(CHeadlessHost::Select(d, EnclosureDlg::kSideCombos[2], 1));
            EXPECT_TRUE(CHeadlessHost::Select(d, EnclosureDlg::kSideCombos[5], 4));
            EXPECT_TRUE(CHeadlessHost::Click(d, IDOK));
        });
    EXPECT_EQ(doc.GetPackageRoot()->GetSize(), TPoint3D(2.0, 1.0, 1.0));
    EXPECT_EQ(SideCode(2), 10);
    EXPECT_EQ(SideCode(5), 11);
    EXPECT_EQ(SideCode(0), 7);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);

    RunModal(
        [&](CDialog& d)
        {
            EXPECT_EQ(d.GetDlgItemText(EnclosureDlg::IDC_DX), "2");
            EXPECT_EQ(Combo(d, 2), 1);
            EXPECT_TRUE(CHeadlessHost::Type(d, EnclosureDlg::IDC_DX, "3"));
            EXPECT_TRUE(CHeadlessHost::Select(d, EnclosureDlg::kSideCombos[2], 0));
            EXPECT_TRUE(CHeadlessHost::Click(d, IDCANCEL));
        });
    EXPECT_EQ(doc.GetPackageRoot()->GetSize(), TPoint3D(2.0, 1.0, 1.0));
    EXPECT_EQ(SideCode(2), 10);
    // Cancel must add no record either; an empty step would make the undo below take back nothing.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);

    // The one step takes size and sides back together.
    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(doc.GetPackageRoot()->GetSize(), TPoint3D(1.0, 1.0, 1.0));
    EXPECT_EQ(SideCode(2), 7);
    EXPECT_EQ(SideCode(5), 7);
}

TEST_F(CEnclosurePropertiesDlgTest, TheSidesOfAnAxisAreCyclicTogether)
{
    RunModal(
        [&](CDialog& d)
        {
            struct TStep
            {
                int side;
                int kind;
                // The steps build on the combos left by the ones before. Side 0 set to 5 pulls
                // side 1 to 5, and side 1 set to 0 then takes side 0 to 0 as well. Side 2 leaving
                // 5 for 3 takes side 3 to 3, so the partner follows the new kind and not a
                // default. Side 4 set to 2 leaves side 5 at 0, since neither was cyclic.
                int opposite;
            } const steps[] = {{0, 5, 5}, {1, 0, 0}, {3, 5, 5}, {2, 3, 3}, {4, 2, 0}};
            for (const TStep& s : steps)
            {
                SCOPED_TRACE(s.side);
                EXPECT_TRUE(CHeadlessHost::Select(
                    d, EnclosureDlg::kSideCombos[static_cast<std::size_t>(s.side)], s.kind));
                // Flipping the lowest bit gives the other side of the axis: 0 and 1, 2 and 3, 4
                // and 5.
                EXPECT_EQ(Combo(d, s.side ^ 1), s.opposite);
            }
            // The cyclic and symmetry kinds have no properties dialog.
            EXPECT_TRUE(CHeadlessHost::Select(d, EnclosureDlg::kSideCombos[0], 5));
            EXPECT_FALSE(IsDlgItemEnabled(d.GetSafeHwnd(), EnclosureDlg::kSideButtons[0]));
            EXPECT_TRUE(IsDlgItemEnabled(d.GetSafeHwnd(), EnclosureDlg::kSideButtons[2]));
            EXPECT_TRUE(CHeadlessHost::Click(d, IDOK));
        });
    EXPECT_EQ(SideCode(0), 19);
    // Side 1 was last selected as 0; its code 19 comes from the pairing with side 0 and must
    // survive OK.
    EXPECT_EQ(SideCode(1), 19);
    EXPECT_EQ(SideCode(2), 8);
    EXPECT_EQ(SideCode(3), 8);
    EXPECT_EQ(SideCode(4), 9);
}

TEST_F(CEnclosurePropertiesDlgTest, SizesNotAboveTheSmallestObjectAreRefusedWithTheLimit)
{
    double minSize = 0.0;
    ASSERT_TRUE(doc.GetMinObjectSize(minSize));
    const std::string message = LimitMessage("Please enter a number greater than %g.", minSize);
    // 1e-9 is positive, so a plain test against zero would let it pass; it has to fail against the
    // smallest object size.
    for (const char* typed : {"0", "-1", "1e-9"})
    {
        SCOPED_TRACE(typed);
        m_host.ClearMessageBoxes();
        RunModal(
            [&](CDialog& d)
            {
                EXPECT_TRUE(CHeadlessHost::Type(d, EnclosureDlg::IDC_DZ, typed));
                EXPECT_TRUE(CHeadlessHost::Click(d, IDOK));
                // A refused OK leaves the dialog open, so the script closes it with Cancel.
                EXPECT_TRUE(CHeadlessHost::Click(d, IDCANCEL));
            });
        EXPECT_EQ(Messages(), std::vector<std::string>{message});
        EXPECT_EQ(doc.GetPackageRoot()->GetSize(), TPoint3D(1.0, 1.0, 1.0));
    }
    // The document itself refuses an enclosure without an inside, and the edit of the model
    // root's box says so.
    EXPECT_EQ(doc.ResizeEnclosure(TPoint3D(1.0, 0.0, 1.0), nullptr, false), 0);
    EXPECT_EQ(doc.ResizeEnclosure(TPoint3D(1.0, -1.0, 1.0), nullptr, true), 0);
    // SetCurrentObjectBox works on the current object, so the root has to be made current first.
    ASSERT_EQ(doc.SetCurrentObject(doc.GetPackageRoot(), false, true, true), 1);
    TBox3D flat;
    flat.min = TPoint3D();
    flat.max = TPoint3D(1.0, 0.0, 1.0);
    EXPECT_EQ(doc.SetCurrentObjectBox(flat), 0);
    EXPECT_EQ(doc.messages.back(), "Incorrect object size");
    EXPECT_EQ(doc.GetPackageRoot()->GetSize(), TPoint3D(1.0, 1.0, 1.0));
}

TEST_F(CEnclosurePropertiesDlgTest, RoomHeightsAndLeakagesAreChecked)
{
    struct TCase
    {
        const char* name;
        const char* floorHeight;
        const char* floorLeakage;
        const char* message;
    };
    // The accepted case, marked by a null message, has to stay last: it leaves the raised floor on
    // in the document, while each case expects to start with it off. The refused floor of 1 equals
    // the enclosure's dY of 1, and 100.5 is just over the limit that 100 in the last case still
    // meets.
    const TCase cases[] = {
        {"floor at dY", "1", "0", "Floor Height should be less than dY Size"},
        {"leakage above 100", "0.5", "100.5", "Please enter a number less than or equal to 100."},
        {"negative leakage", "0.5", "-1", "Please enter a number greater than or equal to 0."},
        {"floor 0, leakage 100", "0", "100", nullptr},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_host.ClearMessageBoxes();
        RunModal(
            [&](CDialog& d)
            {
                EXPECT_FALSE(IsDlgItemEnabled(d.GetSafeHwnd(), EnclosureDlg::IDC_FLOOR_HEIGHT));
                EXPECT_TRUE(CHeadlessHost::Click(d, EnclosureDlg::IDC_RAISED_FLOOR));
                EXPECT_TRUE(IsDlgItemEnabled(d.GetSafeHwnd(), EnclosureDlg::IDC_FLOOR_HEIGHT));
                EXPECT_TRUE(CHeadlessHost::Type(d, EnclosureDlg::IDC_FLOOR_HEIGHT, c.floorHeight));
                EXPECT_TRUE(CHeadlessHost::Type(d, EnclosureDlg::IDC_TILE_SIZE, "0.25"));
                EXPECT_TRUE(CHeadlessHost::Type(d, EnclosureDlg::IDC_FLOOR_LEAKAGE, c.floorLeakage));
                EXPECT_TRUE(CHeadlessHost::Click(d, IDOK));
                if (c.message)
                {
                    EXPECT_TRUE(CHeadlessHost::Click(d, IDCANCEL));
                }
            });
        if (c.message)
        {
            EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
            // One refused field stops the whole OK: the tick for the raised floor must not reach
            // the room settings either.
            EXPECT_EQ(Room().RaisedFloor, 0);
            continue;
        }
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(Room().RaisedFloor, 1);
        EXPECT_EQ(Room().FloorLeakage, 100.0);
        // The snap grid follows the tiles, and the floor height for y.
        const CProjectSettings* project = doc.GetProjectSettings();
        EXPECT_EQ(project->m_fSnapStep[0], 0.25);
        EXPECT_EQ(project->m_fSnapStep[1], 0.0);
        EXPECT_EQ(project->m_fSnapStep[2], 0.25);
    }
}

TEST_F(CEnclosurePropertiesDlgTest, SubmodelDataKeepsSizeAndSidesWhileTheRoomApplies)
{
    ObjRefHolder<CSmBoundaryData> data(new CSmBoundaryData);
    // Each axis gets the coordinates 0 and 0.5, so the box they span measures 0.5 on each axis.
    // That value is exact as a float, which lets the sizes below be compared for equality.
    for (const float value : {0.0f, 0.5f})
        for (int axis = 0; axis < 3; ++axis)
            data->GetCoordinates(axis).Add(value);
    doc.SetEnclosureBox(data.Get());
    ASSERT_EQ(doc.GetPackageRoot()->GetSize(), TPoint3D(0.5, 0.5, 0.5));
    RunModal(
        [&](CDialog& d)
        {
            const HWND w = d.GetSafeHwnd();
            EXPECT_TRUE((d.GetDlgItem(EnclosureDlg::IDC_USE_SUBMODEL)->GetStyle() & WS_VISIBLE) != 0);
            EXPECT_EQ(d.IsDlgButtonChecked(EnclosureDlg::IDC_USE_SUBMODEL), BST_CHECKED);
            EXPECT_EQ(d.GetDlgItemText(EnclosureDlg::IDC_DX), "0.5");
            for (const int id : {EnclosureDlg::IDC_DX, EnclosureDlg::IDC_MOVE_Z, EnclosureDlg::kSideCombos[3],
                                 EnclosureDlg::kSideButtons[3]})
                EXPECT_FALSE(IsDlgItemEnabled(w, id)) << id;
            EXPECT_TRUE(CHeadlessHost::Click(d, EnclosureDlg::IDC_DROP_CEILING));
            EXPECT_TRUE(CHeadlessHost::Type(d, EnclosureDlg::IDC_CEILING_HEIGHT, "0.25"));
            EXPECT_TRUE(CHeadlessHost::Click(d, IDOK));
        });
    EXPECT_EQ(Room().DropCeiling, 1);
    EXPECT_EQ(Room().CeilingHeight, 0.25);
    EXPECT_EQ(doc.GetPackageRoot()->GetSize(), TPoint3D(0.5, 0.5, 0.5));
    EXPECT_NE(GetSubmodelBoundary(doc.GetPackageRoot()), nullptr);

    // Off, the size and sides are the dialog's again and the data go.
    RunModal(
        [&](CDialog& d)
        {
            EXPECT_TRUE(CHeadlessHost::Click(d, EnclosureDlg::IDC_USE_SUBMODEL));
            EXPECT_TRUE(IsDlgItemEnabled(d.GetSafeHwnd(), EnclosureDlg::IDC_DX));
            // Only x is typed, so y and z have to keep the 0.5 that came from the data.
            EXPECT_TRUE(CHeadlessHost::Type(d, EnclosureDlg::IDC_DX, "0.75"));
            EXPECT_TRUE(CHeadlessHost::Click(d, IDOK));
        });
    EXPECT_EQ(doc.GetPackageRoot()->GetSize(), TPoint3D(0.75, 0.5, 0.5));
    EXPECT_EQ(GetSubmodelBoundary(doc.GetPackageRoot()), nullptr);
}

TEST_F(CEnclosurePropertiesDlgTest, TheExpertKeyTogglesTheSubmodelCheckBox)
{
    RunModal(
        [&](CDialog& d)
        {
            EXPECT_FALSE((d.GetDlgItem(EnclosureDlg::IDC_USE_SUBMODEL)->GetStyle() & WS_VISIBLE) != 0);
            for (const bool shown : {true, false})
            {
                CHeadlessHost::Focus(d, EnclosureDlg::IDC_DX);
                // Shift and Ctrl have to be set before the key and cleared after it, or they would
                // stay down for later input.
                m_host.SetMouseKeyFlags(MK_SHIFT | MK_CONTROL);
                EXPECT_TRUE(m_host.KeyDown('H'));
                m_host.SetMouseKeyFlags(0);
                EXPECT_EQ((d.GetDlgItem(EnclosureDlg::IDC_USE_SUBMODEL)->GetStyle() & WS_VISIBLE) != 0, shown);
            }
            EXPECT_TRUE(CHeadlessHost::Click(d, IDCANCEL));
        });
}

TEST_F(CEnclosurePropertiesDlgTest, ModelessApplyIsTakenBackByCancel)
{
    // The general properties command serves the current object, so the root must be current for
    // the enclosure dialog to open.
    ASSERT_EQ(doc.SetCurrentObject(doc.GetPackageRoot(), false, true, true), 1);
    ASSERT_TRUE(Command(ID_EDIT_PROPERTIES));
    CDialog* d = doc.GetEditDialog();
    ASSERT_NE(dynamic_cast<CEnclosurePropertiesDlg*>(d), nullptr);
    // While it is open the tools stay shut.
    EXPECT_FALSE(Enabled(32794));
    EXPECT_FALSE(Enabled(32944));
    EXPECT_TRUE(CHeadlessHost::Type(*d, EnclosureDlg::IDC_DY, "2"));
    EXPECT_TRUE(CHeadlessHost::Select(*d, EnclosureDlg::kSideCombos[0], 1));
    EXPECT_TRUE(CHeadlessHost::Click(*d, CPropDlgBase::kApplyCommand));
    EXPECT_EQ(doc.GetPackageRoot()->GetSize(), TPoint3D(1.0, 2.0, 1.0));
    EXPECT_EQ(SideCode(0), 10);
    EXPECT_TRUE(CHeadlessHost::Click(*d, IDCANCEL));
    EXPECT_EQ(doc.GetEditDialog(), nullptr);
    // Cancel has to take back what Apply already wrote: dY goes from 2 to 1 and side 0 from 10 to
    // 7.
    EXPECT_EQ(doc.GetPackageRoot()->GetSize(), TPoint3D(1.0, 1.0, 1.0));
    EXPECT_EQ(SideCode(0), 7);
    EXPECT_TRUE(Enabled(32794));
}

TEST_F(CEnclosurePropertiesDlgTest, TheMoveFlagsTakeTheContentsAlong)
{
    // Both passes work on the same document and the first is not undone, so x grows from 1 to 1.5
    // and then to 2. That is why position and size are read anew in each pass. The pass without
    // the flag checks that the block stays put.
    for (const bool move : {false, true})
    {
        SCOPED_TRACE(move);
        const TPoint3D before = block->GetTransform().GetTranslation();
        const double size = doc.GetPackageRoot()->GetSize().x;
        RunModal(
            [&](CDialog& d)
            {
                if (move)
                {
                    EXPECT_TRUE(CHeadlessHost::Click(d, EnclosureDlg::IDC_MOVE_X));
                }
                EXPECT_TRUE(
                    CHeadlessHost::Type(d, EnclosureDlg::IDC_DX, FormatString("%g", size + 0.5)));
                EXPECT_TRUE(CHeadlessHost::Click(d, IDOK));
            });
        const TPoint3D after = block->GetTransform().GetTranslation();
        // With the flag the block moves by the growth of 0.5 itself, not in proportion to the new
        // size.
        EXPECT_DOUBLE_EQ(after.x, before.x + (move ? 0.5 : 0.0));
        EXPECT_EQ(after.y, before.y);
    }
}
