// The editors of a multiple selection through the document's commands: the entries each
// selection lists and their order, a single kind edited at once, a heat power shared by volume,
// the components the editor leaves alone, a parametric kind's own dialog and Cancel after it,
// and the size editor's entries, axes and the thickness of planar components.
#include "dialogs/editing/CDocDialogs.h"
#include "dialogs/editing/CEditDialogCommands.h"
#include "dialogs/editing/CObjectSizeDlg.h"
#include "dialogs/editing/CSelectedPropertiesDlg.h"
#include "dialogs/editing/CSelectedSizeDlg.h"
#include "dialogs/properties/CPropDlgSBL.h"
#include "dialogs/properties/CPropPanelHeatTransferSBL.h"
#include "dialogs/properties/ThermalDialogIds.h"

#include "tests/dialogs/parametric/ParametricDialogTestSupport.h"
#include "tests/model/FakeDocumentSource.h"

#include "document/CDocUndo.h"
#include "document/DocumentParts.h"
#include "document/IDocDialogs.h"
#include "document/SelectedEdit.h"

#include "objects/datacenter/CRack.h"

#include "model/props/CModelProps.h"
#include "model/props/IDependentProp.h"
#include "model/props/IScalarProp.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/CommandIds.h"
#include "foundation/TObjRef.h"
#include "foundation/UpdateHints.h"

#include "platform/window/CListBox.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int kPlateKind = 3;
constexpr int kFanKind = 5;
constexpr int kMonitorProbeKind = 17;

/// Convergence-monitor data that counts how often its window is asked to show the probes
/// again. A document made while `s_make` is set gets one in place of the solver's.
class CCountingMonitor : public CObject, public IMonitorDataPart
{
public:
    void Reset() override {}
    void SetProbeMarks(bool) override {}
    void RefreshProbeViews() override { ++refreshes; }

    int refreshes = 0;
    // The create function of a runtime class takes no argument, so the switch has to be static. It
    // must be on just while the document meant to get the counter is being made, and off again
    // before other documents are created.
    static inline bool s_make = false;
};

// With the switch off the answer is null, so documents of the other tests in this program don't
// end up with a counter.
CObject* MakeCountingMonitor()
{
    return CCountingMonitor::s_make ? new CCountingMonitor : nullptr;
}

const CRuntimeClass kCountingMonitorClass{"CMonitorData", sizeof(CCountingMonitor),
                                          NON_SERIAL_SCHEMA, &MakeCountingMonitor, nullptr};
const CClassInit kCountingMonitorInit(&kCountingMonitorClass);
// Shape number of the planar components. AddComponent gives such a component a zero z size, and
// the size editor lists it under "Planar Components".
constexpr int kBaffleShape = 2;

class CSelectionEditorsTest : public CParametricDialogTest
{
protected:
    // With metres selected, the text typed into or read from a size field has the same number as
    // the model value: "0.004" in the dialog is 0.004 in the thickness property.
    void SetUp() override
    {
        CParametricDialogTest::SetUp();
        SelectLengthUnit("m");
    }
    // The local holder gives up its reference on return, so the raw pointer stays valid because
    // the component now hangs in the tree. AddChild therefore has to come before the return.
    CCompObj* AddComponent(int kind, int shape, const char* name)
    {
        ObjRefHolder<CCompObj> made = CreateComponent(kind, shape);
        made->SetName(name);
        made->SetSize(TPoint3D(0.1, 0.1, shape == kBaffleShape ? 0.0 : 0.1));
        doc.GetPackageRoot()->GetInterior()->AddChild(made.Get());
        return made.Get();
    }
    // Sets the selection through flags: NODE_SELECTED is first cleared from the package root down,
    // then set on the given nodes. An empty list leaves nothing selected. The order of the vector
    // is lost, so the order in which an editor lists its entries can't come from it.
    void Select(const std::vector<CNodeObj*>& nodes)
    {
        ModifyFlagsTree(doc.GetPackageRoot(), 0, NODE_SELECTED);
        for (CNodeObj* node : nodes)
            node->ModifyFlags(NODE_SELECTED, 0);
    }
    // Returns the texts from top to bottom. EXPECT_NE doesn't leave the function, so the loop
    // tests the pointer again; a missing control gives a recorded failure and an empty result
    // rather than a crash.
    static std::vector<std::string> Entries(CDialog& dialog, int id)
    {
        std::vector<std::string> texts;
        auto* list = dynamic_cast<CListBox*>(dialog.GetDlgItem(id));
        EXPECT_NE(list, nullptr);
        for (int i = 0; list && i < list->GetCount(); ++i)
        {
            CString text;
            list->GetText(i, text);
            texts.emplace_back(text.GetString());
        }
        return texts;
    }
    // The property must be both reported and filled in. Without it the result is -1, which matches
    // none of the powers expected here, as those are 0 or more.
    static double Power(const CCompObj* node)
    {
        TObjRef<IDependentPropConst> power;
        EXPECT_TRUE(node->GetProps()->GetHeatPowerProp(power) && power);
        return power ? power->GetIndependentValue() : -1.0;
    }
    // Writes to the property directly and not through a command, which makes it suitable for
    // preparing a model before an edit is measured. The ASSERT ends just this helper, not the test
    // that called it.
    static void SetPower(CCompObj* node, double value)
    {
        TObjRef<IDependentProp> power;
        ASSERT_TRUE(node->GetProps()->GetHeatPowerProp(power) && power);
        power->SetIndependentValue(value);
    }
    // Tells whether the document handled the command, not whether anything was edited: a refusal
    // with a message also counts as handled. Modal dialogs run inside this call, so their scripts
    // have to be handed to m_host beforehand.
    bool Command(UINT id) { return doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE; }
    /// The solid blocks' dialog: the power typed, then OK.
    static std::function<void(CDialog&)> EnterPower(const char* power)
    {
        // The lambda keeps the pointer, not a copy of the text, so the text must live until the
        // dialog has run; string literals do. The cast to a reference throws std::bad_cast if some
        // other dialog opens.
        return [power](CDialog& d)
        {
            CPropPanelHeatTransferSBL& ht = dynamic_cast<CPropDlgSBL&>(d).GetHeatTransferPanel();
            ASSERT_TRUE(CHeadlessHost::Type(ht, thermal::IDC_POWER, power));
            ASSERT_TRUE(CHeadlessHost::Click(d, IDOK));
        };
    }
    // The tests compare this count before and after a command, so records left by their own
    // preparation, such as inserted heat sinks, don't matter.
    int Records() { return doc.GetUndo().GetRecordCount(); }

    CDocDialogs m_docDialogs;
    // Each registration is declared after the object it registers. Members are destroyed in
    // reverse order, so the registration ends before its object does.
    TScopedRegistration<IDocDialogs> m_docRegistration{m_docDialogs};
    CEditDialogCommands m_dialogCommands;
    CDocCommandSetScope m_commandScope{EDocFeature::editDialogs, m_dialogCommands};
    // A kind's own dialog works on the active document.
    CFakeDocumentSource m_active{&doc};
    TScopedRegistration<IActiveDocumentSource> m_activeRegistration{m_active};
};
} // namespace

TEST_F(CSelectionEditorsTest, PropertiesListsTheKindsFirstFoundLastThenTheParametricKinds)
{
    CCompObj* plate = AddComponent(kPlateKind, kBaffleShape, "Plate");
    CCompObj* fan = AddComponent(kFanKind, kBaffleShape, "Fan");
    CParametricObj* sink = Insert(ID_INSERT_POBJ_HEAT_SINK_PLATE);
    ASSERT_GT(sink->GetChildCount(), 0);
    // The expected lists show that the kind found first goes to the end while the others keep
    // their order: block, plate and fan give "Plate", "Fan", "Solid Block". Parametric kinds
    // follow after all of these.
    struct TCase
    {
        const char* title;
        std::vector<CNodeObj*> selection;
        std::vector<std::string> entries;
    } const cases[] = {
        {"block then plate", {block, plate}, {"Plate", "Solid Block"}},
        {"three kinds", {block, plate, fan}, {"Plate", "Fan", "Solid Block"}},
        {"with a heat sink", {block, plate, sink}, {"Plate", "Solid Block", "Plate Fin Heat Sink"}},
        // A part of the heat sink stands for the heat sink, whose parts are not listed.
        {"a part of the sink",
         {block, sink->GetChild(0), plate},
         {"Plate", "Solid Block", "Plate Fin Heat Sink"}},
    };
    // The inserts above have changed the document. Clearing the flag here lets the check in the
    // loop show that opening the editor changes nothing by itself.
    doc.SetModifiedFlag(FALSE);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.title);
        Select(c.selection);
        const int records = Records();
        std::vector<std::string> shown;
        // The script reads the window and presses no button. It copies the entries out so that
        // they are compared after the command; if no dialog opens, the copy stays empty and the
        // comparison fails.
        m_host.OnModal(
            [&](CDialog& d)
            {
                EXPECT_EQ(d.GetWindowText(), "Multiple selected components");
                shown = Entries(d, CSelectedPropertiesDlg::IDC_LIST);
            });
        EXPECT_TRUE(Command(ID_EDIT_SEL_PROPERTIES));
        EXPECT_EQ(shown, c.entries);
        EXPECT_EQ(Records(), records);
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(CSelectionEditorsTest, OneKindOpensItsDialogAtOnceAndSharesAPowerByVolume)
{
    // The volumes are 1 for the block and 3 for "Big", so 10 W is shared as 10 * 1/4 = 2.5 and 10
    // * 3/4 = 7.5. "Locked" has volume 1 as well; if it were counted, the shares would be 2 and 6.
    block->SetSize(TPoint3D(1.0, 1.0, 1.0));
    CCompObj* big = AddBox(doc.GetPackageRoot()->GetInterior(), "Big", TPoint3D(0, 0, 0),
                           TPoint3D(1.0, 1.0, 3.0));
    CCompObj* locked = AddBox(doc.GetPackageRoot()->GetInterior(), "Locked", TPoint3D(0, 0, 0),
                              TPoint3D(1.0, 1.0, 1.0));
    locked->ModifyFlags(NODE_NO_PROPERTIES, 0);
    // A power of its own, different from every share, shows afterwards whether the edit touched
    // this component.
    SetPower(locked, 1.0);
    Select({block, big, locked});
    const int records = Records();
    std::string caption;
    m_host.OnModal(
        [&](CDialog& d)
        {
            caption = d.GetWindowText().GetString();
            auto* sbl = dynamic_cast<CPropDlgSBL*>(&d);
            ASSERT_NE(sbl, nullptr);
            CPropPanelHeatTransferSBL& ht = sbl->GetHeatTransferPanel();
            ASSERT_TRUE(CHeadlessHost::Type(ht, thermal::IDC_POWER, "10"));
            ASSERT_TRUE(CHeadlessHost::Click(ht, CPropPanelHeatTransferSBL::IDC_DISTRIBUTE));
            ASSERT_TRUE(CHeadlessHost::Click(d, IDOK));
        });
    EXPECT_TRUE(Command(ID_EDIT_SEL_PROPERTIES));
    // All three are solid blocks, so there is nothing to choose from and the list is skipped. The
    // caption proves that the first dialog was the kind's own.
    EXPECT_NE(caption, "Multiple selected components");
    EXPECT_DOUBLE_EQ(Power(block), 2.5);
    EXPECT_DOUBLE_EQ(Power(big), 7.5);
    // A component without a properties dialog of its own is left as it was.
    EXPECT_DOUBLE_EQ(Power(locked), 1.0);
    // Two components were changed, but the user undoes them in one step.
    EXPECT_EQ(Records(), records + 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(recorder.Last(), kHintTreeChanged | kHintAppearance);

    // Without sharing every component takes the entered power as it is.
    m_host.OnModal(EnterPower("4"));
    // The new dialog starts with sharing off although the last one had it on. Both blocks get the
    // full 4 W; sharing would have given 1 and 3.
    EXPECT_TRUE(Command(ID_EDIT_SEL_PROPERTIES));
    EXPECT_DOUBLE_EQ(Power(block), 4.0);
    EXPECT_DOUBLE_EQ(Power(big), 4.0);
}

TEST_F(CSelectionEditorsTest, AnEditedKindIsAppliedOnOkOnlyAndCancelKeepsAParametricEdit)
{
    CCompObj* plate = AddComponent(kPlateKind, kBaffleShape, "Plate");
    CCompObj* other = AddBox(doc.GetPackageRoot()->GetInterior(), "Other", TPoint3D(0, 0, 0),
                             TPoint3D(0.1, 0.1, 0.1));
    Select({block, other, plate});
    // The list: "Plate", "Solid Block"; the solid kind gets 6 W, then the editor is cancelled.
    m_host.OnModal(
        [&](CDialog& d)
        {
            ASSERT_TRUE(CHeadlessHost::Select(d, CSelectedPropertiesDlg::IDC_LIST, 1));
            // The script for the inner dialog must be set before the click, because the click
            // opens that dialog modally and doesn't return until it has closed.
            m_host.OnModal(EnterPower("6"));
            ASSERT_TRUE(CHeadlessHost::Click(d, CSelectedPropertiesDlg::IDC_EDIT_ENTRY));
            // Nothing reaches the model before OK.
            EXPECT_DOUBLE_EQ(Power(block), 0.0);
            ASSERT_TRUE(CHeadlessHost::Click(d, IDCANCEL));
        });
    const int records = Records();
    EXPECT_TRUE(Command(ID_EDIT_SEL_PROPERTIES));
    EXPECT_DOUBLE_EQ(Power(block), 0.0);
    EXPECT_DOUBLE_EQ(Power(other), 0.0);
    EXPECT_EQ(Records(), records);

    // The same edit confirmed reaches both blocks.
    m_host.OnModal(
        [&](CDialog& d)
        {
            ASSERT_TRUE(CHeadlessHost::Select(d, CSelectedPropertiesDlg::IDC_LIST, 1));
            m_host.OnModal(EnterPower("6"));
            // Here the entry is opened from the list itself instead of with the edit button, and
            // it leads to the same dialog.
            ASSERT_TRUE(CHeadlessHost::ClickItem(d, CSelectedPropertiesDlg::IDC_LIST, 1, true));
            ASSERT_TRUE(CHeadlessHost::Click(d, IDOK));
        });
    EXPECT_TRUE(Command(ID_EDIT_SEL_PROPERTIES));
    EXPECT_DOUBLE_EQ(Power(block), 6.0);
    EXPECT_DOUBLE_EQ(Power(other), 6.0);
    EXPECT_EQ(Records(), records + 1);

    // A heat sink edited through its own dialog stays edited when the editor is cancelled,
    // and that change is one undo step.
    CParametricObj* sink = Insert(ID_INSERT_POBJ_HEAT_SINK_PLATE);
    CParametricObj* second = Insert(ID_INSERT_POBJ_HEAT_SINK_PLATE);
    Select({block, sink, second});
    doc.SetModifiedFlag(FALSE);
    const int before = Records();
    const CObjLayout* sinkLayout = sink->GetLayout();
    m_host.OnModal(
        [&](CDialog& d)
        {
            EXPECT_EQ(Entries(d, CSelectedPropertiesDlg::IDC_LIST),
                      (std::vector<std::string>{"Solid Block", "Plate Fin Heat Sink"}));
            ASSERT_TRUE(CHeadlessHost::Select(d, CSelectedPropertiesDlg::IDC_LIST, 1));
            // The inner dialog is confirmed without a change. That is enough to apply a layout,
            // which is why the pointers differ below.
            m_host.OnModal([](CDialog& inner) { ASSERT_TRUE(CHeadlessHost::Click(inner, IDOK)); });
            ASSERT_TRUE(CHeadlessHost::Click(d, CSelectedPropertiesDlg::IDC_EDIT_ENTRY));
            ASSERT_TRUE(CHeadlessHost::Click(d, IDCANCEL));
        });
    EXPECT_TRUE(Command(ID_EDIT_SEL_PROPERTIES));
    // Both heat sinks share the layout the dialog applied.
    EXPECT_NE(sink->GetLayout(), sinkLayout);
    EXPECT_EQ(second->GetLayout(), sink->GetLayout());
    // The record comes from the inner dialog's OK. Cancelling the outer editor neither takes it
    // back nor adds another, unlike the solid blocks above, whose edit waits for the outer OK.
    EXPECT_EQ(Records(), before + 1);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(CSelectionEditorsTest, ConfirmedEditOfAProbeRefreshesTheConvergenceMonitor)
{
    // The counter is made in a second document and swapped in, as the fixture's document already
    // exists and has its own monitor data. The switch is on for CreateDefaults alone.
    CSorvikDoc source;
    CCountingMonitor::s_make = true;
    source.CreateDefaults();
    CCountingMonitor::s_make = false;
    doc.SwapMonitorData(source);
    auto* monitor = dynamic_cast<CCountingMonitor*>(doc.GetMonitorData());
    ASSERT_NE(monitor, nullptr);
    CCompObj* probe = AddComponent(kMonitorProbeKind, 1, "Probe");

    const struct
    {
        const char* what;
        std::vector<CNodeObj*> selected;
        int button;
        int refreshes;
    } cases[] = {
        {"a probe among the selection, OK", {block, probe}, IDOK, 1},
        {"a probe, Cancel", {probe}, IDCANCEL, 0},
        {"no probe, OK", {block}, IDOK, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share one monitor, so the count has to start from 0 in each of them.
        monitor->refreshes = 0;
        Select(c.selected);
        m_host.OnModal([&](CDialog& d) { ASSERT_TRUE(CHeadlessHost::Click(d, c.button)); });
        EXPECT_TRUE(Command(ID_EDIT_SEL_PROPERTIES));
        EXPECT_EQ(monitor->refreshes, c.refreshes);
    }
    // Gives each document its own monitor data back before "source" is destroyed at the end of the
    // test.
    doc.SwapMonitorData(source);
}

TEST_F(CSelectionEditorsTest, RefusalsWithoutSelectionOrEditableProperties)
{
    Select({});
    EXPECT_TRUE(Command(ID_EDIT_SEL_PROPERTIES));
    EXPECT_TRUE(Command(ID_SELECTED_SIZE));
    // One flag for each editor: NODE_NO_PROPERTIES takes the block out of the properties editor
    // and NODE_SIZE_LOCKED out of the size editor. The selection isn't empty now, so the refusals
    // differ from the first two.
    block->ModifyFlags(NODE_NO_PROPERTIES | NODE_SIZE_LOCKED, 0);
    Select({block});
    EXPECT_TRUE(Command(ID_EDIT_SEL_PROPERTIES));
    EXPECT_TRUE(Command(ID_SELECTED_SIZE));
    // The two kinds of refusal arrive by different ways: an empty selection is reported through
    // the document, a selection with nothing to edit through a message box.
    EXPECT_EQ(doc.messages, (std::vector<std::string>{"Please select at least one component.",
                                                      "Please select at least one component."}));
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Selected objects don't have editable properties",
                                        "Selected objects don't have editable sizes"}));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(CSelectionEditorsTest, SizeEditorListsShapesAndGivesPlanarComponentsAThickness)
{
    CCompObj* plate = AddComponent(kPlateKind, kBaffleShape, "Plate");
    TObjRef<IScalarProp> thickness;
    ASSERT_TRUE(plate->GetProps()->GetThicknessProp(thickness) && thickness);
    thickness->Set(0.001);
    ObjRefHolder<CRack> rack(new CRack);
    rack->Regenerate();
    // Clears the size lock, since a locked component has no editable size and the rack would not
    // be offered in the list.
    rack->ModifyFlags(0, NODE_SIZE_LOCKED);
    doc.GetPackageRoot()->GetInterior()->AddChild(rack.Get());
    const TPoint3D rackSize = rack->GetSize();
    const TPoint3D plateSize = plate->GetSize();
    const TPoint3D blockSize = block->GetSize();
    Select({block, plate, rack.Get()});
    const int records = Records();
    std::vector<bool> rackAxes;
    m_host.OnModal(
        [&](CDialog& d)
        {
            EXPECT_EQ(
                Entries(d, CSelectedSizeDlg::IDC_LIST),
                (std::vector<std::string>{"Planar Components", "Rack", "Volumetric Components"}));
            // The planar entry: only dz applied, as a thickness.
            ASSERT_TRUE(CHeadlessHost::Select(d, CSelectedSizeDlg::IDC_LIST, 0));
            m_host.OnModal(
                [](CDialog& inner)
                {
                    EXPECT_EQ(inner.GetDlgItemText(CObjectSizeDlg::kEdits[2]), "0.001");
                    // The boxes start ticked, so a click on each of the first two takes x and y
                    // out of the edit. The plate's size must stay as it was, while its thickness
                    // goes from 0.001 to 0.004.
                    for (std::size_t axis : {0u, 1u})
                        ASSERT_TRUE(CHeadlessHost::Click(inner, CObjectSizeDlg::kChecks[axis]));
                    ASSERT_TRUE(CHeadlessHost::Type(inner, CObjectSizeDlg::kEdits[2], "0.004"));
                    ASSERT_TRUE(CHeadlessHost::Click(inner, IDOK));
                });
            ASSERT_TRUE(CHeadlessHost::Click(d, CSelectedSizeDlg::IDC_EDIT_ENTRY));
            // The rack lets only its height be sized.
            ASSERT_TRUE(CHeadlessHost::Select(d, CSelectedSizeDlg::IDC_LIST, 1));
            m_host.OnModal(
                [&](CDialog& inner)
                {
                    for (int edit : CObjectSizeDlg::kEdits)
                        rackAxes.push_back(IsDlgItemEnabled(inner.GetSafeHwnd(), edit));
                    // "%g" writes six significant digits, so the tolerance of 1e-9 below holds as
                    // long as the new height needs no more than that.
                    ASSERT_TRUE(CHeadlessHost::Type(inner, CObjectSizeDlg::kEdits[1],
                                                    FormatString("%g", rackSize.y + 0.1)));
                    ASSERT_TRUE(CHeadlessHost::Click(inner, IDOK));
                });
            ASSERT_TRUE(CHeadlessHost::Click(d, CSelectedSizeDlg::IDC_EDIT_ENTRY));
            ASSERT_TRUE(CHeadlessHost::Click(d, IDOK));
        });
    EXPECT_TRUE(Command(ID_SELECTED_SIZE));
    EXPECT_EQ(rackAxes, (std::vector<bool>{false, true, false}));
    EXPECT_DOUBLE_EQ(thickness->Get(), 0.004);
    EXPECT_EQ(plate->GetSize(), plateSize);
    // The volumetric entry was listed but not opened, so confirming the editor must leave the
    // block alone.
    EXPECT_EQ(block->GetSize(), blockSize);
    EXPECT_NEAR(rack->GetSize().y, rackSize.y + 0.1, 1e-9);
    EXPECT_EQ(Records(), records + 1);
    EXPECT_EQ(recorder.Last(), kHintTreeChanged | kHintGeometryChanged);

    // One volumetric component: the size dialog at once, the ticked axes applied.
    Select({block});
    m_host.OnModal(
        [](CDialog& d)
        {
            EXPECT_EQ(d.GetWindowText(), "Object Size");
            // Typing x and y and unticking z gives (0.5, 0.4, old z): an axis without its tick
            // keeps the component's own value.
            ASSERT_TRUE(CHeadlessHost::Type(d, CObjectSizeDlg::kEdits[0], "0.5"));
            ASSERT_TRUE(CHeadlessHost::Click(d, CObjectSizeDlg::kChecks[2]));
            ASSERT_TRUE(CHeadlessHost::Type(d, CObjectSizeDlg::kEdits[1], "0.4"));
            ASSERT_TRUE(CHeadlessHost::Click(d, IDOK));
        });
    EXPECT_TRUE(Command(ID_SELECTED_SIZE));
    EXPECT_EQ(block->GetSize(), TPoint3D(0.5, 0.4, blockSize.z));
}
