// The PCB object's property dialog on a real document, opened by the Properties command: the
// layer grid's material names and cell rules, Add layer, the conduction modes' controls and
// checks, artwork layers handed over as records, the component table of resistor models, and
// Cancel giving the tree the copy made when the dialog opened.
#include "dialogs/pcb/CNewPcbPropsDlg.h"

#include "dialogs/pcb/CPcbLayoutDialogs.h"
#include "dialogs/pcb/CResistorModelCollector.h"
#include "dialogs/pcb/IArtworkImport.h"

#include "tests/dialogs/properties/ThermalDialogTestSupport.h"

#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbLayer.h"
#include "objects/pcb/CNewPcbObj.h"

#include "model/props/CProps_HSx.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/window/CComboBox.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
using Layers = CPropPanelPCB_Layers;
using Table = CPropPanelPCB_CompTable;

// Puts one PCB object into the package interior, makes it current and opens its dialog in the
// headless host. The tests click, type and edit cells through the dialog's two panels, then read
// the board group, layers and resistors behind them to see what was stored. Cancel replaces the
// PCB object in the tree, so a test that goes on afterwards has to fetch it again with Pcb()
// before it uses m_pcb. Display units belong to shared quantity tables; a test changes them
// through SelectUnit, which lets TearDown put them back.
class CNewPcbPropsDlgTest : public CThermalDialogTest
{
protected:
    void SetUp() override
    {
        CThermalDialogTest::SetUp();
        // The holder keeps the new object alive until AddChild has put it in the tree; from then
        // on m_pcb is a plain pointer that holds no reference of its own.
        ObjRefHolder<CNewPcbObj> made(new CNewPcbObj);
        made->SetName("PCB");
        doc.GetPackageRoot()->GetInterior()->AddChild(made.Get());
        m_pcb = made.Get();
        ASSERT_EQ(doc.SetCurrentObject(m_pcb, true, true, true), 1);
    }
    void TearDown() override
    {
        // Restores just the quantities a test touched, before the base class tears down; otherwise
        // later tests would read and type numbers in this test's units.
        for (const auto& [quantity, index] : m_savedUnits)
            (void)m_units->GetQuantity(quantity)->SetSelectedIndex(index);
        CThermalDialogTest::TearDown();
    }
    void SelectUnit(int quantity, const char* name)
    {
        TQuantityDef* def = m_units->GetQuantity(quantity);
        ASSERT_NE(def, nullptr);
        // Saved on the first change only: a second selection for the same quantity must not
        // overwrite the index that was there before the test.
        if (!m_savedUnits.count(quantity))
            m_savedUnits[quantity] = def->GetSelectedIndex();
        for (int i = 0; i < def->GetUnitCount(); ++i)
            if (def->GetUnit(i)->GetName() == name)
            {
                // A failed ASSERT or FAIL returns from this helper only; the calling test carries
                // on with the unit that was selected before.
                ASSERT_TRUE(def->SetSelectedIndex(i));
                return;
            }
        FAIL() << "no unit " << name;
    }
    CNewPcbPropsDlg* Open()
    {
        auto* dialog = dynamic_cast<CNewPcbPropsDlg*>(OpenProperties());
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    /// The PCB object now in the interior (Cancel puts another one there).
    CNewPcbObj* Pcb() const
    {
        // Searches the tree on each call, so it also finds the object Cancel has put there, where
        // m_pcb would still point to the old one. Null when the interior has no such node.
        CNodeObj* node = Interior("PCB");
        return node ? node->AsNewPcbObj() : nullptr;
    }
    static std::string Cell(CMyUG& grid, int col, int row)
    {
        return grid.QuickGetText(col, row).GetString();
    }
    /// A resistor model of the size at the offset, in the group.
    static CCompObj* AddResistor(CGroupObj* group, const char* name, const TPoint3D& origin)
    {
        ObjRefHolder<CCompObj> made = CreateComponent(PROPS_RES, GEOM_BOX);
        made->SetName(name);
        // Every resistor starts at 0.01 x 0.02 x 0.003 m; the edit test relies on the 0.02 to show
        // that a refused width changed nothing.
        made->SetSize(TPoint3D(0.01, 0.02, 0.003));
        made->GetTransform().SetTranslation(origin);
        group->AddChild(made.Get());
        return made.Get();
    }

    CPcbLayoutDialogs m_pcbDialogs;
    // Built from m_pcbDialogs, so it must stay declared after it; it is also destroyed first.
    TScopedRegistration<IPcbLayoutDialogs> m_pcbDialogsRegistration{m_pcbDialogs};
    CNewPcbObj* m_pcb = nullptr;
    std::map<int, int> m_savedUnits;
};
} // namespace

TEST_F(CNewPcbPropsDlgTest, OpensOnTheDefaultLayersAndDielectric)
{
    CNewPcbPropsDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(std::string(dialog->GetWindowText().GetString()), "Printed Circuit Board");
    CMyUG& grid = dialog->GetLayersPanel().GetGrid();
    // A name that occurs a second time carries the suffix ":1", which keeps the four rows
    // distinct.
    const char* names[] = {"Signal", "Power or Ground", "Power or Ground:1", "Signal:1"};
    ASSERT_EQ(grid.GetNumberRows(), 4);
    for (int row = 0; row < 4; ++row)
    {
        EXPECT_EQ(Cell(grid, Layers::kName, row), names[row]);
        EXPECT_EQ(Cell(grid, Layers::kMaterial, row), "Copper (Pure)");
    }
    EXPECT_EQ(Text(dialog->GetLayersPanel(), Layers::IDC_DIELECTRIC), "FR4");
    // Headless nothing imports artwork: the button stays off.
    EXPECT_FALSE(Enabled(dialog->GetLayersPanel(), Layers::IDC_IMPORT));
}

TEST_F(CNewPcbPropsDlgTest, LayerMaterialNamesFollowTheExactConductivity)
{
    struct Case
    {
        double conductivity;
        const char* name;
    };
    // The match has no tolerance: 398.08 is only 0.005 away from pure copper's 398.085 and is
    // already "Custom". Zero is no special case and gets no copper name either.
    const Case cases[] = {
        {398.085, "Copper (Pure)"},
        {398.08, "Custom"},
        {83.0, "Copper (Aluminized)"},
        {0.0, "Custom"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.conductivity);
        CNewPcbLayer layer(1363, 0, 3.4e-5, 20.0);
        layer.m_dConductivity = c.conductivity;
        EXPECT_EQ(std::string(Layers::GetLayerMaterialName(layer).GetString()), c.name);
    }
    // Choosing "Custom" in the list gives the values of the custom row: pure copper's.
    CNewPcbPropsDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Layers& panel = dialog->GetLayersPanel();
    // The first argument is the layer's row, the second the index in the material list.
    ASSERT_TRUE(panel.SetLayerMaterial(1, 1));
    EXPECT_EQ(Cell(panel.GetGrid(), Layers::kMaterial, 1), "Copper (Aluminized)");
    ASSERT_TRUE(panel.SetLayerMaterial(1, 2));
    // The cell shows a name worked out again from the stored conductivity, not the entry that was
    // picked, so choosing the custom entry reads as pure copper here.
    EXPECT_EQ(Cell(panel.GetGrid(), Layers::kMaterial, 1), "Copper (Pure)");
    // The choice writes the material's density to the layer as well as its conductivity.
    EXPECT_DOUBLE_EQ(m_pcb->GetLayer(1)->m_dDensity, 9000.784);
}

TEST_F(CNewPcbPropsDlgTest, GridCellsTakeNumbersInDisplayUnitsWithinTheirRanges)
{
    // Quantity 9 is length. Typed and shown thicknesses and heights are in millimetres from here
    // on, while the layer's fields stay in metres.
    SelectUnit(9, "mm");
    CNewPcbPropsDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Layers& panel = dialog->GetLayersPanel();
    const double boardTop = m_pcb->GetBoardGroup()->GetSize().z;
    CNewPcbLayer& layer = *m_pcb->GetLayer(0);
    const double thickness = layer.m_dThickness;
    struct Case
    {
        const char* name;
        int col;
        std::string text;
        bool taken;
        double CNewPcbLayer::*field;
        double stored;
    };
    // The cases run in order on one layer and build on each other. A refused text must leave what
    // the last accepted one stored: "0,07" keeps the 5e-5 from "0.05", and 100.5 and -1 keep the
    // coverage of 55. The refused z is the board's own height in millimetres, so a layer cannot
    // start at the very top.
    const Case cases[] = {
        {"thickness in mm", Layers::kThickness, "0.05", true, &CNewPcbLayer::m_dThickness, 5e-5},
        {"not a number", Layers::kThickness, "0,07", false, &CNewPcbLayer::m_dThickness, 5e-5},
        {"coverage", Layers::kCoverage, "55", true, &CNewPcbLayer::m_dCoverage, 55.0},
        {"coverage over 100", Layers::kCoverage, "100.5", false, &CNewPcbLayer::m_dCoverage, 55.0},
        {"negative coverage", Layers::kCoverage, "-1", false, &CNewPcbLayer::m_dCoverage, 55.0},
        {"z inside the board", Layers::kZ, "0.2", true, &CNewPcbLayer::m_dZ, 2e-4},
        {"z past the board's top", Layers::kZ, std::to_string(boardTop * 1000.0), false,
         &CNewPcbLayer::m_dZ, 2e-4},
        {"conductivity", Layers::kConductivity, "200", true, &CNewPcbLayer::m_dConductivity, 200.0},
        // A uniform layer carries no current of its own.
        {"current of a uniform layer", Layers::kCurrent, "3", false, &CNewPcbLayer::m_dCurrent,
         0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(panel.EditLayerCell(0, c.col, CString(c.text.c_str())), c.taken);
        // Read after refused edits too, which shows that a refused text did not reach the layer.
        // The pointer to member lets each case name the field it watches.
        EXPECT_NEAR(layer.*c.field, c.stored, 1e-12);
    }
    (void)thickness;
    // 5e-5 m is 0.05 mm and is shown with four decimals.
    EXPECT_EQ(Cell(panel.GetGrid(), Layers::kThickness, 0), "0.0500");
    // The conductivity of 200 set by the loop belongs to no named material.
    EXPECT_EQ(Cell(panel.GetGrid(), Layers::kMaterial, 0), "Custom");
    // The name takes any text, an empty one too.
    EXPECT_TRUE(panel.EditLayerCell(0, Layers::kName, ""));
    EXPECT_TRUE(layer.m_strName.IsEmpty());
}

TEST_F(CNewPcbPropsDlgTest, AddLayerStacksOnTheTopLayer)
{
    CNewPcbLayer* top = m_pcb->GetLayer(m_pcb->GetLayerCount() - 1);
    // Height and thickness are set before the dialog opens, so that the place of the new layer can
    // be worked out exactly.
    top->m_dZ = 0.001;
    top->m_dThickness = 3.4e-5;
    CNewPcbPropsDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(dialog->GetLayersPanel(), Layers::IDC_ADD_LAYER));
    ASSERT_EQ(m_pcb->GetLayerCount(), 5);
    const CNewPcbLayer* added = m_pcb->GetLayer(4);
    // The new layer starts where the top one ends: 0.001 + 0.000034 = 0.001034 m.
    EXPECT_NEAR(added->m_dZ, 0.001034, 1e-12);
    EXPECT_EQ(std::string(added->m_strName.GetString()), "Signal");
    EXPECT_DOUBLE_EQ(added->m_dCoverage, 20.0);
    EXPECT_EQ(dialog->GetLayersPanel().GetGrid().GetNumberRows(), 5);
}

TEST_F(CNewPcbPropsDlgTest, ModesEnableTheirControls)
{
    // Mode 0 needs vias imported with the artwork, or the mode itself.
    {
        CNewPcbPropsDlg* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(Enabled(dialog->GetLayersPanel(), Layers::IDC_MODE_IMPORTED_VIAS));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        // Cancel has replaced the PCB object, so m_pcb must be fetched again before the via is
        // added; otherwise the via would go to the old object.
        m_pcb = Pcb();
        ASSERT_NE(m_pcb, nullptr);
    }
    // The via has to be in the board group before the dialog opens again, since the button's state
    // is checked right after opening.
    m_pcb->GetBoardGroup()->GetImportedVias().push_back({0.01, 0.01, 0.001});
    CNewPcbPropsDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Layers& panel = dialog->GetLayersPanel();
    EXPECT_TRUE(Enabled(panel, Layers::IDC_MODE_IMPORTED_VIAS));
    struct Case
    {
        int button;
        bool layers;
        bool typedK;
        bool vias;
    };
    // Manual mode takes typed conductivities and turns the layer controls off; the other modes do
    // the reverse, and the two via modes also enable the via controls. The stored mode numbers run
    // against this order: manual is 3, layers 2, vias 1 and imported vias 0.
    const Case cases[] = {
        {Layers::IDC_MODE_MANUAL, false, true, false},
        {Layers::IDC_MODE_LAYERS, true, false, false},
        {Layers::IDC_MODE_VIAS, true, false, true},
        {Layers::IDC_MODE_IMPORTED_VIAS, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(CHeadlessHost::Click(panel, c.button));
        for (const int id : {Layers::IDC_GRID, Layers::IDC_ADD_LAYER, Layers::IDC_REMOVE,
                             Layers::IDC_REMOVE_ALL, Layers::IDC_DIELECTRIC})
            EXPECT_EQ(Enabled(panel, id), c.layers) << id;
        EXPECT_EQ(Enabled(panel, Layers::IDC_K_IN_PLANE), c.typedK);
        EXPECT_EQ(Enabled(panel, Layers::IDC_K_THROUGH), c.typedK);
        EXPECT_EQ(Enabled(panel, Layers::IDC_VIAS), c.vias);
        // The mode reaches the board group at once.
        EXPECT_EQ(m_pcb->GetBoardGroup()->m_nConductionMode,
                  c.button == Layers::IDC_MODE_MANUAL   ? 3
                  : c.button == Layers::IDC_MODE_LAYERS ? 2
                  : c.button == Layers::IDC_MODE_VIAS   ? 1
                                                        : 0);
    }
}

TEST_F(CNewPcbPropsDlgTest, ManualModeAppliesTheTypedConductivity)
{
    CNewPcbPropsDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Layers& panel = dialog->GetLayersPanel();
    // The mode comes first, because the two conductivity fields are enabled in manual mode only.
    ASSERT_TRUE(CHeadlessHost::Click(panel, Layers::IDC_MODE_MANUAL));
    ASSERT_TRUE(CHeadlessHost::Type(panel, Layers::IDC_K_IN_PLANE, "12.5"));
    ASSERT_TRUE(CHeadlessHost::Type(panel, Layers::IDC_K_THROUGH, "0.75"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    double k[3] = {};
    double values[3] = {};
    // The in-plane value fills both k[0] and k[1], the through value k[2]; the other array is only
    // there because the call needs it.
    m_pcb->GetBoardGroup()->GetBoardProps(k, values);
    EXPECT_DOUBLE_EQ(k[0], 12.5);
    EXPECT_DOUBLE_EQ(k[1], 12.5);
    EXPECT_DOUBLE_EQ(k[2], 0.75);
    EXPECT_EQ(m_pcb->GetBoardGroup()->m_nConductionMode, 3);
}

TEST_F(CNewPcbPropsDlgTest, ChecksHoldInEveryModeButTheConductivitiesInModeZero)
{
    SetSwitches(true, true, false, true);
    // The case below 0 K types -5 and expects a limit of 0.0, which holds in this unit; another
    // unit would shift the number in the message.
    SelectTemperatureUnit(0);
    struct Case
    {
        const char* name;
        int mode;
        int field;
        const char* text;
        std::string message;
    };
    // The limits are not all of one kind: density and typed conductivity are refused with "greater
    // or equal" to 0, while emissivity and the custom dielectric must be strictly greater. The
    // last case is valid and must pass without a message.
    const Case cases[] = {
        {"emissivity 2 in mode 0", Layers::IDC_MODE_IMPORTED_VIAS, Layers::IDC_EMISSIVITY, "2",
         Expected(kLess, 1.0)},
        {"emissivity 0 in mode 3", Layers::IDC_MODE_MANUAL, Layers::IDC_EMISSIVITY, "0",
         Expected(kGreater, 0.0)},
        {"initial temperature below 0 K in mode 0", Layers::IDC_MODE_IMPORTED_VIAS,
         Layers::IDC_INITIAL_TEMPERATURE, "-5", Expected(kGreaterOrEqual, 0.0)},
        {"negative density in mode 3", Layers::IDC_MODE_MANUAL, Layers::IDC_DENSITY, "-5",
         Expected(kGreaterOrEqual, 0.0)},
        {"negative k in mode 3", Layers::IDC_MODE_MANUAL, Layers::IDC_K_IN_PLANE, "-1",
         Expected(kGreaterOrEqual, 0.0)},
        {"custom dielectric of 0 in mode 0", Layers::IDC_MODE_IMPORTED_VIAS,
         Layers::IDC_DIELECTRIC_K, "0", Expected(kGreater, 0.0)},
        {"emissivity 0.5 in mode 0", Layers::IDC_MODE_IMPORTED_VIAS, Layers::IDC_EMISSIVITY, "0.5",
         ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Done anew for each case and before opening: the button for mode 0 is off without an
        // imported via, and Cancel has given the tree another object since the last round.
        m_pcb->GetBoardGroup()->GetImportedVias().assign(1, {0.01, 0.01, 0.001});
        CNewPcbPropsDlg* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        Layers& panel = dialog->GetLayersPanel();
        // Chosen before the mode is clicked, because manual mode disables the dielectric list.
        ASSERT_TRUE(
            CHeadlessHost::Select(panel, Layers::IDC_DIELECTRIC, Layers::kCustomDielectric));
        ASSERT_TRUE(CHeadlessHost::Click(panel, c.mode));
        // A valid emissivity goes in first, so that the field of the case is the one at fault.
        // Where that field is the emissivity itself, the next line overwrites it.
        ASSERT_TRUE(CHeadlessHost::Type(panel, Layers::IDC_EMISSIVITY, "0.8"));
        ASSERT_TRUE(CHeadlessHost::Type(panel, c.field, c.text));
        // Clears what opening and typing may have raised, so that the count below covers Apply
        // alone.
        m_host.ClearMessageBoxes();
        // Read before Apply as the value a refused Apply must leave in place; the typed 0.8 must
        // not get through although it is valid by itself.
        const double emissivity = m_pcb->GetBoardGroup()->GetBoardBlockProps()->GetEmissivity();
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
        if (c.message.empty())
        {
            EXPECT_TRUE(Messages().empty());
        }
        else
        {
            // One bad field gives exactly one message.
            ASSERT_EQ(Messages().size(), 1U);
            EXPECT_EQ(Messages()[0], c.message);
            // Nothing was stored.
            EXPECT_EQ(m_pcb->GetBoardGroup()->GetBoardBlockProps()->GetEmissivity(), emissivity);
        }
        // Takes back what the accepted case stored as well, so that no case starts from the values
        // of another.
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        m_pcb = Pcb();
        ASSERT_NE(m_pcb, nullptr);
    }
}

TEST_F(CNewPcbPropsDlgTest, CancelAfterAddLayerAndApplyPutsTheFirstCopyBack)
{
    // An independent copy made before the dialog opens; the holder owns it, and it serves as the
    // reference for the comparison after Cancel.
    const ObjRefHolder<CNewPcbObj> before(static_cast<CNewPcbObj*>(m_pcb->Clone()));
    CNewPcbPropsDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Layers& panel = dialog->GetLayersPanel();
    ASSERT_TRUE(CHeadlessHost::Click(panel, Layers::IDC_ADD_LAYER));
    ASSERT_TRUE(panel.EditLayerCell(0, Layers::kCoverage, "77"));
    ASSERT_TRUE(CHeadlessHost::Click(panel, Layers::IDC_MODE_LAYERS));
    // Apply in the middle is the point of the test: the count goes from 4 to 5, Apply stores that,
    // another layer makes 6, and Cancel must still return to 4 and not to the applied 5.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    ASSERT_EQ(m_pcb->GetLayerCount(), 5);
    ASSERT_TRUE(CHeadlessHost::Click(panel, Layers::IDC_ADD_LAYER));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));

    // Fetched from the tree, since m_pcb no longer stands for the object there.
    CNewPcbObj* restored = Pcb();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetLayerCount(), 4);
    EXPECT_TRUE(restored->IsEqual(*before));
    // The mode clicked above was 2; 1 is the mode the board had when the dialog opened.
    EXPECT_EQ(restored->GetBoardGroup()->m_nConductionMode, 1);
    // The restored object also takes over as the current one, so commands that follow act on it
    // and not on the replaced object.
    EXPECT_EQ(doc.GetCurrentObject(), restored);
}

TEST_F(CNewPcbPropsDlgTest, TheDialogReopensOnThePageLastSaved)
{
    // The last page is kept outside any one dialog. Going through 1 and then 0 shows it change
    // both ways and leaves page 0 for the tests that run later.
    for (const int page : {1, 0})
    {
        CNewPcbPropsDlg* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        dialog->SelectPage(page);
        // OK is what saves the page; the selection is made before it.
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        EXPECT_EQ(CNewPcbPropsDlg::GetLastPage(), page);
        CNewPcbPropsDlg* again = Open();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetCurrentPage(), page);
        ASSERT_TRUE(CHeadlessHost::Click(*again, IDOK));
    }
}

TEST_F(CNewPcbPropsDlgTest, ArtworkLayersTakeTheirCoverageAndEntities)
{
    SelectUnit(9, "mm");
    // The default board is 0.2 x 0.4 m: traces of 0.024 m² cover 30 % of it.
    const TPoint3D board = m_pcb->GetBoardGroup()->GetSize();
    const double boardArea = board.x * board.y;
    CNewPcbPropsDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Layers& panel = dialog->GetLayersPanel();

    // The import is filled by hand in place of a reader's result: lengths in millimetres through
    // the unit index, but the thickness already in metres.
    TArtworkImport import;
    import.hasArtwork = true;
    import.materialIndex = 1;
    import.unitIndex = m_units->GetQuantity(9)->GetSelectedIndex();
    import.thickness = 7e-5;
    import.inverted = true;
    import.orientation = 0;
    TArtworkImportLayer traces;
    traces.name = "Top";
    traces.measured = true;
    // The extent is 100 x 100 mm, less than the copper area below. Measured against it, coverage
    // would come to 240 %, so the expected value shows that the board's area is the base.
    traces.extentArea = 1e4;
    // In square millimetres: 0.3 x 0.08 m² x 1e6 = 24000.
    traces.copperArea = 0.3 * boardArea * 1e6;
    traces.bounds = TBox2D({0.0, 0.0}, {100.0, 100.0});
    traces.lines.push_back({0.0, 10.0, 100.0, 10.0, 2.0, 200.0, 0});
    pcbartwork::TDXFPolygon pad;
    pad.points = {{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}};
    // One contour of four points; the 10 x 10 square has the area of 100 given below.
    pad.contourSizes = {4};
    pad.area = 100.0;
    traces.polygons.push_back(pad);
    // Has a name but no lines or polygons; it must not become a layer.
    TArtworkImportLayer empty;
    empty.name = "Empty";
    import.layers = {traces, empty};

    panel.ImportArtwork(import);
    // Four default layers and "Top"; "Empty" added nothing.
    ASSERT_EQ(m_pcb->GetLayerCount(), 5);
    const CNewPcbLayer* layer = m_pcb->GetLayer(4);
    EXPECT_EQ(std::string(layer->m_strName.GetString()), "Top");
    EXPECT_EQ(layer->m_nArtwork, 1);
    EXPECT_EQ(layer->m_nNegative, 1);
    // The artwork is inverted, so the 30 % covered by traces counts as open and 100 - 30 = 70 % is
    // copper.
    EXPECT_NEAR(layer->m_dCoverage, 70.0, 1e-9);
    // The area is stored in square metres and is not inverted: it remains that of the traces,
    // 0.024.
    EXPECT_NEAR(layer->m_dArtworkArea, 0.3 * boardArea, 1e-12);
    // Material index 1 is the aluminized copper, the same entry as in the layer grid's list.
    EXPECT_DOUBLE_EQ(layer->m_dConductivity, 83.0);
    EXPECT_DOUBLE_EQ(layer->m_dThickness, 7e-5);
    // The line and the polygon, one entity each.
    EXPECT_EQ(layer->GetEntityCount(), 2);
    EXPECT_EQ(Cell(panel.GetGrid(), Layers::kMaterial, 4), "Copper (Aluminized)");

    // No material chosen, or nothing read: no layer.
    import.materialIndex = -1;
    panel.ImportArtwork(import);
    import.materialIndex = 0;
    import.hasArtwork = false;
    // The material index is valid again here, so the missing artwork alone must stop the import.
    panel.ImportArtwork(import);
    EXPECT_EQ(m_pcb->GetLayerCount(), 5);
}

TEST_F(CNewPcbPropsDlgTest, ComponentTableListsEnabledResistorModelsDepthFirst)
{
    CGroupObj* group = new CGroupObj;
    group->SetName("Parts");
    CCompObj* first = AddResistor(m_pcb, "R1", TPoint3D(0.01, 0.02, 0.0016));
    // The group is in the tree before R2 is added to it, and between R1 and R3, so the walk has to
    // go down into it before it reaches R3.
    m_pcb->AddChild(group);
    CCompObj* nested = AddResistor(group, "R2", TPoint3D(0.0, 0.0, 0.0));
    CCompObj* off = AddResistor(m_pcb, "R3", TPoint3D(0.0, 0.0, 0.0));
    // The first argument sets flags and the second clears them: R3 is disabled here and enabled
    // again by the swapped call below.
    off->ModifyFlags(NODE_DISABLED, 0);
    (void)first;
    (void)nested;

    const Array<CCompObj*> rows = CResistorModelCollector::Collect(m_pcb);
    ASSERT_EQ(rows.GetCount(), 2);
    EXPECT_EQ(rows[0], first);
    EXPECT_EQ(rows[1], nested);
    off->ModifyFlags(0, NODE_DISABLED);
    // Only the flag kept R3 out: once it is cleared, all three are collected.
    EXPECT_EQ(CResistorModelCollector::Collect(m_pcb).GetCount(), 3);
    // Disabled again before the dialog opens, so that its table is filled with two rows.
    off->ModifyFlags(NODE_DISABLED, 0);

    CNewPcbPropsDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Table& table = dialog->GetComponentsPanel();
    ASSERT_EQ(table.GetGrid().GetNumberRows(), 2);
    EXPECT_EQ(Cell(table.GetGrid(), Table::kName, 1), "R2");
    double x = 0.0;
    ASSERT_TRUE(table.GetCellValue(0, Table::kXOnBoard, x));
    // The column counts from the board's origin, so the board group's own offset is taken off the
    // resistor's 0.01.
    EXPECT_NEAR(x, 0.01 - m_pcb->GetBoardGroup()->GetTransform().GetTranslation().x, 1e-12);
}

TEST_F(CNewPcbPropsDlgTest, ComponentTableEditsInDisplayUnits)
{
    SelectUnit(9, "mm");
    SelectUnit(14, "kW");
    CCompObj* resistor = AddResistor(m_pcb, "R1", TPoint3D(0.0, 0.0, 0.0016));
    CNewPcbPropsDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Table& table = dialog->GetComponentsPanel();
    auto& props = *dynamic_cast<CProps_RES*>(resistor->GetProps());
    struct Case
    {
        const char* name;
        int col;
        const char* text;
        bool taken;
        const char* message;
    };
    // All cases edit row 0 of the same resistor, and the checks after the loop read the sum of
    // them. Blanks around a number, as in " 7.5 ", are allowed; a refused text raises exactly one
    // message and an accepted one none.
    const Case cases[] = {
        {"length in mm", Table::kLength, "25", true, nullptr},
        {"zero height", Table::kHeight, "0", true, nullptr},
        {"negative width", Table::kWidth, "-1", false, "Please enter a number greater than 0"},
        {"not a number", Table::kRjb, "abc", false, "Please enter a number"},
        {"power in kW", Table::kPower, "2", true, nullptr},
        {"Rjc", Table::kRjc, " 7.5 ", true, nullptr},
        {"x on the board", Table::kXOnBoard, "30", true, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_host.ClearMessageBoxes();
        EXPECT_EQ(table.EditCell(0, c.col, c.text), c.taken);
        if (c.message)
        {
            ASSERT_EQ(Messages().size(), 1U);
            EXPECT_EQ(Messages()[0], c.message);
        }
        else
        {
            EXPECT_TRUE(Messages().empty());
        }
    }
    EXPECT_NEAR(resistor->GetSize().x, 0.025, 1e-12);
    // Still the starting width, because -1 was refused.
    EXPECT_NEAR(resistor->GetSize().y, 0.02, 1e-12);
    EXPECT_DOUBLE_EQ(resistor->GetSize().z, 0.0);
    // 2 kW is stored as 2000 W, and the heat source is in mode 0 after the edit.
    EXPECT_NEAR(props.GetHeatSource().GetTemperaturePower().GetIndependentValue(), 2000.0, 1e-9);
    EXPECT_EQ(props.GetHeatSource().GetMode(), 0);
    EXPECT_DOUBLE_EQ(props.GetResistanceJC(), 7.5);
    double x = 0.0;
    ASSERT_TRUE(table.GetCellValue(0, Table::kXOnBoard, x));
    // The 30 typed in millimetres reads back as 0.03 m from the board's origin, without going
    // through the display unit.
    EXPECT_NEAR(x, 0.03, 1e-12);
    EXPECT_EQ(Cell(table.GetGrid(), Table::kLength, 0), "25");

    // A component that went meanwhile is not edited.
    const ObjRefHolder<CNodeObj> gone = RemoveFromParent(resistor);
    EXPECT_FALSE(table.EditCell(0, Table::kLength, "40"));
    EXPECT_NEAR(resistor->GetSize().x, 0.025, 1e-12);
}

TEST_F(CNewPcbPropsDlgTest, AddedResistorsGetNumberedNames)
{
    CNewPcbPropsDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Table& table = dialog->GetComponentsPanel();
    ASSERT_TRUE(CHeadlessHost::Click(table, Table::IDC_ADD_RESISTOR));
    ASSERT_TRUE(CHeadlessHost::Click(table, Table::IDC_ADD_RESISTOR));
    // The grid takes up each new resistor at once, without Apply.
    ASSERT_EQ(table.GetGrid().GetNumberRows(), 2);
    EXPECT_EQ(Cell(table.GetGrid(), Table::kName, 0), "U1");
    EXPECT_EQ(Cell(table.GetGrid(), Table::kName, 1), "U2");
    // The name column is never edited.
    ASSERT_TRUE(table.GetGrid().GotoCell(Table::kName, 0));
    // Editing starts on the grid's current cell, so the cell is chosen first, column before row.
    EXPECT_FALSE(table.StartCellEdit());
    ASSERT_TRUE(table.GetGrid().GotoCell(Table::kLength, 0));
    EXPECT_TRUE(table.StartCellEdit());
}
