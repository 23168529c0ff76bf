// The objects library's synchronisation dialog on a real document: which copies of library
// objects it lists (interior, enclosure sides, components tree, through groups), the ticks kept
// while the user moves between library objects, OK updating only the ticked copies in one undo
// step, Cancel changing nothing, and the document's commands held while it is open.
#include "dialogs/editing/CChangeObjectsPropertiesDlg.h"

#include "tests/dialogs/editing/EditToolTestSupport.h"

#include "model/library/CObjLib.h"
#include "model/parametric/CObjLayout.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/CProps_SBL.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CommandIds.h"
#include "foundation/dialogs/DialogUtils.h"

#include <string>
#include <vector>

namespace
{
/// An undo host whose open objects library is the test's.
class CLibraryUndoHost : public CFolderUndoHost
{
public:
    CObjLib* GetOpenObjLib() const override { return library; }
    CObjLib* library = nullptr;
};

using SyncDlg = CChangeObjectsPropertiesDlg;

/// A layout of `count` generated boxes.
class CSyncTestLayout : public CObjLayout
{
public:
    explicit CSyncTestLayout(int count) : m_count(count) {}
    CObjLayout* Clone() const override { return new CSyncTestLayout(*this); }
    bool IsEqual(const CObjLayout& other) const override
    {
        const auto* same = dynamic_cast<const CSyncTestLayout*>(&other);
        return same && same->m_count == m_count;
    }
    void Build(CParametricObj* owner) override
    {
        owner->RemoveGeneratedChildren();
        for (int i = 0; i < m_count; ++i)
        {
            ObjRefHolder<CCompObj> part = CreateComponent(0, GEOM_BOX);
            part->SetName("part");
            owner->AddGeneratedChild(part.Get());
        }
    }

private:
    int m_count;
};

class CChangeObjectsPropertiesTest : public CEditToolTest
{
protected:
    void SetUp() override
    {
        CEditToolTest::SetUp();
        ASSERT_TRUE(library.New());
        libraryHost.library = &library;
        CGroupObj* shelf = new CGroupObj;
        shelf->SetName("Shelf");
        library.GetContent()->AddChild(shelf);
        chip = Make("Chip", {0.01, 0.01, 0.002}, 2.0);
        shelf->AddChild(chip.Get());
        board = Make("Board", {0.1, 0.1, 0.002}, 0.0);
        library.GetContent()->AddChild(board.Get());
    }
    void TearDown() override
    {
        libraryHost.library = nullptr;
        CEditToolTest::TearDown();
    }
    /// A box solid block with a fresh identity.
    static ObjRefHolder<CCompObj> Make(const char* name, const TPoint3D& size, double power)
    {
        ObjRefHolder<CCompObj> node = CreateComponent(0, GEOM_BOX);
        node->SetName(name);
        node->SetSize(size);
        dynamic_cast<CProps_SBL*>(node->GetProps())->GetHeatSource().SetPower(power);
        AssignNewGuids(node.Get());
        return node;
    }
    /// A copy of the library object under `parent`, as it was when it was placed.
    CCompObj* Place(const CCompObj* source, CGroupObj* parent, const char* name)
    {
        ObjRefHolder<CNodeObj> copy(source->Clone());
        copy->SetName(name);
        copy->SetGuid(source->GetGuid());
        parent->AddChild(copy.Get());
        return copy->AsCompObj();
    }
    CGroupObj* Interior() const { return doc.GetPackageRoot()->GetInterior(); }
    static std::vector<std::string> Names(const SyncDlg::TPair& pair)
    {
        std::vector<std::string> names;
        for (const SyncDlg::TCandidate& candidate : pair.candidates)
            names.emplace_back(candidate.node->GetName().GetString());
        return names;
    }
    static double Power(const CCompObj* node)
    {
        return dynamic_cast<const CProps_SBL*>(node->GetProps())
            ->GetHeatSource()
            .GetPowerInUse()
            .GetIndependentValue();
    }
    /// Opens the dialog modeless, as the library's command does.
    SyncDlg* Open(int pending = SyncDlg::kNoAction)
    {
        auto* dialog = new SyncDlg(doc, pending);
        if (!dialog->Create())
        {
            delete dialog;
            return nullptr;
        }
        doc.SetSynchronizing(true);
        return dialog;
    }

    CLibraryUndoHost libraryHost;
    TScopedRegistration<const IUndoHost> libraryRegistration{libraryHost};
    CObjLib library{nullptr};
    ObjRefHolder<CCompObj> chip;
    ObjRefHolder<CCompObj> board;
};

TEST_F(CChangeObjectsPropertiesTest, OutdatedCopiesAreFoundWhereverTheModelKeepsThem)
{
    // Copies of the chip: equal (not listed), resized, with other properties, inside a
    // group, on an enclosure side and in the components tree. The board's copies all equal it.
    Place(chip.Get(), Interior(), "same");
    Place(chip.Get(), Interior(), "resized")->SetSize({0.02, 0.01, 0.002});
    dynamic_cast<CProps_SBL*>(Place(chip.Get(), Interior(), "powered")->GetProps())
        ->GetHeatSource()
        .SetPower(4.0);
    CGroupObj* group = new CGroupObj;
    group->SetName("Group");
    Interior()->AddChild(group);
    Place(chip.Get(), group, "grouped")->SetSize({0.03, 0.01, 0.002});
    Place(chip.Get(), doc.GetPackageRoot()->GetEnclosure()->GetSide(0), "on side")
        ->SetSize({0.04, 0.01, 0.002});
    ASSERT_NE(doc.GetComponentsRoot(), nullptr);
    Place(chip.Get(), doc.GetComponentsRoot(), "in components")->SetSize({0.05, 0.01, 0.002});
    Place(board.Get(), Interior(), "board copy");
    // A model group carrying the chip's identity is searched through, never matched.
    group->SetGuid(chip->GetGuid());

    SyncDlg dialog(doc, SyncDlg::kNoAction);
    ASSERT_TRUE(dialog.FindPairs());
    ASSERT_EQ(dialog.GetPairs().size(), 1u);
    EXPECT_EQ(dialog.GetPairs()[0].library, chip.Get());
    EXPECT_EQ(
        Names(dialog.GetPairs()[0]),
        (std::vector<std::string>{"resized", "powered", "grouped", "on side", "in components"}));
    for (const SyncDlg::TCandidate& candidate : dialog.GetPairs()[0].candidates)
        EXPECT_EQ(candidate.ticked, 0);
}

TEST_F(CChangeObjectsPropertiesTest, NothingToPairTellsOnlyTheExplicitCommand)
{
    Place(chip.Get(), Interior(), "same");
    m_host.ClearMessageBoxes();
    EXPECT_EQ(Open(SyncDlg::kSaveLibrary), nullptr);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Open(SyncDlg::kNoAction), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Nothing to synchronize"});
    EXPECT_FALSE(doc.IsSynchronizing());
}

TEST_F(CChangeObjectsPropertiesTest, OnlyTickedCopiesAreUpdatedInOneUndoStep)
{
    CCompObj* first = Place(chip.Get(), Interior(), "first");
    CCompObj* second = Place(chip.Get(), Interior(), "second");
    CCompObj* plate = Place(board.Get(), Interior(), "plate");
    for (CCompObj* node : {first, second})
        node->SetSize({0.02, 0.02, 0.004});
    dynamic_cast<CProps_SBL*>(second->GetProps())->GetHeatSource().SetPower(7.0);
    plate->SetSize({0.2, 0.1, 0.002});
    const int undoIndex = doc.GetUndo().GetIndex();

    SyncDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(doc.IsSynchronizing());
    // The library objects from the last to the first: the board, then the chip.
    ASSERT_EQ(dialog->GetPairs().size(), 2u);
    EXPECT_EQ(dialog->GetPairs()[0].library, board.Get());
    EXPECT_FALSE(IsDlgItemVisible(dialog->GetSafeHwnd(), SyncDlg::IDC_SIZE_ONLY));

    // The chip's second copy ticked, then a visit to the board's row and back: still ticked.
    dialog->SelectLibraryRow(1);
    dialog->TickModelRow(1, true);
    dialog->SelectLibraryRow(0);
    EXPECT_FALSE(dialog->IsModelRowTicked(0));
    dialog->SelectLibraryRow(1);
    EXPECT_FALSE(dialog->IsModelRowTicked(0));
    EXPECT_TRUE(dialog->IsModelRowTicked(1));

    EXPECT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_FALSE(doc.IsSynchronizing());
    EXPECT_EQ(second->GetSize().x, 0.01);
    EXPECT_EQ(second->GetSize().z, 0.002);
    EXPECT_EQ(Power(second), 2.0);
    // Unticked copies keep what they had.
    EXPECT_EQ(first->GetSize().x, 0.02);
    EXPECT_EQ(plate->GetSize().x, 0.2);
    EXPECT_EQ(doc.GetUndo().GetIndex(), undoIndex + 1);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(CChangeObjectsPropertiesTest, CancelAndUntickedOkChangeNothing)
{
    CCompObj* copy = Place(chip.Get(), Interior(), "copy");
    copy->SetSize({0.02, 0.02, 0.004});
    const int undoIndex = doc.GetUndo().GetIndex();
    for (const int button : {IDCANCEL, IDOK})
    {
        SCOPED_TRACE(button);
        SyncDlg* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        // Ticks set and taken back again by the buttons.
        EXPECT_TRUE(CHeadlessHost::Click(*dialog, SyncDlg::IDC_SELECT_ALL));
        EXPECT_TRUE(dialog->IsModelRowTicked(0));
        if (button == IDOK)
        {
            EXPECT_TRUE(CHeadlessHost::Click(*dialog, SyncDlg::IDC_UNSELECT_ALL));
        }
        EXPECT_TRUE(CHeadlessHost::Click(*dialog, button));
        EXPECT_FALSE(doc.IsSynchronizing());
        EXPECT_EQ(copy->GetSize().x, 0.02);
        EXPECT_EQ(doc.GetUndo().GetIndex(), undoIndex);
    }
}

TEST_F(CChangeObjectsPropertiesTest, OpenDialogHoldsDeleteAndProperties)
{
    CCompObj* copy = Place(chip.Get(), Interior(), "copy");
    copy->SetSize({0.02, 0.02, 0.004});
    SyncDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(doc.SetCurrentObject(copy, true, true, true), 1);
    EXPECT_TRUE(Command(ID_EDIT_DELETE));
    EXPECT_EQ(copy->GetParent(), Interior());
    EXPECT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    EXPECT_TRUE(Command(ID_EDIT_DELETE));
    EXPECT_EQ(Interior()->IndexOfChild(copy), -1);
}

TEST_F(CChangeObjectsPropertiesTest, ParametricObjectIsMatchedAndUpdatedWhole)
{
    // The library's object builds one part, the model's copy three: the copy is listed as a
    // whole (its parts are not searched) and takes the library's layout on OK.
    ObjRefHolder<CParametricObj> original(new CParametricObj(new CSyncTestLayout(1)));
    original->SetName("Array");
    AssignNewGuids(original.Get());
    original->Regenerate();
    library.GetContent()->AddChild(original.Get());
    ObjRefHolder<CParametricObj> copy(new CParametricObj(new CSyncTestLayout(3)));
    copy->SetName("Array copy");
    copy->Regenerate();
    AssignNewGuids(copy.Get());
    copy->SetGuid(original->GetGuid());
    // A generated part carrying the identity of a library block is not matched on its own.
    ObjRefHolder<CCompObj> loose = Make("Loose", {0.5, 0.5, 0.5}, 0.0);
    library.GetContent()->AddChild(loose.Get());
    copy->GetChild(0)->SetGuid(loose->GetGuid());
    Interior()->AddChild(copy.Get());

    SyncDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->GetPairs().size(), 1u);
    EXPECT_EQ(dialog->GetPairs()[0].library, original.Get());
    EXPECT_EQ(Names(dialog->GetPairs()[0]), std::vector<std::string>{"Array copy"});
    EXPECT_TRUE(CHeadlessHost::Click(*dialog, SyncDlg::IDC_SELECT_ALL));
    EXPECT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(copy->GetLayout(), original->GetLayout());
    EXPECT_EQ(copy->GetGeneratedCount(), 1);
    EXPECT_FALSE(SyncDlg::NeedsSync(original.Get(), copy.Get()));
}
} // namespace
