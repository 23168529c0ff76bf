// The radial heat sink's dialog on an inserted heat sink: each field's check at and across its
// limits with the contact post on and off, the fin stack fitting the height, and the edit
// flow: Apply and OK as one undo step, Cancel after Apply, Cancel after a material edited
// through Properties..., and a refused OK followed by Cancel.
#include "dialogs/parametric/CRadialHeatSinkDlg.h"

#include "tests/dialogs/parametric/ParametricDialogTestSupport.h"

#include "objects/parametric/CRadialHeatSinkLayout.h"
#include "objects/parametric/CRadialHeatSinkObj.h"

#include "model/IPropsDialogs.h"
#include "model/props/CProps_SBL.h"

#include <gtest/gtest.h>

namespace
{
using Dlg = CRadialHeatSinkDlg;

constexpr const char* kPositive = "Please enter a number greater than 0";
// Messages are compared verbatim, so the line break and the closing full stop in this text are
// part of the check.
constexpr const char* kStackTooHigh =
    "Settings don't fit specified heat sink thickness, decrease\nnumber of fins or fin thickness.";

class CRadialHeatSinkDlgTest : public CParametricDialogTest
{
protected:
    void SetUp() override
    {
        CParametricDialogTest::SetUp();
        CParametricObj* object = Insert(32951);
        ASSERT_NE(object, nullptr);
        m_name = object->GetName().str();
    }
    // Looks the heat sink up by m_name at each call, so a test that renames it must change m_name
    // before it next calls Sink(), Layout() or Density(). For a name that no longer exists
    // Interior() gives null, and there is no object to refer to.
    CRadialHeatSinkObj& Sink() const
    {
        return *dynamic_cast<CRadialHeatSinkObj*>(Interior(m_name.c_str()));
    }
    CRadialHeatSinkLayout& Layout() const { return *Sink().GetRadialLayout(); }
    // Reads the material in the layout the object holds at that moment. While a dialog is open
    // that is the working copy, so an edit made through Properties... shows here before Apply. The
    // cast is on a reference and throws std::bad_cast for a set of another kind.
    double Density() const
    {
        return dynamic_cast<const CProps_SBL&>(*Layout().MaterialProps)
            .GetDensity()
            .GetIndependentValue();
    }

    std::string m_name;
};
} // namespace

TEST_F(CRadialHeatSinkDlgTest, FieldChecksAtAndAcrossTheirLimits)
{
    struct Case
    {
        const char* what;
        // 1 leaves the contact post on, as an inserted heat sink has it; 0 switches it off before
        // the edit is made.
        int post;
        int id;
        const char* text;
        /// Empty: accepted.
        std::string message;
        // The control that must hold the focus after a refusal; accepted rows put 0 here and do
        // not read it.
        int focus;
    };
    // The rows start from the inserted values, among them six fins of diameter 0.12, a height of
    // 0.1 and a contact post 0.01 high. A centre post of 0.12 equals the fins and passes, 0.13
    // does not. For the stack, 6 x 0.0151 + 0.01 = 0.1006 exceeds 0.1, while 6 x 0.0151 = 0.0906
    // without the post fits. A stack that is too high puts the focus on the name, not on the field
    // that was edited.
    const Case cases[] = {
        {"no fins", 1, Dlg::IDC_FIN_COUNT, "0", kPositive, Dlg::IDC_FIN_COUNT},
        {"height 0", 1, Dlg::IDC_HEIGHT, "0", kPositive, Dlg::IDC_HEIGHT},
        {"fin diameter negative", 1, Dlg::IDC_FIN_DIAMETER, "-0.1", kPositive,
         Dlg::IDC_FIN_DIAMETER},
        {"fin thickness 0", 1, Dlg::IDC_FIN_THICKNESS, "0", kPositive, Dlg::IDC_FIN_THICKNESS},
        {"centre post as wide as the fins", 1, Dlg::IDC_POST_DIAMETER, "0.12", "", 0},
        {"centre post wider than the fins", 1, Dlg::IDC_POST_DIAMETER, "0.13",
         Expected(kLessOrEqual, 0.12), Dlg::IDC_POST_DIAMETER},
        {"contact post diameter 0", 1, Dlg::IDC_CONTACT_DIAMETER, "0", kPositive,
         Dlg::IDC_CONTACT_DIAMETER},
        {"contact post wider than the fins", 1, Dlg::IDC_CONTACT_DIAMETER, "0.2",
         Expected(kLessOrEqual, 0.12), Dlg::IDC_CONTACT_DIAMETER},
        {"no contact post: its fields are not checked", 0, Dlg::IDC_CONTACT_HEIGHT, "0", "", 0},
        {"cells between fins 0 with the post", 1, Dlg::IDC_CELLS_BETWEEN, "0", kPositive,
         Dlg::IDC_CELLS_BETWEEN},
        {"cells between fins 0 without the post", 0, Dlg::IDC_CELLS_BETWEEN, "0", kPositive,
         Dlg::IDC_CELLS_BETWEEN},
        {"cells along the diameter 0 without the post", 0, Dlg::IDC_CELLS_ALONG, "0", kPositive,
         Dlg::IDC_CELLS_ALONG},
        // Six fins of 0.015 and the 0.01 post need 0.1: they fit exactly.
        {"fins filling the height", 1, Dlg::IDC_FIN_THICKNESS, "0.015", "", 0},
        {"fins beyond the height", 1, Dlg::IDC_FIN_THICKNESS, "0.0151", kStackTooHigh,
         Dlg::IDC_NAME},
        // Without the post the same fins fit.
        {"fins beyond the height less the post", 0, Dlg::IDC_FIN_THICKNESS, "0.0151", "", 0},
        {"one fin has no gap", 1, Dlg::IDC_FIN_COUNT, "1", "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_host.ClearMessageBoxes();
        // Copied before the dialog opens, so it holds the values from before any control writes
        // into the layout.
        const CRadialHeatSinkLayout saved(Layout());
        Dlg* dialog = Open<Dlg>();
        ASSERT_NE(dialog, nullptr);
        // The click toggles the check box, so this relies on the post being on when the dialog
        // opens. The undo or Cancel that ends the previous row sees to that.
        if (!c.post)
        {
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, Dlg::IDC_CONTACT_POST));
        }
        EXPECT_EQ(Enabled(*dialog, Dlg::IDC_CONTACT_HEIGHT), c.post != 0);
        // A disabled field keeps what it held: set as left there, not typed.
        if (!CHeadlessHost::Type(*dialog, c.id, c.text))
            dialog->SetDlgItemText(c.id, c.text);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        // An accepted OK closes the dialog, so its pointer is not used again in this branch. The
        // undo takes the row's change back and lets the next row start from the inserted values.
        if (c.message.empty())
        {
            EXPECT_TRUE(Messages().empty()) << LastMessage();
            EXPECT_EQ(doc.GetEditDialog(), nullptr);
            EXPECT_EQ(Layout().ContactPost, c.post);
            doc.GetUndo().OnEditUndo();
            EXPECT_TRUE(Layout().IsEqual(saved));
            continue;
        }
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(CWnd::GetFocus(), dialog->GetDlgItem(c.focus));
        // A refused OK must leave the dialog open. The Cancel that follows clears it away, so the
        // next row can open its own.
        ASSERT_EQ(doc.GetEditDialog(), dialog);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        // The object is left unchanged.
        EXPECT_TRUE(Layout().IsEqual(saved));
    }
}

TEST_F(CRadialHeatSinkDlgTest, LimitsAreShownInTheDisplayUnit)
{
    // In millimetres the fin diameter of 0.12 reads 120, and the limit in the message is converted
    // as well: 121 is refused with 120, not with 0.12. Apply is enough to run the checks.
    SelectLengthUnit("mm");
    Dlg* dialog = Open<Dlg>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Text(*dialog, Dlg::IDC_FIN_DIAMETER), "120");
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, Dlg::IDC_POST_DIAMETER, "121"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_EQ(LastMessage(), Expected(kLessOrEqual, 120));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
}

TEST_F(CRadialHeatSinkDlgTest, ApplyAndOkAreOneUndoStepAndRegenerate)
{
    const std::string original = m_name;
    const int records = doc.GetUndo().GetRecordCount();
    Dlg* dialog = Open<Dlg>();
    ASSERT_NE(dialog, nullptr);
    // With the contact post on, the part counts in these tests are twice the number of fins: 6
    // give 12, 5 give 10, 4 give 8 and 3 give 6.
    ASSERT_EQ(Parts(Sink()).size(), 12u);
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, Dlg::IDC_FIN_COUNT, "4"));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, CParametricDlgBase::IDC_NAME, "Renamed"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    // Apply has already renamed the object, so Sink() and Layout() need the new name from here
    // until the undo.
    m_name = "Renamed";
    EXPECT_EQ(Sink().GetGeneratedCount(), 8);
    // The new parts carry the current object's mark.
    EXPECT_TRUE(Sink().GetChild(3)->HasFlags(NODE_IN_CURRENT));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, Dlg::IDC_FIN_COUNT, "5"));
    // The addresses of the parts made by Apply, kept for comparison and not followed again,
    // because OK replaces the parts.
    const std::vector<const CNodeObj*> applied = Parts(Sink());
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Layout().FinCount, 5);
    EXPECT_EQ(Sink().GetGeneratedCount(), 10);
    EXPECT_NE(Parts(Sink()), applied);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);

    // Apply and OK share one record, so a single undo goes from 5 fins past the applied 4 back to
    // 6, and takes the rename back too.
    doc.GetUndo().OnEditUndo();
    m_name = original;
    EXPECT_EQ(Layout().FinCount, 6);
    EXPECT_EQ(Sink().GetGeneratedCount(), 12);
    EXPECT_EQ(Interior("Renamed"), nullptr);
}

TEST_F(CRadialHeatSinkDlgTest, CancelRestoresLayoutAndName)
{
    struct Case
    {
        const char* what;
        bool apply;
        bool editMaterial;
        /// A refused OK before Cancel.
        bool refusedOk;
    };
    const Case cases[] = {
        {"after Apply", true, false, false},
        {"after a material edit without Apply", false, true, false},
        {"after a refused OK", false, false, true},
        {"after Apply and a refused OK", true, false, true},
    };
    // Answers for the material dialog behind Properties... and leaves a density of 1234. It is
    // declared before its registration because locals are destroyed in reverse order, so the
    // registration ends first.
    CDensityDialogs densities;
    TScopedRegistration<IPropsDialogs> registration(densities);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The object stays the same while its dialog is open, whatever its name.
        CRadialHeatSinkObj* const sink = &Sink();
        const CRadialHeatSinkLayout saved(Layout());
        // Kept as a pointer because Cancel must give the object back this very layout, not just
        // one with equal values. While the dialog is open the object holds a working copy instead.
        CObjLayout* const savedLayout = sink->GetLayout();
        const std::string name = m_name;
        const double density = Density();
        Dlg* dialog = Open<Dlg>();
        ASSERT_NE(dialog, nullptr);
        const std::vector<const CNodeObj*> before = Parts(*sink);
        // m_name keeps the old name through this rename. The checks go through the sink pointer,
        // and in these rows Density() is not called again until Cancel has restored the name.
        if (c.apply)
        {
            ASSERT_TRUE(CHeadlessHost::Type(*dialog, CParametricDlgBase::IDC_NAME, "Renamed"));
            ASSERT_TRUE(CHeadlessHost::Type(*dialog, Dlg::IDC_FIN_COUNT, "3"));
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
            EXPECT_EQ(sink->GetName(), CString("Renamed"));
            EXPECT_EQ(sink->GetGeneratedCount(), 6);
        }
        if (c.editMaterial)
        {
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, Dlg::IDC_PROPERTIES));
            EXPECT_DOUBLE_EQ(Density(), 1234.0);
        }
        if (c.refusedOk)
        {
            // The controls write into the working copy before the check refuses it.
            ASSERT_TRUE(CHeadlessHost::Type(*dialog, Dlg::IDC_FIN_COUNT, "30"));
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
            EXPECT_EQ(LastMessage(), kStackTooHigh);
            EXPECT_EQ(sink->GetRadialLayout()->FinCount, 30);
        }
        // Taken after any rebuild by Apply, so a difference found later is due to Cancel itself.
        const std::vector<const CNodeObj*> beforeCancel = Parts(*sink);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        EXPECT_EQ(doc.GetEditDialog(), nullptr);
        EXPECT_EQ(sink->GetName(), CString(name.c_str()));
        EXPECT_EQ(sink->GetLayout(), savedLayout);
        EXPECT_TRUE(sink->GetRadialLayout()->IsEqual(saved));
        EXPECT_DOUBLE_EQ(Density(), density);
        // A material edit asks for a rebuild even though Apply was not pressed. A refused OK alone
        // does not, although the working copy then held 30 fins.
        if (c.apply || c.editMaterial)
        {
            // Rebuilt from the saved layout, the parts' own material copies included.
            EXPECT_NE(Parts(*sink), beforeCancel);
            EXPECT_EQ(sink->GetGeneratedCount(), 12);
        }
        else
        {
            // Nothing was applied: the parts still stem from the saved layout.
            EXPECT_EQ(Parts(*sink), before);
        }
    }
}
