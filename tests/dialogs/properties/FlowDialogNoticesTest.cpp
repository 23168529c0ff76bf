// The notices the flow-resistance dialogs leave when they end, for the vent and the planar
// porous resistance alike: the end-of-dialog hook runs exactly once however the dialog ends
// (modal OK, modeless OK, Apply then Cancel, Cancel alone) and announces a changed thickness
// once, an unchanged one not at all; a changed emissivity is announced after a modal OK too.
#include "dialogs/properties/CPropDlgEVT.h"
#include "dialogs/properties/CPropDlgPPR.h"

#include "tests/dialogs/properties/FlowDialogTestSupport.h"

#include "dialogs/properties/ObjectEditHints.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "foundation/CommandIds.h"

#include <gtest/gtest.h>

using namespace flow;

namespace
{
// Each case inserts a component, edits it through a dialog that counts its hook runs, ends the
// dialog in a given way, and compares the count and the recorded hints with the expected ones. The
// fixture registers a dialog table of its own, so that dialogs opened through the document and
// those run directly through m_counting both come from the factories here. Edit makes the same
// changes in either kind of dialog. A modal run needs its handler set with OnModal beforehand,
// because RunPropsDialog returns only after the dialog has ended. The counter is a global that
// outlives a test, so it has to be reset before each measurement.
int g_hookRuns = 0;

/// The dialog, counting the runs of its end-of-dialog hook.
template <class TDialog> class TCountingDlg : public TDialog
{
public:
    using TDialog::TDialog;
    // Counts first and then forwards to the real hook; without the forwarding the thickness notice
    // under test would not be sent.
    void NotifyThicknessChange() override
    {
        ++g_hookRuns;
        TDialog::NotifyThicknessChange();
    }
};

// The table entry for PROPS_EVT leads here, so the property set has to be a CProps_EVT; the cast
// to a reference throws on any other kind.
CPropDlgBase* MakeVent(CModelProps& props, CCompObj* component, IModelDocument* document,
                       CWnd* parent, int*)
{
    return new TCountingDlg<CPropDlgEVT>(dynamic_cast<CProps_EVT&>(props), component, document,
                                         parent);
}

// The same construction for the planar resistance, with its own property type in the cast.
CPropDlgBase* MakeResistance(CModelProps& props, CCompObj* component, IModelDocument* document,
                             CWnd* parent, int*)
{
    return new TCountingDlg<CPropDlgPPR>(dynamic_cast<CProps_PPR&>(props), component, document,
                                         parent);
}

// Static storage, so the table outlives the fixtures whose m_counting is built from it.
constexpr CPropsDialogs::TKindDialog kCountingTable[] = {
    {PROPS_EVT, &MakeVent},
    {PROPS_PPR, &MakeResistance},
};

enum class EEnd
{
    ModalOk,
    ModelessOk,
    // Apply writes the edit into the property set, and the Cancel after it has to take it back.
    ApplyThenCancel,
    Cancel,
};

class FlowDialogNoticesTest : public CFlowDialogTest
{
protected:
    void SetUp() override
    {
        // The base goes first: it installs the host and looks up the units table.
        CFlowDialogTest::SetUp();
        g_hookRuns = 0;
    }
    // Declared before the registration that refers to it. Members are destroyed in reverse order,
    // so the registration ends while this object still exists.
    CPropsDialogs m_counting{kCountingTable};
    TScopedRegistration<IPropsDialogs> m_countingRegistration{m_counting};
};

/// Picks library row 9 (thickness 0.0254 m) or leaves the row, and types the emissivity.
void Edit(CDialog& dialog, bool changeThickness, const char* emissivity)
{
    // Both dialogs share this base, which gives access to the library page; the cast throws for
    // any other dialog.
    auto& flowDialog = dynamic_cast<CLossModelDlgBase&>(dialog);
    if (changeThickness)
    {
        // The filter list is a child of the library page, so the selection goes to the page and
        // not to the dialog. A failed assertion leaves Edit only, and the calling test goes on.
        ASSERT_TRUE(CHeadlessHost::Select(flowDialog.GetLibraryPage(),
                                          CLossModelPage_LibFilters::IDC_FILTER, 9));
    }
    // Null leaves the emissivity field untouched.
    if (emissivity)
    {
        ASSERT_TRUE(CHeadlessHost::Type(dialog, IDC_EMISSIVITY, emissivity));
    }
}
} // namespace

TEST_F(FlowDialogNoticesTest, TheHookRunsOnceAndAnnouncesAChangedThicknessOnce)
{
    struct TCase
    {
        const char* name;
        UINT insert;
        EEnd end;
        bool changeThickness;
        // Expected number of kHintMoved hints. It also tells which thickness must remain at the
        // end: the new one for 1, the old one for 0.
        int geometryNotices;
    };
    const TCase cases[] = {
        {"vent, modal OK, thickness changed", ID_INSERT_ENCL_EVT, EEnd::ModalOk, true, 1},
        {"vent, modal OK, thickness kept", ID_INSERT_ENCL_EVT, EEnd::ModalOk, false, 0},
        {"vent, modeless OK, thickness changed", ID_INSERT_ENCL_EVT, EEnd::ModelessOk, true, 1},
        {"vent, modeless OK, thickness kept", ID_INSERT_ENCL_EVT, EEnd::ModelessOk, false, 0},
        {"vent, Apply then Cancel", ID_INSERT_ENCL_EVT, EEnd::ApplyThenCancel, true, 0},
        {"vent, Cancel alone", ID_INSERT_ENCL_EVT, EEnd::Cancel, true, 0},
        {"resistance, modal OK, thickness changed", ID_INSERT_PPR, EEnd::ModalOk, true, 1},
        {"resistance, modeless OK, thickness changed", ID_INSERT_PPR, EEnd::ModelessOk, true, 1},
        {"resistance, modeless OK, thickness kept", ID_INSERT_PPR, EEnd::ModelessOk, false, 0},
        {"resistance, Apply then Cancel", ID_INSERT_PPR, EEnd::ApplyThenCancel, true, 0},
        {"resistance, Cancel alone", ID_INSERT_PPR, EEnd::Cancel, false, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCompObj* component = Insert(c.insert);
        ASSERT_NE(component, nullptr);
        CModelProps& props = *component->GetProps();
        // Casting both branches to the common base gives the conditional one type and binds to the
        // live values, so the checks below see what the dialog wrote.
        TPlanarResistanceValues& values =
            c.insert == ID_INSERT_ENCL_EVT
                ? static_cast<TPlanarResistanceValues&>(Current<CProps_EVT>().Values())
                : static_cast<TPlanarResistanceValues&>(Current<CProps_PPR>().Values());
        // A known start, written past the dialog: row 0 with 0.00635. Picking row 9 then is a real
        // change, to 0.0254.
        values.type = RESISTANCE_LIBRARY_FILTER;
        values.libFilter = 0;
        values.thickness = 0.00635;
        // Inserting the component may have left hints of its own; from here on only the dialog's
        // effects count.
        g_hookRuns = 0;
        recorder.hints.clear();
        if (c.end == EEnd::ModalOk)
        {
            m_host.OnModal(
                [&](CDialog& dialog)
                {
                    Edit(dialog, c.changeThickness, nullptr);
                    ASSERT_TRUE(CHeadlessHost::Click(dialog, IDOK));
                });
            EXPECT_TRUE(m_counting.RunPropsDialog(props, component, &doc, nullptr, nullptr));
        }
        else
        {
            CDialog* dialog = OpenProperties();
            ASSERT_NE(dialog, nullptr);
            Edit(*dialog, c.changeThickness, nullptr);
            if (c.end == EEnd::ApplyThenCancel)
            {
                ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
                // Apply has already stored the new thickness while the dialog is open. The Cancel
                // that follows must bring back 0.00635 and leave no notice.
                EXPECT_DOUBLE_EQ(values.thickness, 0.0254);
            }
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, c.end == EEnd::ModelessOk ? IDOK
                                                                                 : IDCANCEL));
            // The document has let go of the ended dialog, so the next case can open its own.
            EXPECT_EQ(doc.GetEditDialog(), nullptr);
        }
        EXPECT_TRUE(Messages().empty());
        // One run for every way of ending; in the Apply case, neither Apply nor Cancel may add a
        // second.
        EXPECT_EQ(g_hookRuns, 1);
        EXPECT_EQ(CountHints(kHintMoved), c.geometryNotices);
        EXPECT_DOUBLE_EQ(values.thickness, c.geometryNotices ? 0.0254 : 0.00635);
    }
}

TEST_F(FlowDialogNoticesTest, AChangedEmissivityIsAnnouncedAfterAModalOkToo)
{
    SetSwitches(true, true, false, false);
    struct TCase
    {
        const char* name;
        UINT insert;
        const char* emissivity;
        // Expected number of kHintElementsStale hints: 1 for a new emissivity, 0 if the field was
        // left alone.
        int notices;
    };
    const TCase cases[] = {
        {"vent, changed", ID_INSERT_ENCL_EVT, "0.5", 1},
        {"vent, kept", ID_INSERT_ENCL_EVT, nullptr, 0},
        {"resistance, changed", ID_INSERT_PPR, "0.5", 1},
        {"resistance, kept", ID_INSERT_PPR, nullptr, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCompObj* component = Insert(c.insert);
        ASSERT_NE(component, nullptr);
        recorder.hints.clear();
        m_host.OnModal(
            [&](CDialog& dialog)
            {
                // The thickness stays as it is, so the emissivity is the only thing edited.
                Edit(dialog, false, c.emissivity);
                ASSERT_TRUE(CHeadlessHost::Click(dialog, IDOK));
            });
        EXPECT_TRUE(
            m_counting.RunPropsDialog(*component->GetProps(), component, &doc, nullptr, nullptr));
        EXPECT_EQ(CountHints(kHintElementsStale), c.notices);
    }
}

TEST_F(FlowDialogNoticesTest, AModelessEditAnnouncesAChangedEmissivityWhenItEnds)
{
    SetSwitches(true, true, false, false);
    // The vent tells its document; the planar resistance every listener of the application.
    ASSERT_NE(Insert(ID_INSERT_ENCL_EVT), nullptr);
    recorder.hints.clear();
    CDialog* dialog = OpenProperties();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, IDC_EMISSIVITY, "0.4"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(CountHints(kHintElementsStale), 1);

    ASSERT_NE(Insert(ID_INSERT_PPR), nullptr);
    dialog = OpenProperties();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, IDC_EMISSIVITY, "0.4"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    // The list is not cleared after the vent's part, so equality with a single entry also shows
    // that the vent's edit was not broadcast.
    EXPECT_EQ(m_propHost.broadcasts, std::vector<std::uint64_t>{kHintElementsStale});
}
