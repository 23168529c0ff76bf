// The "IC Package" dialog on packages inserted through the document: opening and cancelling,
// Apply without a change, undo steps, type changes to every type and back, the checks of every
// panel at and across their limits (the failing page shown, the field focused), the compact
// switch through the real resistor-network solver, and the Rjb estimate.
#include "dialogs/packages/CChipEditPage_Bga_Compact.h"
#include "dialogs/packages/CChipFieldsPage.h"
#include "dialogs/packages/CChipPropsTabs_Res.h"
#include "dialogs/packages/CChipPropsTabs_DEL.h"
#include "dialogs/packages/CRjbCalculator.h"
#include "dialogs/packages/IChipsLibraryBrowser.h"
#include "dialogs/properties/CLinearFuncDlg.h"
#include "dialogs/properties/ThermalDialogIds.h"

#include "tests/dialogs/packages/ChipDialogTestSupport.h"

#include "objects/packages/CChipObjLayout_Bga.h"
#include "objects/packages/CChipObjLayout_DEL.h"
#include "objects/packages/CChipObjLayout_Dip.h"
#include "objects/packages/CChipObjLayout_Qfp.h"
#include "objects/packages/CChipObjLayout_RES.h"
#include "objects/packages/CChipObjLayout_TO2.h"
#include "objects/packages/CCompactModel.h"
#include "objects/packages/PackageParts.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"
#include "document/IUndoHost.h"

#include "model/materials/BuiltInMaterialRows.h"
#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialSurface.h"
#include "model/materials/MaterialProperties.h"
#include "model/props/CProps_HSx.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_SBL.h"
#include "model/tree/CCompObj.h"

#include "platform/CStringTable.h"
#include "platform/window/CGridCtrl.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
// Gives the text of a string resource as a std::string, so a case can name the expected message by
// its id and compare it with the text the dialog showed.
std::string Message(unsigned int id)
{
    return LoadResString(id).str();
}

// Fixture for the dialog tests: packages are inserted into the document and edited through the
// dialog's own controls, so a test sees the same path of load, check and save that a user's clicks
// take.
class ChipObjPropsDlgTest : public CChipDialogTest
{
protected:
    /// A package of the type, made through the dialog (type chosen, OK).
    CChipObj* InsertOfType(int type)
    {
        // A fresh insertion already has type 0, so that type, like a failed insertion with its
        // null pointer, returns at once without opening the dialog. Tests that loop from 0
        // therefore meet an untouched package on their first pass.
        CChipObj* chip = InsertPackage();
        if (!chip || type == 0)
            return chip;
        CChipObjPropsDlg* dialog = OpenChip();
        if (!dialog)
            return nullptr;
        ChooseType(*dialog, type);
        // The checks here are EXPECT and not ASSERT because the function returns a pointer, and a
        // gtest ASSERT compiles only in a function returning void. Callers test the result for
        // null themselves.
        EXPECT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        EXPECT_EQ(doc.GetEditDialog(), nullptr);
        // The chip is asked for again after OK instead of returning the pointer from the
        // insertion, so the caller gets the object as it stands after the type change.
        return &Chip();
    }
    // A clone owned by the holder, not a second reference to the object's layout. Edits that reach
    // the object later leave it alone, which makes it usable as the "before" side of IsEqual.
    ObjRefHolder<CObjLayout> LayoutCopy() const { return CloneLayout(Chip().GetLayout()); }
};

TEST_F(ChipObjPropsDlgTest, OpeningAndCancellingChangesNothingAndSendsNoHint)
{
    // Starts at 0, so the untouched two-resistor package is covered along with the types made
    // through the dialog. Every pass inserts a package of its own into the same document.
    for (int type = 0; type < CChipObjPropsDlg::kTypeCount; ++type)
    {
        SCOPED_TRACE(type);
        ASSERT_NE(InsertOfType(type), nullptr);
        const ObjRefHolder<CObjLayout> before = LayoutCopy();
        // Kept as addresses: the later comparison asks whether these are the same part objects,
        // not whether they have equal values. Parts that were thrown away and built again would
        // normally differ here even with an unchanged layout.
        const std::vector<const CNodeObj*> parts = Parts(Chip());
        // Counted after the insertion, and the hints are cleared at the same point. What
        // InsertOfType recorded and sent is thereby left out, and what remains is the work of the
        // one open and cancel below.
        const int records = doc.GetUndo().GetRecordCount();
        recorder.hints.clear();
        CChipObjPropsDlg* dialog = OpenChip();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetCurrentType(), type);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        EXPECT_TRUE(Chip().GetLayout()->IsEqual(*before));
        EXPECT_EQ(Parts(Chip()), parts);
        EXPECT_TRUE(recorder.hints.empty());
        EXPECT_EQ(doc.GetUndo().GetRecordCount(), records);
    }
}

// Every page loads the layout and saves it back unchanged: Apply finds nothing different and
// rebuilds nothing.
TEST_F(ChipObjPropsDlgTest, ApplyWithoutChangeDoesNotRegenerate)
{
    for (int type = 0; type < CChipObjPropsDlg::kTypeCount; ++type)
    {
        SCOPED_TRACE(type);
        ASSERT_NE(InsertOfType(type), nullptr);
        const ObjRefHolder<CObjLayout> before = LayoutCopy();
        const std::vector<const CNodeObj*> parts = Parts(Chip());
        CChipObjPropsDlg* dialog = OpenChip();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, CChipObjPropsDlg::IDC_CHIP_APPLY));
        // Shows that Apply was accepted. A refused Apply would leave the parts alone as well, and
        // the comparison of the parts would then prove nothing.
        EXPECT_EQ(Messages(), std::vector<std::string>());
        EXPECT_EQ(Parts(Chip()), parts);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        EXPECT_TRUE(Chip().GetLayout()->IsEqual(*before));
        // Compared a second time because Cancel after an Apply has its own way back, and that way
        // must not rebuild the parts either when there was nothing to take back.
        EXPECT_EQ(Parts(Chip()), parts);
    }
}

// Apply and OK of one dialog push what they change as one step of the document's history.
TEST_F(ChipObjPropsDlgTest, ApplyAndOkAreOneUndoStep)
{
    ASSERT_NE(InsertPackage(), nullptr);
    // The insertion's own records are already in this count, so the test can ask for exactly one
    // more after Apply and OK together.
    const int records = doc.GetUndo().GetRecordCount();
    CChipObjPropsDlg* dialog = OpenChip();
    ASSERT_NE(dialog, nullptr);
    // An edit names the page, the control and the text to type. This one is saved by Apply and the
    // next, on another field, by OK, so both buttons have a real change to push.
    Edit(*dialog, {0, CChipEditPage_RES_Package::IDC_JUNCTION_BOARD, "7.5"});
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CChipObjPropsDlg::IDC_CHIP_APPLY));
    Edit(*dialog, {0, CChipEditPage_RES_Package::IDC_JUNCTION_CASE, "2.5"});
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    ASSERT_EQ(doc.GetEditDialog(), nullptr);
    // A cast to a reference throws std::bad_cast when the layout has another type, so the test
    // fails here instead of reading through a null pointer.
    const auto& layout = dynamic_cast<const CChipObjLayout_RES&>(*Chip().GetLayout());
    EXPECT_EQ(layout.GetResistorProps()->GetResistanceJB(), 7.5);
    EXPECT_EQ(layout.GetResistorProps()->GetResistanceJC(), 2.5);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    // One undo has to take back both edits: 7.5 and 2.5 return to the 5.0 that the fresh package
    // started with. If Apply and OK had made two steps, the junction-to-board value would still be
    // 7.5.
    doc.GetUndo().OnEditUndo();
    // The layout is fetched anew after the undo. The earlier reference is not used again, since it
    // need not refer to the layout now in force.
    const auto& undone = dynamic_cast<const CChipObjLayout_RES&>(*Chip().GetLayout());
    EXPECT_EQ(undone.GetResistorProps()->GetResistanceJB(), 5.0);
    EXPECT_EQ(undone.GetResistorProps()->GetResistanceJC(), 5.0);
}

// A type change builds, at OK, a layout of the type from the document's defaults and the new
// type's pages, named at once; the way back gives a two-resistor layout again.
TEST_F(ChipObjPropsDlgTest, TypeChangeToEachTypeAndBack)
{
    // Begins at 1 because type 0 is what an insertion gives without any change of type. Each pass
    // goes from two-resistor to the type in InsertOfType, then back to two-resistor below.
    for (int type = 1; type < CChipObjPropsDlg::kTypeCount; ++type)
    {
        SCOPED_TRACE(type);
        CChipObj* chip = InsertOfType(type);
        ASSERT_NE(chip, nullptr);
        const auto* layout = chip->GetChipLayout();
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->GetType(), type);
        // The layout carries a name of its own beside the object's, and the two must agree right
        // after the type change, without a further edit of the name.
        EXPECT_EQ(layout->Name, chip->GetName());
        // Proves that the new layout was also built into parts, not merely stored on the object.
        EXPECT_GT(chip->GetGeneratedCount(), 0);
        // The pages' initial sets: the die conducts as the pages start it, not as the
        // material row of the layout's own defaults.
        if (const CModelProps* die = layout->GetPowerProps(); die && type >= 2)
        {
            EXPECT_DOUBLE_EQ(PackagePropsConductivity(die), 151.1);
        }

        CChipObjPropsDlg* dialog = OpenChip();
        ASSERT_NE(dialog, nullptr);
        // The type has to be chosen before the edit. The choice brings up another panel, and page
        // 0 with its junction-to-side field belongs to the two-resistor panel.
        ChooseType(*dialog, 0);
        Edit(*dialog, {0, CChipEditPage_RES_Package::IDC_JUNCTION_SIDE, "3"});
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        ASSERT_EQ(doc.GetEditDialog(), nullptr);
        const auto* back = dynamic_cast<const CChipObjLayout_RES*>(Chip().GetLayout());
        ASSERT_NE(back, nullptr);
        // The 3 was typed on a page that came up with the type change, so finding it here shows
        // that OK saves the new type's pages and does not stop at a layout of defaults.
        EXPECT_EQ(back->GetResistorProps()->GetResistanceJS(), 3.0);
        EXPECT_EQ(back->Name, Chip().GetName());
    }
}

TEST_F(ChipObjPropsDlgTest, ApplyThenCancelRestoresLayoutAndName)
{
    ASSERT_NE(InsertPackage(), nullptr);
    // Layout and name are both recorded before the dialog opens, as Apply is about to change both
    // on the object itself.
    const ObjRefHolder<CObjLayout> before = LayoutCopy();
    const CString name = Chip().GetName();
    CChipObjPropsDlg* dialog = OpenChip();
    ASSERT_NE(dialog, nullptr);
    dialog->SetDlgItemText(CChipObjPropsDlg::IDC_CHIP_NAME, "Renamed");
    ChooseType(*dialog, 2);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CChipObjPropsDlg::IDC_CHIP_APPLY));
    // Unlike OK, Apply leaves the dialog open, and the same dialog must still be there to take the
    // change back.
    ASSERT_EQ(doc.GetEditDialog(), dialog);
    // Finding the object under the new name shows that Apply really renamed it in the document.
    // The pointer is kept, as Cancel has to restore this same object.
    CChipObj* chip = dynamic_cast<CChipObj*>(Interior("Renamed"));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->GetChipLayout()->GetType(), 2);
    // Cleared after Apply, so any hint seen at the end was sent by Cancel. Taking back an applied
    // change alters the document again and must be announced, whereas a cancel with nothing
    // applied sends none.
    recorder.hints.clear();
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    EXPECT_EQ(chip->GetName(), name);
    EXPECT_TRUE(chip->GetLayout()->IsEqual(*before));
    // A two-resistor package consists of one generated part. The count shows that the parts of
    // type 2 were replaced too, and not just the layout put back.
    EXPECT_EQ(chip->GetGeneratedCount(), 1);
    EXPECT_FALSE(recorder.hints.empty());
}

// One row of the check tables: a package type, the edits made on its pages, and how OK must
// respond. ChipPanelChecksTest::Run carries it out.
struct TCheckCase
{
    // Goes into the trace, so a failure inside the shared loop names the row it came from.
    const char* what;
    int type;
    // Made in the order given, all of them before OK. A limit that depends on two fields can thus
    // be set up with values the defaults do not have.
    std::vector<TPageEdit> edits;
    /// Empty: accepted.
    std::string message;
    /// The page shown and the control focused after the refusal.
    int page;
    // Read, like the page, only when a message is expected. Rows that are accepted fill both with
    // 0.
    int focus;
};

// Runs tables of edits against the checks that OK makes, with the same questions for every row:
// which message, which page, which field, and is the object untouched.
class ChipPanelChecksTest : public ChipObjPropsDlgTest
{
protected:
    // Gives each case a new package and a new dialog, so no case inherits the edits of the one
    // before. An ASSERT that fails returns from this function, and the rest of the table is then
    // not run.
    void Run(const std::vector<TCheckCase>& cases)
    {
        for (const TCheckCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            // The list of message boxes outlives a case. Without clearing it, an accepted case
            // would still see the refusal of an earlier row.
            m_host.ClearMessageBoxes();
            CChipObj* chip = InsertOfType(c.type);
            ASSERT_NE(chip, nullptr);
            // Taken after the type change and before the edits, so it is the state that a refused
            // OK must leave on the object.
            const ObjRefHolder<CObjLayout> before = LayoutCopy();
            CChipObjPropsDlg* dialog = OpenChip();
            ASSERT_NE(dialog, nullptr);
            for (const TPageEdit& edit : c.edits)
                Edit(*dialog, edit);
            // Checks start from another page: the failing one comes to the top.
            dialog->GetCurrentPanel()->GetAdaptor().SelectPage(0);
            // The click itself succeeds even when the input is refused. Whether OK was accepted
            // shows in the messages and in whether the document still has an edit dialog.
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
            if (c.message.empty())
            {
                EXPECT_EQ(Messages(), std::vector<std::string>());
                EXPECT_EQ(doc.GetEditDialog(), nullptr);
                // An accepted OK has already closed the dialog, so there is nothing to cancel
                // before the next case.
                continue;
            }
            EXPECT_EQ(LastMessage(), c.message);
            // After a refusal the dialog must stay open with the user's input. The page and focus
            // checks below read from it, hence an ASSERT.
            ASSERT_EQ(doc.GetEditDialog(), dialog);
            EXPECT_EQ(dialog->GetCurrentPanel()->GetCurrentPage(), c.page);
            EXPECT_TRUE(HasFocus(*dialog, c.page, c.focus));
            // Nothing reached the object.
            EXPECT_TRUE(Chip().GetLayout()->IsEqual(*before));
            // The refused dialog is still the document's edit dialog and has to be closed before
            // the next case opens its own.
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        }
    }
};

TEST_F(ChipPanelChecksTest, TwoResistorPages)
{
    // The limits differ in whether they include their end: a width of 0 is refused, a resistance
    // of 0 is accepted and -1 is not. Emissivity must stay below 1, so 1 fails and 0.99 passes.
    Run({
        {"defaults", 0, {}, "", 0, 0},
        {"width 0", 0, {{0, 13106, "0"}}, Expected(kGreater, 0), 0, 13106},
        {"negative junction-side", 0, {{0, 13103, "-1"}}, Expected(kGreaterOrEqual, 0), 0,
         13103},
        {"junction-case 0", 0, {{0, 13101, "0"}}, "", 0, 0},
        {"emissivity 1", 0, {{1, 13091, "1"}}, Expected(kLess, 1), 1, 13091},
        {"emissivity 0.99", 0, {{1, 13091, "0.99"}}, "", 0, 0},
        // The sun is off in this document: the absorptivity is not looked at.
        {"solar absorptivity above 1 without the sun", 0, {{1, 13110, "1.1"}}, "", 0, 0},
    });
}

TEST_F(ChipPanelChecksTest, BgaPages)
{
    // Rows come in pairs around a limit where they can: coverage 100 passes and 100.5 fails; 100
    // vias pass and 104 fail. A 20 x 20 grid has 400 places, so 401 balls are one too many. Where
    // a check compares several fields, the focus may land on a field other than the edited one:
    // the trace thickness is typed in 12951 but 12946 gets the focus.
    Run({
        {"defaults", 2, {}, "", 0, 0},
        {"width 0", 2, {{0, 12935, "0"}}, Expected(kGreater, 0), 0, 12935},
        {"coverage 100", 2, {{2, 12956, "100"}}, "", 0, 0},
        {"coverage 100.5", 2, {{2, 12956, "100.5"}}, Expected(kLessOrEqual, 100), 2, 12956},
        {"traces as thick as the substrate", 2, {{2, 12951, "0.0002"}}, Message(4975), 2, 12946},
        {"100 vias under the die", 2, {{1, 12961, "100"}, {1, 12970, "0.001"}}, "", 0, 0},
        {"104 vias under the die", 2, {{1, 12961, "104"}, {1, 12970, "0.001"}}, Message(4976), 1,
         12961},
        {"401 balls on 20 x 20", 2, {{3, 12966, "401"}}, Message(4973), 3, 12966},
        {"mask as thick as the balls", 2, {{3, 12985, "0.0009"}}, Message(4974), 3, 12985},
        {"ball rows wider than the package", 2, {{3, 13001, "0.0015"}}, Message(4977), 3, 13001},
        {"die as wide as the package", 2, {{4, 12954, "0.027"}}, Message(4978), 4, 12954},
        {"die as thick as the mold", 2, {{4, 12976, "0.0018"}}, Message(4978), 4, 12954},
        {"attach as thick as the mold", 2, {{4, 13000, "0.0018"}}, Message(5039), 4, 13000},
    });
}

TEST_F(ChipPanelChecksTest, DipAndQfpPages)
{
    // An edit with a null text and a fourth number picks an entry of a list, as for the 18 leads,
    // instead of typing. The lead width may equal the pitch but not exceed it: with a pitch of
    // 0.002, a lead of 0.002 passes and 0.0021 is refused. An air gap of 0 is accepted on both
    // types.
    Run({
        {"DIP defaults", 3, {}, "", 0, 0},
        {"DIP mold as wide as the package", 3, {{1, 13148, "0.007874"}}, Message(5035), 1, 13148},
        {"DIP air gap 0", 3, {{1, 13157, "0"}}, "", 0, 0},
        {"DIP 18 leads along 0.01905", 3, {{2, 13043, nullptr, 4}}, Message(5036), 2, 13151},
        {"DIP lead wider than the pitch", 3, {{2, 13144, "0.003"}}, Message(5040), 2, 13144},
        {"DIP lead as wide as the pitch", 3, {{2, 13151, "0.002"}, {2, 13144, "0.002"}}, "", 0,
         0},
        {"DIP lead just wider than the pitch", 3, {{2, 13151, "0.002"}, {2, 13144, "0.0021"}},
         Message(5040), 2, 13144},
        {"DIP die as wide as the mold", 3, {{3, 13022, "0.00635"}}, Message(4978), 3, 13022},
        {"DIP paddle of 0.0014", 3, {{4, 13032, "0.0014"}}, Message(5038), 4, 13032},
        {"DIP attach of 0.0014", 3, {{4, 13036, "0.0014"}}, Message(5039), 4, 13036},
        {"QFP defaults", 4, {}, "", 0, 0},
        {"QFP air gap 0", 4, {{1, 13092, "0"}}, "", 0, 0},
        {"QFP leads too long for the side", 4, {{2, 13067, "0.001"}}, Message(5036), 2, 13067},
        {"QFP die as long as the package", 4, {{3, 13070, "0.0132"}}, Message(4978), 3, 13070},
        {"QFP paddle as wide as the package", 4, {{4, 13174, "0.0132"}}, Message(5038), 4, 13174},
    });
}

TEST_F(ChipPanelChecksTest, TO220Pages)
{
    // The length limit lies between two close values: 0.0194 passes and 0.0195 is refused. A pitch
    // of 0.0015 passes and 0.0014 is refused, and there the focus goes to 13260 although 13266 was
    // edited. Message 5036 is reached in two ways, by more leads at the same pitch and by a wider
    // pitch for the same leads.
    Run({
        {"defaults", 5, {}, "", 0, 0},
        {"mold as long as the package", 5, {{1, 13264, "0.0215"}}, Message(5035), 1, 13264},
        {"seating plane width 0", 5, {{2, 13276, "0"}}, Expected(kGreater, 0), 2, 13276},
        // Leads in front of the seating plane need room in the package length.
        {"seating plane and gap fill the length", 5, {{2, 13278, "0.0195"}}, Message(5098), 2,
         13278},
        {"seating plane and gap just inside", 5, {{2, 13278, "0.0194"}}, "", 0, 0},
        {"lead as wide as the pitch", 5, {{3, 13266, "0.0015"}}, "", 0, 0},
        {"pitch below the lead width", 5, {{3, 13266, "0.0014"}}, Message(5040), 3, 13260},
        // One row of leads across the package width.
        {"five leads wider than the package", 5, {{3, 13249, nullptr, 2}}, Message(5036), 3,
         13266},
        {"three leads on a wide pitch", 5, {{3, 13266, "0.006"}}, Message(5036), 3, 13266},
        {"die as long as the mold", 5, {{4, 13229, "0.01"}}, Message(4978), 4, 13229},
        {"paddle of 0.002", 5, {{5, 13238, "0.002"}}, Message(5038), 5, 13238},
    });
}

// The lead counts a page offers, and the count a layout from elsewhere holds outside them.
class ChipPhysicsTest : public ChipObjPropsDlgTest
{
protected:
    // Writes the switches straight into the document's settings. The tests call it before they
    // open the dialog, so what they check is how the pages come up under these settings.
    void SetPhysics(int heat, int radiation, int solar, int transient)
    {
        CGlobalSettings* settings = doc.GetGlobalSettingsObject();
        ASSERT_NE(settings, nullptr);
        settings->bEnableHeatTransfer = heat;
        settings->bEnableRadiation = radiation;
        settings->bSolarEnabled = solar;
        // The time mode is kept with the solver settings, apart from the three physics switches. A
        // 1 here is the transient run, 0 the steady one.
        doc.GetSolverSettings()->nTemporalMode = transient;
    }
    // Reads a control by its page, which need not be the one on top. A missing control is recorded
    // as a failure and then counts as disabled, so no null pointer is followed.
    static bool Enabled(CChipObjPropsDlg& dialog, int page, int id)
    {
        CWnd* item = dialog.GetCurrentPanel()->GetPage(page)->GetDlgItem(id);
        EXPECT_NE(item, nullptr) << id;
        return item && item->IsWindowEnabled();
    }
};

TEST_F(ChipPhysicsTest, FieldsFollowTheDocumentsPhysics)
{
    using Del = CChipEditPage_DEL_Package;
    using Res = CChipEditPage_RES_Properties;
    // Read by columns, the table gives the rules. Power and type follow heat transfer; the table
    // box needs heat transfer and a transient run. The DELPHI body fields need just the transient
    // run, while the two-resistor ones need heat transfer as well, which the last row tells apart.
    // Emissivity and absorptivity are on in the row where heat transfer, radiation and sun are all
    // on, and off without heat transfer.
    const struct
    {
        const char* what;
        // The four inputs, in the order of SetPhysics's parameters. The flags after them are the
        // expected enabled states.
        int heat, radiation, solar, transient;
        // DELPHI "Package": power, its "Transient" box, the body's temperature and mass.
        bool power, table, body;
        // Two-resistor "Properties": temperature and mass, emissivity, absorptivity, type.
        bool resBody, emissivity, absorptivity, type;
    } cases[] = {
        {"all off", 0, 0, 0, 0, false, false, false, false, false, false, false},
        {"heat transfer", 1, 0, 0, 0, true, false, false, false, false, false, true},
        {"radiation and sun", 1, 1, 1, 0, true, false, false, false, true, true, true},
        {"transient", 1, 0, 0, 1, true, true, true, true, false, false, true},
        {"transient without heat transfer", 0, 1, 1, 1, false, false, true, false, false, false,
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetPhysics(c.heat, c.radiation, c.solar, c.transient);
        ASSERT_NE(InsertOfType(1), nullptr);
        CChipObjPropsDlg* dialog = OpenChip();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Enabled(*dialog, 0, Del::IDC_POWER), c.power);
        // A field's label has the field's id plus a fixed offset, and it must be greyed together
        // with its field.
        EXPECT_EQ(Enabled(*dialog, 0, Del::IDC_POWER + CChipFieldsPage::kLabelOffset), c.power);
        EXPECT_EQ(Enabled(*dialog, 0, Del::IDC_POWER_TABLE), c.table);
        for (const int id : {Del::IDC_TEMPERATURE, Del::IDC_DENSITY, Del::IDC_HEAT_CAPACITY})
            EXPECT_EQ(Enabled(*dialog, 0, id), c.body) << id;
        // The counterpart to the switched fields: geometry does not depend on the physics and
        // stays editable in all five cases, even with everything off.
        EXPECT_TRUE(Enabled(*dialog, 0, Del::IDC_THICKNESS));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));

        // The second half of the case needs the two-resistor panel, which a plain insertion gives.
        // The DELPHI dialog was cancelled first, as the document holds one edit dialog at a time
        // here.
        ASSERT_NE(InsertPackage(), nullptr);
        dialog = OpenChip();
        ASSERT_NE(dialog, nullptr);
        for (const int id : {Res::IDC_INITIAL_TEMPERATURE, Res::IDC_DENSITY, Res::IDC_HEAT_CAPACITY})
            EXPECT_EQ(Enabled(*dialog, 1, id), c.resBody) << id;
        EXPECT_EQ(Enabled(*dialog, 1, Res::IDC_EMISSIVITY), c.emissivity);
        EXPECT_EQ(Enabled(*dialog, 1, Res::IDC_SOLAR), c.absorptivity);
        EXPECT_EQ(Enabled(*dialog, 1, thermal::IDC_POWER_TYPE), c.type);
        // The temperature limit stays open in every case, like the thickness on the DELPHI page.
        EXPECT_TRUE(Enabled(*dialog, 1, Res::IDC_MAX_TEMPERATURE));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    }
}

TEST_F(ChipPhysicsTest, SolarAbsorptivityIsCheckedOnlyUnderTheSun)
{
    // The same value of 1.1 is tried with the sun on and then off, with heat transfer and
    // radiation on both times, so the sun alone decides the outcome.
    for (const int solar : {1, 0})
    {
        SCOPED_TRACE(solar);
        m_host.ClearMessageBoxes();
        SetPhysics(1, 1, solar, 0);
        ASSERT_NE(InsertPackage(), nullptr);
        CChipObjPropsDlg* dialog = OpenChip();
        ASSERT_NE(dialog, nullptr);
        Edit(*dialog, {1, CChipEditPage_RES_Properties::IDC_SOLAR, "1.1"});
        dialog->GetCurrentPanel()->GetAdaptor().SelectPage(0);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        if (solar)
        {
            // The expected message is the "less or equal" one, so the limit of 1 itself belongs to
            // the permitted range, unlike that of the emissivity.
            EXPECT_EQ(LastMessage(), Expected(kLessOrEqual, 1));
            ASSERT_EQ(doc.GetEditDialog(), dialog);
            EXPECT_EQ(dialog->GetCurrentPanel()->GetCurrentPage(), 1);
            EXPECT_TRUE(HasFocus(*dialog, 1, CChipEditPage_RES_Properties::IDC_SOLAR));
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
            continue;
        }
        EXPECT_EQ(Messages(), std::vector<std::string>());
        EXPECT_EQ(doc.GetEditDialog(), nullptr);
        const auto& resistor = dynamic_cast<const CChipObjLayout_RES&>(*Chip().GetLayout());
        // Without the sun the value is stored exactly as typed. It is neither cut to 1 nor put
        // back to its former value.
        EXPECT_EQ(resistor.GetResistorProps()->GetSolarAbsorptivity(), 1.1);
    }
}

TEST_F(ChipPhysicsTest, DelphiPowerTableAndThicknessByExpression)
{
    // Heat transfer and a transient run are both needed for the power table's box to be enabled,
    // which the second half of this test relies on.
    SetPhysics(1, 0, 0, 1);
    ASSERT_NE(InsertOfType(1), nullptr);
    // A function and not a stored reference, because Apply and OK come between the uses and each
    // reading must be of the layout then in force.
    const auto network = [&]() -> const CChipObjLayout_DEL&
    { return dynamic_cast<const CChipObjLayout_DEL&>(*Chip().GetLayout()); };
    CChipObjPropsDlg* dialog = OpenChip();
    ASSERT_NE(dialog, nullptr);
    using Del = CChipEditPage_DEL_Package;

    // The thickness takes an expression; a text that is neither number nor expression is
    // refused on the page.
    Edit(*dialog, {0, Del::IDC_THICKNESS, "0.002 * 2 + 0.001"});
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CChipObjPropsDlg::IDC_CHIP_APPLY));
    // 0.002 * 2 + 0.001 gives 0.005. The result is compared with a small tolerance, as the sum
    // need not round to the same double as the literal.
    EXPECT_NEAR(network().Thickness, 0.005, 1e-15);
    // Cleared so that the count of one below is the refusal of the broken expression alone.
    m_host.ClearMessageBoxes();
    Edit(*dialog, {0, Del::IDC_THICKNESS, "0.002 *"});
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CChipObjPropsDlg::IDC_CHIP_APPLY));
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(HasFocus(*dialog, 0, Del::IDC_THICKNESS));
    // The refused Apply leaves the thickness at the 0.005 of the Apply before it. The valid 0.004
    // typed next replaces the broken text, which would otherwise make the final OK fail too.
    EXPECT_NEAR(network().Thickness, 0.005, 1e-15);
    Edit(*dialog, {0, Del::IDC_THICKNESS, "0.004"});

    // In a transient run the power becomes a table over time.
    int editors = 0;
    // The table editor is modal and runs inside the click that opens it. The handler must
    // therefore be in place before the click, and it does all the work in the editor, up to its
    // OK.
    m_host.OnModal(
        [&](CDialog& d)
        {
            ++editors;
            auto& editor = dynamic_cast<CLinearFuncDlg&>(d);
            // The column comes first and the row second, so these two lines fill one row: 10 in
            // the first column and 2.5 in the second. That single point is the one the stored
            // table is found to have.
            editor.GetGrid().QuickSetText(0, 0, "10");
            editor.GetGrid().QuickSetText(1, 0, "2.5");
            CHeadlessHost::Click(d, CLinearFuncDlg::IDC_ADD);
            CHeadlessHost::Click(d, IDOK);
        });
    // A null text without a list entry clicks the control. Ticking the box has to open the editor
    // exactly once.
    Edit(*dialog, {0, Del::IDC_POWER_TABLE, nullptr});
    EXPECT_EQ(editors, 1);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    ASSERT_EQ(doc.GetEditDialog(), nullptr);
    // The thickness typed before the editor ran is saved by the same OK as the table, so opening
    // the editor did not lose the page's pending input.
    EXPECT_NEAR(network().Thickness, 0.004, 1e-15);
    EXPECT_TRUE(network().Power.IsDependent());
    const CPieceLinearFunc* table = network().Power.GetTableInForce();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetCount(), 1);

    // Opened again, the table is still in force and the page keeps it.
    dialog = OpenChip();
    // A new dialog has new pages, so the page is looked up again. It must load the dependent power
    // from the layout and tick its box without the editor being opened.
    ASSERT_NE(dialog, nullptr);
    auto* page = dynamic_cast<Del*>(dialog->GetCurrentPanel()->GetPage(0));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->GetPower().IsDependent());
    EXPECT_EQ(page->IsDlgButtonChecked(Del::IDC_POWER_TABLE), BST_CHECKED);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
}

TEST_F(ChipObjPropsDlgTest, LeadCountOutsideTheListIsRefused)
{
    ASSERT_NE(InsertOfType(5), nullptr);
    // Written straight into the layout, past the dialog, since the page's list has no entry for 4
    // and the value could not be chosen there.
    dynamic_cast<CChipObjLayout_TO2&>(*Chip().GetLayout()).LeadCount = 4;
    CChipObjPropsDlg* dialog = OpenChip();
    ASSERT_NE(dialog, nullptr);
    auto* leads = dynamic_cast<CChipFieldsPage*>(dialog->GetCurrentPanel()->GetPage(3));
    ASSERT_NE(leads, nullptr);
    // No field was touched. OK must check what the page holds and not merely what the user edited.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    // -1 is what the field reports when no list entry matches. The count is refused instead of
    // being replaced by a neighbouring one.
    EXPECT_EQ(leads->GetValue(13249), -1.0);
    EXPECT_EQ(LastMessage(), Message(5037));
    ASSERT_EQ(doc.GetEditDialog(), dialog);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
}

TEST_F(ChipObjPropsDlgTest, CustomCompactResistancesAreStoredAndMarkedValid)
{
    ASSERT_NE(InsertOfType(2), nullptr);
    CChipObjPropsDlg* dialog = OpenChip();
    ASSERT_NE(dialog, nullptr);
    using P = CChipEditPage_Bga_Compact;
    Edit(*dialog, {5, P::IDC_COMPACT, nullptr});
    // The variants are consecutive ids, and the offset from the first is the number stored: + 3
    // here is the CompactVariant of 3 checked below.
    Edit(*dialog, {5, P::IDC_VARIANT_FIRST + 3, nullptr});
    CChipEditPage* page = dialog->GetCurrentPanel()->GetPage(5);
    // Chosen with empty edits, the custom variant starts both at 0.
    EXPECT_EQ(page->GetDlgItemText(P::IDC_JUNCTION_BOARD), "0");
    // The choice belongs to the computed variants' input and is greyed once the resistances are
    // typed by hand.
    EXPECT_FALSE(page->GetDlgItem(P::IDC_FORCED)->IsWindowEnabled());
    Edit(*dialog, {5, P::IDC_JUNCTION_BOARD, "12"});
    Edit(*dialog, {5, P::IDC_JUNCTION_CASE, "3.5"});
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    ASSERT_EQ(doc.GetEditDialog(), nullptr);
    const CChipObjLayout& layout = *Chip().GetChipLayout();
    EXPECT_EQ(layout.CompactFlag, 1);
    EXPECT_EQ(layout.CompactVariant, 3);
    // Typed resistances count as a valid result at once. This test sets up neither a folder nor a
    // program for the solver, in contrast to the conversion test below.
    EXPECT_TRUE(layout.Compact.IsValid());
    EXPECT_EQ(layout.Compact.GetJunctionBoard(), 12.0);
    EXPECT_EQ(layout.Compact.GetJunctionCase(), 3.5);
    // With valid resistances the detailed parts give way to a single block.
    ASSERT_EQ(Chip().GetGeneratedCount(), 1);
}

/// The program's private folder, where the compact runs write their files.
class CTempUndoHost : public IUndoHost
{
public:
    // The host is here for its temporary folder. The undo depth of 0 and the null library are
    // plain answers to the rest of the interface.
    int GetMaxUndoLevels() const override { return 0; }
    // Ends in a slash, so a file name can be appended directly.
    CString GetTempFolder() const override { return (m_folder.Path().string() + "/").c_str(); }
    CObjLib* GetOpenObjLib() const override { return nullptr; }

private:
    // Owned by the host, so the folder lasts as long as the host does. Its name contains spaces,
    // which puts spaces into the path handed to the runs.
    TempFolder m_folder{"sorvik package dialog"};
};

// "Convert to Compact Model" on each detailed type: one resistor block computed by the
// resistor-network solver replaces the parts.
TEST_F(ChipObjPropsDlgTest, ConvertToCompactModelGivesOneResistorBlock)
{
    // Declared before its registration and so destroyed after it: the registration is taken back
    // while the host still exists.
    CTempUndoHost undoHost;
    TScopedRegistration<const IUndoHost> registration(undoHost);
    // Points the compact model at the solver program named by the build. The final 1 lets it
    // replace a value already set in the environment.
    setenv(CCompactModel::kProgramOverride, RNETCALC_PROGRAM, 1);
    for (int type = 2; type < CChipObjPropsDlg::kTypeCount; ++type)
    {
        SCOPED_TRACE(type);
        m_host.ClearMessageBoxes();
        ASSERT_NE(InsertOfType(type), nullptr);
        // More than one part beforehand is what gives the later count of 1 its meaning: the parts
        // were replaced and not there from the start as a single block.
        ASSERT_GT(Chip().GetGeneratedCount(), 1);
        CChipObjPropsDlg* dialog = OpenChip();
        ASSERT_NE(dialog, nullptr);
        // The compact page is the last one on each detailed panel, but the number of pages differs
        // by type, so it is found from the count. For type 2 this is page 5, the one the custom
        // test names directly.
        const int compact = dialog->GetCurrentPanel()->GetPageCount() - 1;
        Edit(*dialog, {compact, CChipEditPage_Bga_Compact::IDC_COMPACT, nullptr});
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        ASSERT_EQ(doc.GetEditDialog(), nullptr);
        // Checked before the parts, so that a run that failed with a message shows its text in the
        // test output.
        EXPECT_EQ(Messages(), std::vector<std::string>());
        ASSERT_EQ(Chip().GetGeneratedCount(), 1);
        const auto* block = Chip().GetChild(0)->AsCompObj();
        ASSERT_NE(block, nullptr);
        const auto* resistor = dynamic_cast<const CProps_RES*>(block->GetProps());
        ASSERT_NE(resistor, nullptr);
        EXPECT_TRUE(Chip().GetChipLayout()->Compact.IsValid());
        EXPECT_GT(resistor->GetResistanceJB(), 0.0);
        // Exact equality is intended. The block must carry the very number stored with the layout,
        // not one worked out a second time.
        EXPECT_EQ(resistor->GetResistanceJB(), Chip().GetChipLayout()->Compact.GetJunctionBoard());
    }
    // The environment belongs to the whole process, so the override is removed before other tests
    // run.
    unsetenv(CCompactModel::kProgramOverride);
}

TEST_F(ChipObjPropsDlgTest, DelphiGridAddsEditsAndDeletesRows)
{
    ASSERT_NE(InsertOfType(1), nullptr);
    CChipObjPropsDlg* dialog = OpenChip();
    ASSERT_NE(dialog, nullptr);
    // Brings the grid's page to the top, as a user would before working in it.
    dialog->GetCurrentPanel()->GetAdaptor().SelectPage(1);
    auto* page = dynamic_cast<CChipEditPage_DEL_Resistors*>(dialog->GetCurrentPanel()->GetPage(1));
    ASSERT_NE(page, nullptr);
    auto* grid = dynamic_cast<CGridCtrl*>(page->GetDlgItem(CChipEditPage_DEL_Resistors::IDC_GRID));
    ASSERT_NE(grid, nullptr);
    using P = CChipEditPage_DEL_Resistors;
    // An empty network shows one empty row; an incomplete row blocks the next.
    EXPECT_EQ(grid->GetNumberRows(), 1);
    // The click is delivered, yet nothing is added, because the only row has no nodes and no
    // resistance so far.
    ASSERT_TRUE(CHeadlessHost::Click(*page, P::IDC_ADD));
    EXPECT_EQ(grid->GetNumberRows(), 1);

    // The node names come from the layout's list; a node chosen on one side is not offered
    // on the other.
    const CChipObjLayout_DEL names;
    EXPECT_EQ(page->GetNodeNames(), names.GetNodeNames());
    ASSERT_TRUE(page->SetNode(0, P::kNodeI, 4));
    // The page's setters take the row first and the grid's reader takes the column first, so the
    // same cell appears with its arguments swapped.
    EXPECT_EQ(grid->QuickGetText(P::kNodeI, 0), names.GetNodeNames()[4]);
    // The nodes on offer are 1 to 6 without the 4 already used on the other side. 0, which stands
    // in an empty row, is not among them.
    EXPECT_EQ(page->NodeChoices(0, P::kNodeJ), (std::vector<int>{1, 2, 3, 5, 6}));
    // Two refusals for different reasons: 4 is taken by the other side of this row, and 7 lies
    // past the last node.
    EXPECT_FALSE(page->SetNode(0, P::kNodeJ, 4));
    EXPECT_FALSE(page->SetNode(0, P::kNodeJ, 7));
    ASSERT_TRUE(page->SetNode(0, P::kNodeJ, 1));

    // Both nodes and no resistance: OK is refused on this page, without a message.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    ASSERT_EQ(doc.GetEditDialog(), dialog);
    EXPECT_EQ(Messages(), std::vector<std::string>());
    EXPECT_EQ(dialog->GetCurrentPanel()->GetCurrentPage(), 1);

    // A resistance text that is no number keeps the old value.
    EXPECT_FALSE(page->SetResistanceText(0, "12,5"));
    EXPECT_EQ(grid->QuickGetText(P::kResistance, 0), "0.00");
    // Surrounding blanks are ignored, and the cell shows two decimals: " 12.5 " appears as 12.50.
    // The comma form above is no number and left the cell at 0.00.
    EXPECT_TRUE(page->SetResistanceText(0, " 12.5 "));
    EXPECT_EQ(grid->QuickGetText(P::kResistance, 0), "12.50");
    // The first row now has both nodes and a resistance, so the same button that did nothing
    // before adds a second row.
    ASSERT_TRUE(CHeadlessHost::Click(*page, P::IDC_ADD));
    EXPECT_EQ(grid->GetNumberRows(), 2);
    ASSERT_TRUE(page->SetNode(1, P::kNodeI, 2));
    ASSERT_TRUE(page->SetNode(1, P::kNodeJ, 3));
    ASSERT_TRUE(page->SetResistanceText(1, "4"));
    ASSERT_TRUE(CHeadlessHost::Click(*page, P::IDC_ADD));
    // The current row (the new empty one) is not removed; the first row is.
    ASSERT_TRUE(grid->GotoCell(P::kNodeI, 0));
    ASSERT_TRUE(CHeadlessHost::Click(*page, P::IDC_REMOVE));
    EXPECT_EQ(grid->GetNumberRows(), 2);

    // The trailing empty row is dropped at OK.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    ASSERT_EQ(doc.GetEditDialog(), nullptr);
    const auto& layout = dynamic_cast<const CChipObjLayout_DEL&>(*Chip().GetLayout());
    ASSERT_EQ(layout.Resistors.GetCount(), 1);
    // The layout keeps node numbers and the value itself, not the names or the two-decimal text
    // that the grid shows.
    EXPECT_EQ(layout.Resistors[0], (TResistorRecord{2, 3, 4.0}));

    // Remove All asks first; yes empties the list to one empty row again.
    dialog = OpenChip();
    ASSERT_NE(dialog, nullptr);
    // The page pointer from the closed dialog cannot be used again, so it is fetched from the new
    // one.
    page = dynamic_cast<CChipEditPage_DEL_Resistors*>(dialog->GetCurrentPanel()->GetPage(1));
    ASSERT_EQ(page->GetResistors().GetCount(), 1);
    // The answer is set before the click, since the question is asked and answered while the click
    // is being handled. No leaves the single resistor as it was.
    m_host.AnswerMessageBox(IDNO);
    ASSERT_TRUE(CHeadlessHost::Click(*page, P::IDC_REMOVE_ALL));
    ASSERT_EQ(page->GetResistors().GetCount(), 1);
    EXPECT_EQ(page->GetResistors()[0], (TResistorRecord{2, 3, 4.0}));
    m_host.AnswerMessageBox(IDYES);
    ASSERT_TRUE(CHeadlessHost::Click(*page, P::IDC_REMOVE_ALL));
    // The count is 1 both before and after, so only the content tells the two apart: the page
    // represents an empty network by one row of zeros.
    ASSERT_EQ(page->GetResistors().GetCount(), 1);
    EXPECT_EQ(page->GetResistors()[0], (TResistorRecord{0, 0, 0.0}));
    EXPECT_EQ(LastMessage(), Message(1236));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    // The row of zeros is dropped on saving, and the layout ends with no resistor at all.
    EXPECT_EQ(dynamic_cast<const CChipObjLayout_DEL&>(*Chip().GetLayout()).Resistors.GetCount(),
              0);
}

// The estimate's result (2.7 leads count as two) becomes the junction-to-board resistance.
TEST_F(ChipObjPropsDlgTest, RjbEstimateFillsTheJunctionToBoardResistance)
{
    ASSERT_NE(InsertPackage(), nullptr);
    CChipObjPropsDlg* dialog = OpenChip();
    ASSERT_NE(dialog, nullptr);
    std::string shown;
    // Runs inside the click on the estimate button below, so it is set up first. It types the five
    // inputs, reads the displayed result and closes the calculator.
    m_host.OnModal([&](CDialog& estimate) {
        for (const auto& [id, text] : {std::pair{13112, "2.7"}, std::pair{13115, "0.0015"},
                                       std::pair{13114, "0.01"}, std::pair{13113, "0.0005"},
                                       std::pair{13116, "400"}})
            ASSERT_TRUE(CHeadlessHost::Type(estimate, id, text));
        // Read before OK with no button pressed to compute it: the result follows the typing.
        shown = estimate.GetDlgItemText(CRjbCalculator::IDC_RESULT).str();
        ASSERT_TRUE(CHeadlessHost::Click(estimate, IDOK));
    });
    Edit(*dialog, {0, CChipEditPage_RES_Package::IDC_ESTIMATE, nullptr});
    // Length over leads times conductivity times thickness times width: 0.01 / (2 * 400 * 0.0005 *
    // 0.0015) = 0.01 / 0.0006 = 16.6667. Rounding 2.7 up to three leads would give 11.1111
    // instead.
    const double expected = 0.01 / (2 * 400 * 0.0005 * 0.0015);
    // The calculator's values are static and can still be read after its dialog has closed.
    EXPECT_EQ(CRjbCalculator::s_values.count, 2);
    EXPECT_NEAR(CRjbCalculator::s_values.rjb, expected, 1e-9);
    EXPECT_EQ(shown, "16.6667");
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    const auto& layout = dynamic_cast<const CChipObjLayout_RES&>(*Chip().GetLayout());
    // The tolerance is far finer than the display. The shown 16.6667 is about 3e-5 off, so passing
    // on the displayed text would fail here.
    EXPECT_NEAR(layout.GetResistorProps()->GetResistanceJB(), expected, 1e-9);
}

// "Material..." follows the page shown: on the two-resistor panel only its "Properties" page,
// where it gives the resistor the chosen material's mass and surface.
TEST_F(ChipObjPropsDlgTest, MaterialButtonFollowsThePageShown)
{
    ASSERT_NE(InsertPackage(), nullptr);
    CChipObjPropsDlg* dialog = OpenChip();
    ASSERT_NE(dialog, nullptr);
    CWnd* button = dialog->GetDlgItem(CChipObjPropsDlg::IDC_MATERIAL);
    ASSERT_NE(button, nullptr);
    // Without a material picker there is nothing to choose from.
    ASSERT_TRUE(CHeadlessHost::Select(*dialog->GetCurrentPanel(), CChipPropsTabs::IDC_TABS, 1));
    // The button's state is brought up to date by pending work after the page change, so that work
    // has to run before the state is read.
    m_host.RunPending();
    EXPECT_FALSE(button->IsWindowEnabled());
    // Stands in for the user's choice by overwriting the materials it is handed. Setting
    // surfaceChosen reports that the surface was picked as well, and returning true confirms the
    // choice.
    m_propHost.picker = [](CMaterialObj& solid, CMaterialObj* surface, bool& surfaceChosen) {
        dynamic_cast<CMaterialSolid&>(solid).Init(CString(), 1, 1, 1, 8000, 450,
                                                  kMaterialCategoryOthers);
        dynamic_cast<CMaterialSurface&>(*surface).Init(CString(), 0.3, 0.4);
        surfaceChosen = true;
        return true;
    };
    // Each row is a type and a page with the expected state. Every type but one here has a page
    // that differs in its answer, so the state must come from the page and not from the type
    // alone.
    const struct
    {
        int type;
        int page;
        bool enabled;
    } cases[] = {{0, 0, false}, {0, 1, true}, {2, 1, true}, {2, 3, false}, {5, 2, true},
                 {5, 5, false}, {1, 0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.page);
        ChooseType(*dialog, c.type);
        // The panel is asked for after the type was chosen, since choosing a type puts another
        // panel in place.
        ASSERT_TRUE(CHeadlessHost::Select(*dialog->GetCurrentPanel(), CChipPropsTabs::IDC_TABS,
                                          c.page));
        m_host.RunPending();
        // The window call returns an integer flag. Comparing it with FALSE turns it into a bool
        // before it is matched with the expected one.
        EXPECT_EQ(button->IsWindowEnabled() != FALSE, c.enabled);
    }
    ChooseType(*dialog, 0);
    ASSERT_TRUE(CHeadlessHost::Select(*dialog->GetCurrentPanel(), CChipPropsTabs::IDC_TABS, 1));
    m_host.RunPending();
    // The picker's values go to the page at this click and to the object at OK. The four numbers
    // are all different, so a mix-up between two of the properties would show.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CChipObjPropsDlg::IDC_MATERIAL));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    const CProps_RES& props =
        *dynamic_cast<const CChipObjLayout_RES&>(*Chip().GetLayout()).GetResistorProps();
    EXPECT_EQ(props.GetDensity(), 8000.0);
    EXPECT_EQ(props.GetHeatCapacity(), 450.0);
    EXPECT_EQ(props.GetEmissivity(), 0.3);
    EXPECT_EQ(props.GetSolarAbsorptivity(), 0.4);
}

// The power row of the two-resistor "Properties" page: a typed power reaches the resistor's
// heat source; Joule heating from the type menu shows "Edit..." in the field's place, and the
// type reaches the heat source at OK.
TEST_F(ChipObjPropsDlgTest, ResistorPowerAndPowerType)
{
    ASSERT_NE(InsertPackage(), nullptr);
    CChipObjPropsDlg* dialog = OpenChip();
    ASSERT_NE(dialog, nullptr);
    Edit(*dialog, {1, thermal::IDC_POWER, "2.5"});
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CChipObjPropsDlg::IDC_CHIP_APPLY));
    // Reads the heat source of the layout now in force. The deduced return type is a plain value,
    // so each call gives a copy of the state at that moment.
    const auto power = [&] {
        return dynamic_cast<const CChipObjLayout_RES&>(*Chip().GetLayout())
            .GetResistorProps()
            ->GetHeatSource();
    };
    EXPECT_EQ(power().GetTemperaturePower().GetIndependentValue(), 2.5);
    EXPECT_EQ(power().GetMode(), HEAT_SOURCE_CONSTANT);

    CChipEditPage* page = dialog->GetCurrentPanel()->GetPage(1);
    // The answer is queued before the click, because the menu opens and closes within it.
    m_propHost.menuAnswers.push_back(ID_POWER_JOULE);
    Edit(*dialog, {1, thermal::IDC_POWER_TYPE, nullptr});
    ASSERT_EQ(m_propHost.menus.size(), 1u);
    // The menu must open with the present type marked, here still constant power.
    EXPECT_EQ(m_propHost.menus[0].current, HEAT_SOURCE_CONSTANT);
    // The swap of the two controls happens on the page at once, while the object gets the new type
    // at OK.
    EXPECT_TRUE(page->GetDlgItem(thermal::IDC_JOULE_EDIT)->IsWindowVisible());
    EXPECT_FALSE(page->GetDlgItem(thermal::IDC_POWER)->IsWindowVisible());
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    ASSERT_EQ(doc.GetEditDialog(), nullptr);
    EXPECT_EQ(power().GetMode(), HEAT_SOURCE_JOULE);
}

// A page's "Material" button: the chosen material's conductivity becomes the field's.
TEST_F(ChipObjPropsDlgTest, PageMaterialButtonTakesTheConductivity)
{
    ASSERT_NE(InsertOfType(2), nullptr);
    CChipObjPropsDlg* dialog = OpenChip();
    ASSERT_NE(dialog, nullptr);
    CChipEditPage* balls = dialog->GetCurrentPanel()->GetPage(3);
    EXPECT_FALSE(balls->GetDlgItem(13196)->IsWindowEnabled()) << "no picker";
    // Closed and opened again around the installation of the picker, so the second dialog comes up
    // with one available.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));

    double offered = 0.0;
    // Reads the conductivity the page put into the material before overwriting it. That shows the
    // picker starts from the field's current text, 0.4, and not from the value the page was loaded
    // with.
    m_propHost.picker = [&](CMaterialObj& solid, CMaterialObj*, bool&) {
        (void)solid.GetDoubleProperty(kMatPropConductivityX, &offered);
        dynamic_cast<CMaterialSolid&>(solid).Init(CString(), 2.5, 2.5, 2.5, 1, 1,
                                                  kMaterialCategoryOthers);
        return true;
    };
    dialog = OpenChip();
    ASSERT_NE(dialog, nullptr);
    Edit(*dialog, {3, 13194, "0.4"});
    Edit(*dialog, {3, 13196, nullptr});
    EXPECT_EQ(offered, 0.4);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    ASSERT_EQ(doc.GetEditDialog(), nullptr);
    // The 2.5 arrives in the mask's conductivity, which ties the button on this page to the field
    // beside it and to the right member of the layout.
    EXPECT_EQ(dynamic_cast<const CChipObjLayout_Bga&>(*Chip().GetLayout()).MaskConductivity, 2.5);
}

/// A library browser that hands out a TO-220 package of five leads.
class CFakeLibraryBrowser : public IChipsLibraryBrowser
{
public:
    // Gives the row values the test can recognise. The row itself exists by then, as member
    // initialisers run before the constructor's body.
    CFakeLibraryBrowser()
    {
        row->Name = "TO-263";
        row->LeadCount = 5;
        row->LeadPitch = 0.0017;
        row->LeadWidth = 0.0008;
    }
    // Hands out the kept row itself and not a copy, so a dialog that edited what it received would
    // alter the library. With choose off it returns an empty holder, as when the user leaves the
    // browser without a choice.
    ObjRefHolder<CChipObjLayout> SelectPackage(CWnd*) override
    {
        ++runs;
        return choose ? ObjRefHolder<CChipObjLayout>(row.Get()) : ObjRefHolder<CChipObjLayout>();
    }
    /// The library's row, which the browser keeps.
    ObjRefHolder<CChipObjLayout_TO2> row{new CChipObjLayout_TO2};
    // Counts cancelled visits too, which shows that the button opened the browser even when
    // nothing changed.
    int runs = 0;
    bool choose = false;
};

TEST_F(ChipObjPropsDlgTest, LibraryFillsThePagesAndTheObjectChangesAtOk)
{
    ASSERT_NE(InsertPackage(), nullptr);
    {
        CChipObjPropsDlg* dialog = OpenChip();
        ASSERT_NE(dialog, nullptr);
        // No browser: the button is off.
        EXPECT_FALSE(dialog->GetDlgItem(CChipObjPropsDlg::IDC_LIBRARY)->IsWindowEnabled());
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    }
    // Registered before the dialog opens, and declared before its registration so that it outlives
    // it.
    CFakeLibraryBrowser browser;
    TScopedRegistration<IChipsLibraryBrowser> registration(browser);
    CChipObjPropsDlg* dialog = OpenChip();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CChipObjPropsDlg::IDC_LIBRARY));
    EXPECT_EQ(browser.runs, 1);
    // A visit without a choice leaves the pages at the two-resistor type.
    EXPECT_EQ(dialog->GetCurrentType(), 0);
    browser.choose = true;
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CChipObjPropsDlg::IDC_LIBRARY));
    EXPECT_EQ(dialog->GetCurrentType(), 5);
    // The dialog already shows type 5 while the object still has type 0: the library's row has
    // filled the pages and nothing more.
    EXPECT_EQ(Chip().GetChipLayout()->GetType(), 0);
    // The die's own dialog edits the package's set, not the library's.
    CDensityDialogs densities;
    TScopedRegistration<IPropsDialogs> dialogs(densities);
    // Taken before the die is edited, as the reference for the library's own set. Had the pages
    // shared that set, the edit below would change this density as well.
    const double libraryDensity =
        dynamic_cast<CProps_SBL&>(*browser.row->DieProps).GetDensity().GetIndependentValue();
    Edit(*dialog, {4, 13141, nullptr});
    EXPECT_EQ(dynamic_cast<CProps_SBL&>(*browser.row->DieProps).GetDensity().GetIndependentValue(),
              libraryDensity);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    ASSERT_EQ(doc.GetEditDialog(), nullptr);
    const auto* layout = dynamic_cast<const CChipObjLayout_TO2*>(Chip().GetLayout());
    ASSERT_NE(layout, nullptr);
    // Count and pitch are the row's, so its values went through the pages into the object.
    EXPECT_EQ(layout->LeadCount, 5);
    EXPECT_EQ(layout->LeadPitch, 0.0017);
    // The name stays the object's.
    EXPECT_EQ(layout->Name, Chip().GetName());
    // The density set in the die's own dialog reached the package, while the library's row kept
    // its former one.
    EXPECT_EQ(dynamic_cast<CProps_SBL&>(*layout->DieProps).GetDensity().GetIndependentValue(),
              1234.0);
    // Equal content would not be enough: the package must own a separate set, or a later edit of
    // the package would reach the library's row.
    EXPECT_NE(layout->DieProps.Get(), browser.row->DieProps.Get());
}

// Checks the formula directly, without a dialog: length / (count * conductivity * thickness *
// width).
TEST(RjbCalculatorTest, EstimateIsTheConductionOfTheLeadsInParallel)
{
    struct Case
    {
        int count;
        double width, length, thickness, conductivity;
        double rjb;
    };
    // The second row works out as 0.001 / (256 * 5 * 0.001 * 0.001) = 0.001 / 0.00128 = 0.78125.
    // The last three have a count of 0, a width of 0 and a negative conductivity. They give -1,
    // which no real resistance can be, instead of a division by zero or a negative estimate.
    const Case cases[] = {
        // 0.01 / (3 * 400 * 0.0005 * 0.0015)
        {3, 0.0015, 0.01, 0.0005, 400.0, 11.111111111111111},
        {256, 0.001, 0.001, 0.001, 5.0, 0.78125},
        {0, 0.0015, 0.01, 0.0005, 400.0, -1.0},
        {3, 0.0, 0.01, 0.0005, 400.0, -1.0},
        {3, 0.0015, 0.01, 0.0005, -1.0, -1.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CRjbCalculator::Estimate(c.count, c.width, c.length, c.thickness,
                                             c.conductivity),
                    c.rjb, 1e-12);
}
} // namespace
