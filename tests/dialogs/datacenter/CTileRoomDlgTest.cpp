// The tile and room dialogs on a real document. Tile: the enabling by type and damper, the
// flow curve through the table editor, the checks by type, and the placement the room
// decides. Room: the size and raised floor rebuilding enclosure, floor and snapping steps, the
// global settings written with the pressure and humid air, and a turbulence model the radios
// do not show kept.
#include "dialogs/datacenter/CRoomDlg.h"
#include "dialogs/datacenter/CTileDlg.h"

#include "tests/dialogs/datacenter/DataCenterDialogTestSupport.h"

#include "dialogs/properties/CLinearFuncDlg.h"

#include "objects/datacenter/CTile.h"
#include "objects/datacenter/CTileLayout.h"

#include "document/CProjectSettings.h"

#include <gtest/gtest.h>

using namespace dc;

namespace
{
// Exercises two dialogs that depend on the same room settings. The tile dialog is opened through
// Properties and stays open while the test clicks and types, so its tests can look at the fields
// and the layout between steps. The room dialog is modal, so its tests hand over a script that
// runs inside it and check the document once the command has returned. In both, values stay in the
// dialog until Apply or OK has passed the checks, and only then reach the layout or the settings.
class CTileDlgTest : public CDataCenterDialogTest
{
protected:
    void SetUp() override
    {
        CDataCenterDialogTest::SetUp();
        // Raised floor and drop ceiling are both on before the tile is inserted, so either
        // placement is possible unless a test changes the room.
        Room().RaisedFloor = 1;
        Room().DropCeiling = 1;
        Room().FloorHeight = 0.6;
        m_tile = Insert<CTile>(ID_INSERT_TILE);
        ASSERT_NE(m_tile, nullptr);
    }
    // Fetched at each call, since Cancel after Apply puts the earlier layout object back and a
    // kept reference would point to the wrong one.
    CTileLayout& Layout() const { return *dynamic_cast<CTileLayout*>(m_tile->GetLayout()); }

    CTile* m_tile = nullptr;
};
} // namespace

// Clicks through all the types in one dialog, so each click must also disable what the type before
// it had enabled.
TEST_F(CTileDlgTest, TypeAndDamperEnableTheirFields)
{
    auto* dialog = Open<CTileDlg>();
    ASSERT_NE(dialog, nullptr);
    struct TCase
    {
        int radio;
        // Stands for both the percent open and the damper box.
        bool percent;
        bool area;
        // Stands for both the flow rate and the pressure drop.
        bool flow;
    };
    const TCase cases[] = {
        {IDC_TILE_SOLID, false, false, false},   {IDC_TILE_PERFORATED, true, false, false},
        {IDC_TILE_CUTOUT, false, true, false},   {IDC_TILE_CUSTOM, false, false, true},
        {IDC_TILE_MISSING, false, false, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.radio);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, c.radio));
        EXPECT_EQ(Enabled(*dialog, IDC_TILE_OPEN), c.percent);
        EXPECT_EQ(Enabled(*dialog, IDC_TILE_DAMPER), c.percent);
        EXPECT_EQ(Enabled(*dialog, IDC_TILE_AREA), c.area);
        EXPECT_EQ(Enabled(*dialog, IDC_TILE_FLOW), c.flow);
        EXPECT_EQ(Enabled(*dialog, IDC_TILE_DROP), c.flow);
        // The damper's opening needs a perforated tile and a ticked damper; no case ticks the
        // damper, so it is disabled for every type here.
        EXPECT_FALSE(Enabled(*dialog, IDC_TILE_DAMPER_OPEN));
    }
    // The loop ended on the missing tile, where the damper box is disabled, so Perforated is
    // chosen again before ticking it.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_TILE_PERFORATED));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_TILE_DAMPER));
    EXPECT_TRUE(Enabled(*dialog, IDC_TILE_DAMPER_OPEN));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
}

// Follows the curve through its three stages: entered in the table editor, held by the dialog's
// flow binder, and written to the layout by OK.
TEST_F(CTileDlgTest, FlowCurveThroughTheTableEditor)
{
    auto* dialog = Open<CTileDlg>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_TILE_CUSTOM));
    // Registered before the curve button is clicked, because the editor is modal and the script
    // has to be ready when it appears.
    m_host.OnModal(
        [](CDialog& shown)
        {
            auto& editor = dynamic_cast<CLinearFuncDlg&>(shown);
            EXPECT_EQ(std::string(editor.GetWindowText().GetString()),
                      "Planar Porous Resistance Curve");
            // The arguments are column, row and text, so the two rows are the points (5, 0.2) and
            // (20, 0.5). Add is clicked after each one.
            editor.GetGrid().QuickSetText(0, 0, "5");
            editor.GetGrid().QuickSetText(1, 0, "0.2");
            CHeadlessHost::Click(shown, CLinearFuncDlg::IDC_ADD);
            editor.GetGrid().QuickSetText(0, 1, "20");
            editor.GetGrid().QuickSetText(1, 1, "0.5");
            CHeadlessHost::Click(shown, CLinearFuncDlg::IDC_ADD);
            CHeadlessHost::Click(shown, IDOK);
        });
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_TILE_CURVE));
    // The binder is checked only after the host's pending work has run.
    m_host.RunPending();
    ASSERT_TRUE(dialog->GetFlowBinder().m_value.IsDependent());
    // A curve in force: the pressure drop has no meaning until a type is clicked again.
    EXPECT_FALSE(Enabled(*dialog, IDC_TILE_DROP));
    // Clicking the type enables the pressure drop again but does not discard the curve, which
    // still reaches the layout on OK.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_TILE_CUSTOM));
    EXPECT_TRUE(Enabled(*dialog, IDC_TILE_DROP));
    // The layout takes the curve only when the dialog applies.
    EXPECT_FALSE(Layout().FlowCurve.IsDependent());
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    ASSERT_EQ(doc.GetEditDialog(), nullptr) << LastMessage();
    EXPECT_EQ(Layout().TileType, CTileLayout::TILE_CUSTOM);
    EXPECT_TRUE(Layout().FlowCurve.IsDependent());
    // With a curve in force, the plain flow rate is set to the curve's independent value, so the
    // two agree.
    EXPECT_EQ(Layout().FlowRate, Layout().FlowCurve.GetIndependentValue());
}

// Only the fields of the chosen type are checked. A percent open of 500 is accepted for a missing
// tile, while 100.1 is refused for a perforated one.
TEST_F(CTileDlgTest, ChecksByType)
{
    struct TCase
    {
        const char* what;
        int type;
        int id;
        const char* text;
        std::string message;
    };
    const TCase cases[] = {
        {"percent open 100", IDC_TILE_PERFORATED, IDC_TILE_OPEN, "100", ""},
        {"percent open above 100", IDC_TILE_PERFORATED, IDC_TILE_OPEN, "100.1",
         Expected(kLessOrEqual, 100)},
        {"cutout without area", IDC_TILE_CUTOUT, IDC_TILE_AREA, "0", Expected(kGreater, 0)},
        {"cutout area as an expression", IDC_TILE_CUTOUT, IDC_TILE_AREA, "0.1*0.2", ""},
        {"custom without flow", IDC_TILE_CUSTOM, IDC_TILE_FLOW, "0", Expected(kGreater, 0)},
        {"custom without pressure drop", IDC_TILE_CUSTOM, IDC_TILE_DROP, "0",
         Expected(kGreater, 0)},
        {"missing tile ignores the fields", IDC_TILE_MISSING, IDC_TILE_OPEN, "500", ""},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_host.ClearMessageBoxes();
        auto* dialog = Open<CTileDlg>();
        ASSERT_NE(dialog, nullptr);
        // The type is clicked first because it decides whether the field can be typed into.
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, c.type));
        if (Enabled(*dialog, c.id))
        {
            ASSERT_TRUE(CHeadlessHost::Type(*dialog, c.id, c.text));
        }
        else
            dialog->SetDlgItemText(c.id, c.text);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        if (c.message.empty())
        {
            EXPECT_EQ(doc.GetEditDialog(), nullptr) << LastMessage();
            continue;
        }
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_TRUE(IsFocusedDlgItem(dialog->GetSafeHwnd(), c.id));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    }
}

// Opens the dialog and presses OK untouched, so the placement written is the one the room imposed.
// With only a raised floor, a stored ceiling placement is shown and saved as floor; with both
// surfaces, the stored one is kept and the radios are enabled.
TEST_F(CTileDlgTest, TheRoomDecidesThePlacement)
{
    struct TCase
    {
        const char* what;
        int raised;
        int ceiling;
        int stored;
        // Index of the radio set, 0 for floor, 1 for ceiling and -1 for none; OK writes the same
        // number to the layout.
        int shown;
        bool radios;
    };
    const TCase cases[] = {
        {"raised floor only", 1, 0, CTileLayout::PLACEMENT_CEILING, 0, false},
        {"neither", 0, 0, CTileLayout::PLACEMENT_FLOOR, -1, false},
        {"drop ceiling only", 0, 1, CTileLayout::PLACEMENT_FLOOR, 1, false},
        {"both", 1, 1, CTileLayout::PLACEMENT_CEILING, 1, true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The room is set before Open, as the dialog takes the placement and the enabling from it.
        Room().RaisedFloor = c.raised;
        Room().DropCeiling = c.ceiling;
        Layout().Placement = c.stored;
        auto* dialog = Open<CTileDlg>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(GetRadioIndex(dialog->GetSafeHwnd(), IDC_TILE_FLOOR), c.shown);
        EXPECT_EQ(Enabled(*dialog, IDC_TILE_FLOOR), c.radios);
        EXPECT_EQ(Enabled(*dialog, IDC_TILE_CEILING), c.radios);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        ASSERT_EQ(doc.GetEditDialog(), nullptr) << LastMessage();
        EXPECT_EQ(Layout().Placement, c.shown);
    }
}

TEST_F(CTileDlgTest, CancelAfterApplyGivesBackLayoutAndName)
{
    const CString name = m_tile->GetName();
    // Holding a reference keeps the first layout alive while Apply puts another in use, so
    // comparing pointers at the end is meaningful.
    const ObjRefHolder<CObjLayout> initial(m_tile->GetLayout());
    auto* dialog = Open<CTileDlg>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_TILE_SOLID));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, IDC_TILE_NAME, "Blank"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_APPLY));
    EXPECT_EQ(Layout().TileType, CTileLayout::TILE_SOLID);
    EXPECT_EQ(std::string(m_tile->GetName().GetString()), "Blank");
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    // The very same layout object is back, not just an equal one.
    EXPECT_EQ(m_tile->GetLayout(), initial.Get());
    EXPECT_EQ(m_tile->GetName(), name);
}

// ---- Room -----------------------------------------------------------------------------------

namespace
{
// Runs the Room command with a script in place of the user. The script and what it captures are
// used by reference, which works because the modal dialog ends before the command returns. An
// assertion that fails inside the script leaves the script alone, not the whole test.
class CRoomDlgTest : public CDataCenterDialogTest
{
protected:
    /// The Room command with the script running in the modal dialog.
    void RunRoom(const std::function<void(CRoomDlg&)>& script)
    {
        m_host.OnModal([&](CDialog& shown) { script(dynamic_cast<CRoomDlg&>(shown)); });
        ASSERT_TRUE(doc.OnCmdMsg(ID_DC_ROOM, CN_COMMAND, nullptr, nullptr));
    }
};
} // namespace

// Enters everything in one visit and expects one undo record for the size, the floor and the
// snapping steps together.
TEST_F(CRoomDlgTest, RaisedFloorAndSizeRebuildTheRoomInOneUndoStep)
{
    const int records = doc.GetUndo().GetRecordCount();
    const TPoint3D before = doc.GetModelRoot()->GetSize();
    RunRoom(
        [&](CRoomDlg& dialog)
        {
            CPropPanelRoomGeom& page = dialog.GetGeometryPage();
            EXPECT_FALSE(Enabled(page, IDC_FLOOR_HEIGHT));
            // Ticked before anything is typed, since the floor height is disabled until the raised
            // floor is on.
            ASSERT_TRUE(CHeadlessHost::Click(page, IDC_RAISED_FLOOR));
            EXPECT_TRUE(Enabled(page, IDC_FLOOR_HEIGHT));
            EXPECT_TRUE(Enabled(page, IDC_TILE_SIZE));
            ASSERT_TRUE(CHeadlessHost::Type(page, IDC_ROOM_WIDTH, "6"));
            ASSERT_TRUE(CHeadlessHost::Type(page, IDC_ROOM_HEIGHT, "3"));
            ASSERT_TRUE(CHeadlessHost::Type(page, IDC_ROOM_DEPTH, "8"));
            ASSERT_TRUE(CHeadlessHost::Type(page, IDC_FLOOR_HEIGHT, "0.5"));
            ASSERT_TRUE(CHeadlessHost::Type(page, IDC_TILE_SIZE, "0.6"));
            ASSERT_TRUE(CHeadlessHost::Click(dialog, IDOK));
        });
    EXPECT_EQ(Room().RaisedFloor, 1);
    EXPECT_EQ(Room().FloorHeight, 0.5);
    const TPoint3D size = doc.GetModelRoot()->GetSize();
    EXPECT_NEAR(size.x, 6.0, 1e-9);
    EXPECT_NEAR(size.y, 3.0, 1e-9);
    EXPECT_NEAR(size.z, 8.0, 1e-9);
    EXPECT_NE(Interior("Floor"), nullptr);
    const CProjectSettings& project = *doc.GetProjectSettings();
    // The horizontal steps, x and z, take the tile size 0.6, and the vertical one takes the floor
    // height 0.5.
    EXPECT_EQ(project.m_fSnapStep[0], 0.6);
    EXPECT_EQ(project.m_fSnapStep[1], 0.5);
    EXPECT_EQ(project.m_fSnapStep[2], 0.6);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    doc.GetUndo().OnEditUndo();
    EXPECT_NEAR(doc.GetModelRoot()->GetSize().x, before.x, 1e-9);
}

// Uses the tile size as a witness that nothing is written early. Every case changes it on the
// first page, so in the humidity and altitude cases a valid first page is waiting when the second
// one is refused.
TEST_F(CRoomDlgTest, ChecksKeepTheSettingsAndCancelWritesNothing)
{
    struct TCase
    {
        const char* what;
        int page;
        int id;
        const char* text;
        std::string message;
    };
    const TCase cases[] = {
        {"no width", 0, IDC_ROOM_WIDTH, "0", Expected(kGreater, 0)},
        {"negative floor height", 0, IDC_FLOOR_HEIGHT, "-0.1", Expected(kGreaterOrEqual, 0)},
        {"no tile size", 0, IDC_TILE_SIZE, "0", Expected(kGreater, 0)},
        {"leakage above 100", 0, IDC_CEILING_LEAKAGE, "100.5", Expected(kLessOrEqual, 100)},
        {"ceiling at the floor", 0, IDC_CEILING_HEIGHT, "0", Expected(kGreater, 0)},
        {"humidity above 100", 1, IDC_HUMIDITY, "100.5", Expected(kLessOrEqual, 100)},
        {"negative altitude", 1, IDC_ALTITUDE, "-1", Expected(kGreaterOrEqual, 0)},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_host.ClearMessageBoxes();
        // Both are switched on so that the floor and ceiling fields can be typed into.
        Room().RaisedFloor = 1;
        Room().DropCeiling = 1;
        const double tile = Room().TileSize;
        RunRoom(
            [&](CRoomDlg& dialog)
            {
                // The two pages are different classes, so both branches are cast to CWnd& to give
                // the conditional one type.
                CWnd& page = c.page == 0 ? static_cast<CWnd&>(dialog.GetGeometryPage())
                                         : static_cast<CWnd&>(dialog.GetGlobalPage());
                // 0.5 is a valid size and must differ from the stored one, or an early write would
                // go unnoticed. The tile size case itself enters its refused 0 here.
                ASSERT_TRUE(CHeadlessHost::Type(dialog.GetGeometryPage(), IDC_TILE_SIZE,
                                                c.id == IDC_TILE_SIZE ? "0" : "0.5"));
                ASSERT_TRUE(CHeadlessHost::Type(page, c.id, c.text));
                ASSERT_TRUE(CHeadlessHost::Click(dialog, IDOK));
                EXPECT_EQ(LastMessage(), c.message);
                EXPECT_EQ(dialog.GetAdaptor().GetCurrentPage(), c.page);
                EXPECT_EQ(Room().TileSize, tile) << "nothing written before both pages pass";
                ASSERT_TRUE(CHeadlessHost::Click(dialog, IDCANCEL));
            });
        EXPECT_EQ(Room().TileSize, tile);
    }
}

// The radios show two models, stored as 0 for Algebraic and 3 for Eddy Viscosity. Any other number
// appears as Algebraic, and OK replaces it only if the choice really changed, so a stored 2
// survives even a click on the radio already set.
TEST_F(CRoomDlgTest, GlobalSettingsAreWrittenAndAnUnshownModelKept)
{
    CGlobalSettings& global = *doc.GetGlobalSettingsObject();
    struct TCase
    {
        const char* what;
        int stored;
        /// Radio clicked, 0 for none.
        int click;
        int expected;
    };
    const TCase cases[] = {
        {"another model, choice untouched", 2, 0, 2},
        {"another model, Algebraic clicked again", 2, IDC_ALGEBRAIC, 2},
        {"Eddy Viscosity chosen", 0, IDC_EDDY_VISCOSITY, 3},
        {"Algebraic chosen", 3, IDC_ALGEBRAIC, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        global.nTurbModel = c.stored;
        // Cleared in each round, so the 1 found afterwards comes from the dialog and not from the
        // round before.
        global.bSpecifyAltitude = 0;
        RunRoom(
            [&](CRoomDlg& dialog)
            {
                CPropPanelRoomGlobal& page = dialog.GetGlobalPage();
                EXPECT_EQ(GetRadioIndex(page.GetSafeHwnd(), IDC_ALGEBRAIC),
                          c.stored == 3 ? 1 : 0);
                if (c.click)
                {
                    ASSERT_TRUE(CHeadlessHost::Click(page, c.click));
                }
                ASSERT_TRUE(CHeadlessHost::Type(page, IDC_ALTITUDE, "1500"));
                ASSERT_TRUE(CHeadlessHost::Type(page, IDC_HUMIDITY, "100"));
                // An expression is accepted here too and is stored as its value, -9.81.
                ASSERT_TRUE(CHeadlessHost::Type(page, IDC_GY, "-9.81*1"));
                ASSERT_TRUE(CHeadlessHost::Click(page, IDC_TRANSIENT));
                ASSERT_TRUE(CHeadlessHost::Click(dialog, IDOK));
            });
        EXPECT_EQ(global.nTurbModel, c.expected);
        EXPECT_EQ(global.fAltitude, 1500.0);
        EXPECT_EQ(global.bSpecifyAltitude, 1);
        EXPECT_EQ(global.Gas_fRelHumidity, 100.0);
        EXPECT_NEAR(global.fGVector1, -9.81, 1e-12);
        EXPECT_EQ(doc.GetSolverSettings()->nTemporalMode, 1);
        // The pressure follows the altitude by the standard atmosphere.
        CGlobalSettings reference(global);
        EXPECT_EQ(global.fPressure, reference.PressureFromAltitude());
        // Guards against a pressure never updated: at 1500 m it must be below the sea-level value.
        EXPECT_LT(global.fPressure, 101325.0);
    }
}
