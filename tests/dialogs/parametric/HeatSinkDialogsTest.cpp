// The pin-fin and plate-fin heat sinks' dialogs on inserted heat sinks: each page's checks at
// and across their limits, the fit of the fins after all pages, the bonded and cast switch,
// tapered tips, Cancel after Apply, after a material edit and after a refused OK, and the
// "&Library" button with a scripted picker over a heat sinks library of our own.
#include "dialogs/parametric/CPinFinHeatSinkDlg.h"
#include "dialogs/parametric/CPlateFinHeatSinkDlg.h"
#include "dialogs/parametric/HeatSinkPanels.h"

#include "tests/dialogs/parametric/ParametricDialogTestSupport.h"

#include "objects/parametric/CHeatSinkPinsLayout.h"
#include "objects/parametric/CHeatSinkPinsObj.h"

#include "model/IPropsDialogs.h"
#include "model/library/CObjLib.h"
#include "model/materials/CMaterialSolid.h"
#include "model/props/CProps_CTR.h"
#include "model/props/CProps_SBL.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CContainerObj.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
// Messages are compared verbatim, and this one differs from the next by the full stop alone: the
// base page ends its text with one, the zero checks of the other pages do not.
constexpr const char* kAboveZero = "Please enter a number greater than 0";
constexpr const char* kBaseAboveZero = "Please enter a number greater than 0.";
constexpr const char* kAboveOne = "Please enter a number greater than 1.";
constexpr const char* kNotNegative = "Please specify a number greater or equal to 0";
constexpr const char* kOneOffset = "At least one of the offsets must be equal to 0";
constexpr const char* kTipTooWide = "Please specify Tip Width less than Pin/Fin Width.";
constexpr const char* kDoesNotFit = "Settings don't fit specified base size, decrease number of "
                                    "pins,\nremove margins and offsets or decrease pin size.";
constexpr const char* kGrooveTooNarrow = "Please specify Groove Width greater than Fin Width";

/// One control change on a page: a text typed (or set, when the control is hidden or
/// disabled), or a button clicked when the text is null.
struct TEdit
{
    // Counted from 0, and the two dialogs number their pages differently. Margins are on page 2
    // for pins but on page 3 for plates, whose page 2 has the bonded switch; the cells are on page
    // 3 for pins and page 4 for plates.
    int page;
    int id;
    const char* text;
};

class HeatSinkDialogsTest : public CParametricDialogTest
{
protected:
    // Makes the newly inserted heat sink the one Sink() finds. Google Test's ASSERT macros cannot
    // be used in a function that returns a value, so a failure is recorded here and the callers
    // stop on the null themselves.
    CHeatSinkPinsObj* InsertSink(bool pins)
    {
        auto* sink = dynamic_cast<CHeatSinkPinsObj*>(Insert(pins ? 32950 : 32949));
        EXPECT_NE(sink, nullptr);
        if (sink)
            m_name = sink->GetName().str();
        return sink;
    }
    // Searches by m_name, so after a rename by Apply or by the library a test must either update
    // m_name first or use a pointer it took earlier.
    CHeatSinkPinsObj& Sink() const
    {
        return *dynamic_cast<CHeatSinkPinsObj*>(Interior(m_name.c_str()));
    }
    // Gives the dialog as the base class that the pin and plate dialogs share, so one test can
    // drive both. A dialog of another type, or none, is recorded as a failure and returned as
    // null.
    CHeatSinkDlgBase* OpenSink()
    {
        auto* dialog = dynamic_cast<CHeatSinkDlgBase*>(OpenProperties());
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // Carries out one control change; it does not press the Apply button. An ASSERT that fails in
    // here returns from this function alone, and the calling test goes on.
    static void Apply(CHeatSinkDlgBase& dialog, const TEdit& edit)
    {
        CWnd& page = *dialog.GetPage(edit.page);
        // The page is brought to the front before its control is used, as a user would do. Setting
        // the text directly is left for fields that the current settings hide or disable, such as
        // the plate-length cells of pins.
        dialog.GetAdaptor().SelectPage(edit.page);
        if (!edit.text)
        {
            ASSERT_TRUE(CHeadlessHost::Click(page, edit.id));
            return;
        }
        if (!CHeadlessHost::Type(page, edit.id, edit.text))
            page.SetDlgItemText(edit.id, edit.text);
    }

    std::string m_name;
};
} // namespace

TEST_F(HeatSinkDialogsTest, EachPagesChecksAndTheFitAfterAllPages)
{
    struct Case
    {
        const char* what;
        // Chooses the dialog along with the heat sink: true gives four pages, false gives five.
        bool pins;
        std::vector<TEdit> edits;
        /// Empty: accepted.
        std::string message;
        /// The page shown after the refusal.
        int page;
    };
    // The edits of a row run in order, so tapering is switched on before the tip width is entered.
    // Equal widths are not treated alike: a tip of 0.01 on a pin of 0.01 passes, while bonded fins
    // of 0.015, as wide as their grooves, are refused. A failed fit has one text but two places:
    // too many pins lead to page 1, margins of 0.06 + 0.06 to page 3.
    const Case cases[] = {
        {"base width 0", true, {{0, 10438, "0"}}, kBaseAboveZero, 0},
        {"base thickness negative", false, {{0, 10440, "-0.01"}}, kBaseAboveZero, 0},
        {"one pin widthwise", true, {{1, 10416, "1"}}, kAboveOne, 1},
        {"one pin lengthwise", true, {{1, 10418, "1"}}, kAboveOne, 1},
        {"one plate", false, {{1, 10416, "1"}}, kAboveOne, 1},
        {"pin length 0", true, {{1, 10427, "0"}}, kAboveZero, 1},
        {"plate height 0", false, {{1, 10429, "0"}}, kAboveZero, 1},
        {"tapered tip wider than the pin", true, {{1, 11033, nullptr}, {1, 11034, "0.011"}},
         kTipTooWide, 1},
        {"tapered tip as wide as the pin", true, {{1, 11033, nullptr}, {1, 11034, "0.01"}}, "",
         0},
        {"tip wider but not tapered", false, {{1, 11034, "0.02"}}, "", 0},
        {"negative margin", true, {{2, 10414, "-0.001"}}, kNotNegative, 2},
        {"negative plate margin", false, {{3, 10413, "-0.001"}}, kNotNegative, 3},
        {"both offsets", true, {{2, 10422, "0.001"}, {2, 10423, "0.001"}}, kOneOffset, 2},
        {"one negative offset", true, {{2, 10422, "-0.001"}}, "", 0},
        {"hidden plate-length cells of pins", true, {{3, 11271, "0"}}, kAboveZero, 3},
        {"cells between plates", false, {{4, 11269, "0"}}, kAboveZero, 4},
        // Twenty pins of 0.01 on 0.11: a pitch of 0.0053, below the pin width.
        {"pins wider than their pitch", true, {{1, 10416, "20"}}, kDoesNotFit, 1},
        {"margins longer than the base", false, {{3, 10414, "0.06"}, {3, 10413, "0.06"}},
         kDoesNotFit, 3},
        {"bonded fins as wide as the grooves", false,
         {{2, 11037, nullptr}, {1, 10426, "0.015"}}, kGrooveTooNarrow, 2},
        {"bonded groove depth 0", false, {{2, 11037, nullptr}, {2, 11041, "0"}}, kAboveZero, 2},
        {"cast skips the groove checks", false, {{2, 11041, "0"}, {2, 11040, "0"}}, "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_host.ClearMessageBoxes();
        // Each row gets a heat sink of its own, because an accepted row is not undone and leaves
        // its changes in place.
        ASSERT_NE(InsertSink(c.pins), nullptr);
        const CHeatSinkPinsLayout saved(*Sink().GetHeatSinkLayout());
        const std::string name = m_name;
        CHeatSinkDlgBase* dialog = OpenSink();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetPageCount(), c.pins ? 4 : 5);
        for (const TEdit& edit : c.edits)
            Apply(*dialog, edit);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        if (c.message.empty())
        {
            EXPECT_TRUE(Messages().empty()) << LastMessage();
            EXPECT_EQ(doc.GetEditDialog(), nullptr);
            continue;
        }
        EXPECT_EQ(LastMessage(), c.message);
        // A refusal must turn to the page of the failing check, whichever page was edited last:
        // the row with bonded fins as wide as the grooves ends its edits on page 1 and must show
        // page 2.
        EXPECT_EQ(dialog->GetAdaptor().GetCurrentPage(), c.page);
        ASSERT_EQ(doc.GetEditDialog(), dialog);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        // Whatever the pages stored before the refusal, the heat sink is as it was.
        EXPECT_TRUE(Sink().GetHeatSinkLayout()->IsEqual(saved));
        EXPECT_EQ(Sink().GetName(), CString(name.c_str()));
    }
}

TEST_F(HeatSinkDialogsTest, PinsAppliedAreOneUndoStep)
{
    ASSERT_NE(InsertSink(true), nullptr);
    const int records = doc.GetUndo().GetRecordCount();
    CHeatSinkDlgBase* dialog = OpenSink();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Text(*dialog->GetPage(3), 11276), "Between Pins");
    EXPECT_FALSE(Shown(*dialog->GetPage(3), 11274));
    Apply(*dialog, {1, 10416, "4"});
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_EQ(Sink().GetHeatSinkLayout()->FinsX, 4);
    // The pin field rebuilt: 4 x 5 pins.
    EXPECT_EQ(Sink().GetChild(1)->AsGroupObj()->GetChildCount(), 20);
    // Entered after Apply in the same dialog, so OK builds on the applied 4 and gives 4 x 3 = 12
    // pins.
    Apply(*dialog, {1, 10418, "3"});
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Sink().GetChild(1)->AsGroupObj()->GetChildCount(), 12);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    // One undo passes over the applied state, from 4 x 3 pins straight to the inserted 5 x 5 = 25.
    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(Sink().GetHeatSinkLayout()->FinsX, 5);
    EXPECT_EQ(Sink().GetChild(1)->AsGroupObj()->GetChildCount(), 25);
}

TEST_F(HeatSinkDialogsTest, CancelRestoresLayoutAndName)
{
    // Needed by the row that clicks the base material's button. It must outlive its registration,
    // which is why it is declared first.
    CDensityDialogs densities;
    TScopedRegistration<IPropsDialogs> registration(densities);
    struct Case
    {
        const char* what;
        std::vector<TEdit> edits;
        /// Pressed before Cancel; 0 for none.
        int button;
    };
    // The middle row presses nothing before Cancel, so it covers a change that reaches the working
    // copy without Apply. In the last row OK is refused, since 40 pins cannot fit where 20 already
    // do not.
    const Case cases[] = {
        {"after Apply", {{0, 10415, "Renamed"}, {1, 10416, "3"}}, CPropDlgBase::kApplyCommand},
        {"after the base material's dialog", {{0, 10442, nullptr}}, 0},
        {"after a refused OK", {{0, 10415, "Renamed"}, {1, 10416, "40"}}, IDOK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_NE(InsertSink(true), nullptr);
        // Held by pointer because Apply renames the object in the first row while m_name keeps the
        // old name.
        CHeatSinkPinsObj* const sink = &Sink();
        const CHeatSinkPinsLayout saved(*sink->GetHeatSinkLayout());
        const CString name = sink->GetName();
        CHeatSinkDlgBase* dialog = OpenSink();
        ASSERT_NE(dialog, nullptr);
        for (const TEdit& edit : c.edits)
            Apply(*dialog, edit);
        if (c.button)
        {
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, c.button));
        }
        // Neither Apply nor a refused OK may close the dialog, or the Cancel below would go to one
        // that is gone.
        ASSERT_EQ(doc.GetEditDialog(), dialog);
        // Taken after the button, so in the first row these are the parts Apply made, not the
        // inserted ones. A difference after Cancel then shows that Cancel itself rebuilt them.
        const std::vector<const CNodeObj*> before = Parts(*sink);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        EXPECT_TRUE(sink->GetHeatSinkLayout()->IsEqual(saved));
        EXPECT_EQ(sink->GetName(), name);
        // The inserted 5 x 5 pins, also in the row where Apply had cut them to 3 x 5.
        EXPECT_EQ(sink->GetChild(1)->AsGroupObj()->GetChildCount(), 25);
        // The working copy had changed: the parts are rebuilt from the saved layout.
        EXPECT_NE(Parts(*sink), before);
    }
}

// Material... of bonded fins offers a solid conducting as the adhesive does and takes the
// chosen material's conductivity; without a picker, or for cast fins, it is disabled.
TEST_F(HeatSinkDialogsTest, MaterialSetsTheAdhesiveConductivity)
{
    constexpr int kBonded = 11037;
    constexpr int kPickMaterial = 11042;
    constexpr int kAdhesive = 11054;
    // Plate fins are needed here, because the bonded switch is on page 2 of the plate dialog. They
    // start as cast, so the material button is disabled at first.
    ASSERT_NE(InsertSink(false), nullptr);
    CHeatSinkDlgBase* dialog = OpenSink();
    ASSERT_NE(dialog, nullptr);
    CWnd& type = *dialog->GetPage(2);
    dialog->GetAdaptor().SelectPage(2);
    EXPECT_FALSE(Enabled(type, kPickMaterial));
    // Bonding alone does not enable the button, as m_propHost has no picker yet. The picker is put
    // in place before the dialog is opened a second time.
    ASSERT_TRUE(CHeadlessHost::Click(type, kBonded));
    EXPECT_FALSE(Enabled(type, kPickMaterial)) << "no picker";
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));

    // Stays at -1 unless the picker runs and reads a value, so a picker that was not called cannot
    // pass for the 1.25 expected later.
    double offered = -1.0;
    // Plays the user's choice: it reads the value the dialog offers, then overwrites the offered
    // material in place. It answers false if that material is not a solid or does not give the
    // property. It writes to a local through a reference, so it must not be called once the test
    // body has ended.
    m_propHost.picker = [&offered](CMaterialObj& material, CMaterialObj*, bool&)
    {
        auto* solid = dynamic_cast<CMaterialSolid*>(&material);
        if (!solid || !material.GetDoubleProperty(2, &offered))
            return false;
        solid->Init(CString("Silver epoxy"), 3.5, 3.5, 3.5, 2500.0, 800.0, 0);
        return true;
    };
    dialog = OpenSink();
    ASSERT_NE(dialog, nullptr);
    CWnd& page = *dialog->GetPage(2);
    dialog->GetAdaptor().SelectPage(2);
    ASSERT_TRUE(CHeadlessHost::Click(page, kBonded));
    ASSERT_TRUE(Enabled(page, kPickMaterial));
    if (!CHeadlessHost::Type(page, kAdhesive, "1.25"))
        page.SetDlgItemText(kAdhesive, "1.25");
    // One click covers both directions: the 1.25 in the field goes out with the offered material,
    // and the 3.5 of the chosen one comes back into the field.
    ASSERT_TRUE(CHeadlessHost::Click(page, kPickMaterial));
    EXPECT_DOUBLE_EQ(offered, 1.25);
    EXPECT_EQ(Text(page, kAdhesive), "3.5");
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_TRUE(Messages().empty()) << LastMessage();
    // The text in the field does not show that the value was stored, so it is read back from the
    // layout after OK.
    const auto* adhesive =
        dynamic_cast<const CProps_CTR*>(Sink().GetHeatSinkLayout()->AdhesiveProps.Get());
    ASSERT_NE(adhesive, nullptr);
    EXPECT_DOUBLE_EQ(adhesive->GetInterfaceConductivity(), 3.5);
}

TEST_F(HeatSinkDialogsTest, LibraryFillsThePagesFromAHeatSinkOnly)
{
    TempFolder folder{"sorvik-heatsinks"};
    m_propHost.libraryFolder = folder.Path().string();
    {
        // The inner block ends the life of this library before a dialog reads the file it saved.
        CObjLib library(nullptr);
        ASSERT_TRUE(library.New());
        ObjRefHolder<CHeatSinkPinsObj> sink(new CHeatSinkPinsObj);
        sink->SetPinFins(false);
        // The base takes half of the 0.03 given here as its thickness, which is the 0.015 expected
        // after the pick.
        sink->GetHeatSinkLayout()->SetDefaultsWithSize(nullptr, 0.06, 0.08, 0.03);
        sink->Regenerate();
        sink->SetName("HS-60x80");
        // The order of adding matters: the picker selects by index and counts on the heat sink
        // being child 0 and the block child 1.
        library.GetContent()->AddChild(sink.Get());
        ObjRefHolder<CCompObj> block = CreateComponent(0, GEOM_BOX);
        block->SetName("Block");
        library.GetContent()->AddChild(block.Get());
        ASSERT_TRUE(library.Save((folder.Path() / CPlateFinHeatSinkDlg::kLibraryFileName).c_str()));
    }
    // Captured by reference, so changing it between two clicks changes what the same picker
    // returns.
    int pick = 0;
    m_propHost.objectPicker = [&pick](CContainerObj& content, std::vector<CNodeObj*>& chosen)
    {
        chosen.push_back(content.GetChild(pick));
        return true;
    };
    ASSERT_NE(InsertSink(false), nullptr);
    const CHeatSinkPinsLayout saved(*Sink().GetHeatSinkLayout());

    // Another kind chosen: nothing changes.
    pick = 1;
    CHeatSinkDlgBase* dialog = OpenSink();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Enabled(*dialog, CPlateFinHeatSinkDlg::IDC_LIBRARY));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPlateFinHeatSinkDlg::IDC_LIBRARY));
    // This looks at the layout the object holds while the dialog is open, so values written there
    // without Apply would be noticed too.
    EXPECT_TRUE(Sink().GetHeatSinkLayout()->IsEqual(saved));
    EXPECT_FALSE(dialog->IsApplied());

    // The heat sink chosen: its values come in and are applied.
    pick = 0;
    // The same dialog is used again, so an unsuitable choice must leave it working.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPlateFinHeatSinkDlg::IDC_LIBRARY));
    EXPECT_EQ(Text(*dialog->GetPage(0), 10415), "HS-60x80");
    m_name = "HS-60x80";
    // Refers to the layout held while the dialog is open, so it is read before Cancel puts the
    // saved one back.
    const CHeatSinkPinsLayout& taken = *Sink().GetHeatSinkLayout();
    EXPECT_DOUBLE_EQ(taken.BaseSizeX, 0.06);
    EXPECT_DOUBLE_EQ(taken.BaseSizeY, 0.08);
    EXPECT_DOUBLE_EQ(taken.BaseThickness, 0.015);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));

    // A library that does not open leaves the button without effect.
    std::ofstream(folder.Path() / CPlateFinHeatSinkDlg::kLibraryFileName, std::ios::trunc)
        << "not a library";
    // The stream that overwrote the file was a temporary and closed at the end of its statement,
    // so the new content is written before the dialog opens.
    dialog = OpenSink();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPlateFinHeatSinkDlg::IDC_LIBRARY));
    EXPECT_FALSE(dialog->IsApplied());
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
}
