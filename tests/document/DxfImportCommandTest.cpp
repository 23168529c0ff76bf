// The Import DXF file command over a drawing's shapes: planar shapes become rectangles turned
// into their plane and solid ones boxes, each lying exactly on its shape's box; names trimmed,
// numbered under the Entities method, empty shapes skipped; the component type asked per shape
// until "&Assume this type for all components", again in the next import; a cancelled options
// dialog or an unreadable drawing changes nothing; the group goes in as one undo step.
#include "document/IDxfImport.h"

#include "tests/document/DocCommandTestSupport.h"

#include "exchange/commands/CExchangeCommands.h"

#include "document/CSorvikDoc.h"

#include "model/props/CModelProps.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"

#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Runs the DXF import against a scripted reader and type dialog, so no drawing file is needed.
// CFakeDxfImport hands out the method and shapes a test has set and records what it was asked; for
// each import it creates a CFakeDxfTypes, which reports its questions back to it. Some tests call
// ImportDxfFile directly with a path, while the last sends the command through the document and
// scripts the file dialog as well. The results are read from the group appended to the project
// objects.
constexpr UINT kImportDxf = 32807;

// Declared early because the type dialog keeps a reference to the import that made it; the members
// that use it are defined once the class is complete.
class CFakeDxfImport;

/// The type dialog of one import: the choices start as the real dialog's; `answer` plays the
/// user.
class CFakeDxfTypes : public IDxfComponentTypes
{
public:
    explicit CFakeDxfTypes(CFakeDxfImport& owner);
    void AskComponentType(int shapeKind, CCompObj* component) override;
    bool IsAssumedForAll() const override { return assumed; }
    // Goes from the shape kind to the chosen code and from the code to its set. The set stays
    // owned by this dialog, so a component needs a copy of its own.
    const CModelProps* GetChosenProps(int shapeKind) const override
    {
        return sets[static_cast<size_t>(chosen[static_cast<size_t>(shapeKind)])].Get();
    }

    CFakeDxfImport& owner;
    // Indexed by shape kind; each value is a properties code and so an index into `sets`. Left
    // untouched, planar shapes come out as PROPS_PLT and solid ones as PROPS_SBL.
    std::array<int, 5> chosen = {0, 7, 8, 3, 0};
    // Set by a test's `answer` to stop further questions; it starts false in each new dialog, so
    // the choice does not carry over to the next import.
    bool assumed = false;
    std::array<ObjRefHolder<CModelProps>, kPropsKindCount> sets;
};

class CFakeDxfImport : public IDxfImport
{
public:
    bool AskDxfImportMethod(CWnd*, int& chosen) override
    {
        ++optionRuns;
        chosen = method;
        return !cancel;
    }
    // The shapes are handed over even when the answer is false, so a refused drawing also shows
    // that the command ignores what the reader left in `out`.
    bool ReadDxfShapes(const char* path, int read, std::vector<TDxfShape>& out) override
    {
        reads.emplace_back(path, read);
        out = shapes;
        return readable;
    }
    std::unique_ptr<IDxfComponentTypes> CreateDxfComponentTypes(IModelDocument*, CWnd*) override
    {
        ++dialogs;
        return std::make_unique<CFakeDxfTypes>(*this);
    }

    // Comes back as the second value in `reads`, which shows that the chosen method reaches the
    // reader.
    int method = 0;
    bool cancel = false;
    bool readable = true;
    std::vector<TDxfShape> shapes;
    int optionRuns = 0;
    int dialogs = 0;
    std::vector<std::pair<std::string, int>> reads;
    /// Each question: the shape kind and the component's name when asked.
    std::vector<std::pair<int, std::string>> asked;
    // Left empty, the dialog keeps its current choices, as if the user accepted them.
    std::function<void(int, CFakeDxfTypes&)> answer;
};

CFakeDxfTypes::CFakeDxfTypes(CFakeDxfImport& o) : owner(o)
{
    // Each set is stored at the index of its own code, which lets GetChosenProps use a code as an
    // index directly.
    for (int code = 0; code < kPropsKindCount; ++code)
        sets[static_cast<size_t>(code)] = ObjRefHolder<CModelProps>(CreateModelProps(code));
}

void CFakeDxfTypes::AskComponentType(int shapeKind, CCompObj* component)
{
    // Recorded before `answer` runs; the name is read at this moment, so the tests also prove that
    // the component is already named when the question comes.
    owner.asked.emplace_back(shapeKind, component->GetName().GetString());
    if (owner.answer)
        owner.answer(shapeKind, *this);
}

// Copies the corners as given and marks nothing as empty; tests that need an empty shape overwrite
// one bound afterwards.
TDxfShape Shape(const char* name, TPoint3D min, TPoint3D max)
{
    TDxfShape shape;
    shape.name = name;
    for (int k = 0; k < 3; ++k)
    {
        shape.min[k] = min[k];
        shape.max[k] = max[k];
    }
    return shape;
}

/// Where a component lies in its parent: its own box turned and moved by its placement.
TBox3D PlacedBox(const CCompObj& component)
{
    // The component's own box runs from the origin to its size. For "Front", from (1, 2, 3) to (4,
    // 2, 7), the size has z = 0, and the placement must turn the rectangle so that its flat
    // direction becomes y.
    TBox3D box;
    component.GetTransform().TransformBox(TBox3D(TPoint3D(), component.GetSize()), box);
    return box;
}

class DxfImportCommandTest : public CDocWithObjectsTestBase
{
protected:
    void SetUp() override { windows.Install(); }
    void TearDown() override { windows.Uninstall(); }

    /// The group the last import appended to the project objects; null when none came.
    CGroupObj* Imported(int before)
    {
        // `before` is the child count taken ahead of the import, and also the index at which an
        // appended group lands.
        CContainerObj* objects = doc.GetComponentsRoot();
        return objects->GetChildCount() > before ? objects->GetChild(before)->AsGroupObj()
                                                 : nullptr;
    }

    CHeadlessHost windows;
    CFakeDxfImport dxf;
    // Hides the base class's member of the same name, yet both registrations are in force: that
    // one for IDocumentHost, this one for IDxfImport. It follows `dxf` so that it is destroyed
    // before the object it refers to.
    TScopedRegistration<IDxfImport> registration{dxf};
    CExchangeCommands exchangeCommands;
    CDocCommandSetScope exchangeScope{EDocFeature::exchange, exchangeCommands};
};
} // namespace

TEST_F(DxfImportCommandTest, ShapesBecomePlatesAndBlocksLyingOnTheirBoxes)
{
    const struct
    {
        TDxfShape shape;
        const char* name;
        int geometry;
        int kind;
    } cases[] = {
        {Shape("Top", {1, 2, 3}, {4, 6, 3}), "Top", GEOM_RECT, PROPS_PLT},
        {Shape("Front", {1, 2, 3}, {4, 2, 7}), "Front", GEOM_RECT, PROPS_PLT},
        {Shape("End", {1, 2, 3}, {1, 5, 7}), "End", GEOM_RECT, PROPS_PLT},
        {Shape(" Layer 1 ", {0, 0, 0}, {1, 2, 3}), "Layer 1", GEOM_BOX, PROPS_SBL},
        // Flat along y and z: planar along z, the first of z, y, x without extent.
        {Shape("Line", {1, 1, 1}, {3, 1, 1}), "Line", GEOM_RECT, PROPS_PLT},
    };
    for (const auto& c : cases)
        dxf.shapes.push_back(c.shape);
    // Placed between "Front" and "End", so skipping it must not disturb the order of the shapes
    // after it. Six shapes go in and five components are expected.
    dxf.shapes.insert(dxf.shapes.begin() + 2, Shape("Nothing", {}, {}));
    dxf.shapes[2].min[0] = TDxfShape::kEmptyMin;
    ASSERT_TRUE(dxf.shapes[2].IsEmpty());

    const int before = doc.GetComponentsRoot()->GetChildCount();
    EXPECT_TRUE(CExchangeCommands::ImportDxfFile(doc, "/drawings/room.plan.dxf"));
    ASSERT_EQ(dxf.reads.size(), 1u);
    EXPECT_EQ(dxf.reads[0], std::make_pair(std::string("/drawings/room.plan.dxf"), 0));
    CGroupObj* group = Imported(before);
    ASSERT_NE(group, nullptr);
    // Only the folder is dropped from the path; the inner dot and the extension stay in the name.
    EXPECT_EQ(group->GetName(), "room.plan.dxf");
    ASSERT_EQ(group->GetChildCount(), static_cast<int>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const auto* component = dynamic_cast<const CCompObj*>(group->GetChild(static_cast<int>(i)));
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->GetName(), c.name);
        EXPECT_EQ(component->GetGeometry()->GetGeomCode(), c.geometry);
        EXPECT_EQ(PropsCodeOf(component), c.kind);
        if (c.geometry == GEOM_RECT)
        {
            EXPECT_EQ(component->GetSize().z, 0.0);
        }
        const TBox3D placed = PlacedBox(*component);
        // Compared with a small tolerance because the placement's turn is calculated in floating
        // point.
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(placed.min[k], c.shape.min[k], 1e-12) << "axis " << k;
            EXPECT_NEAR(placed.max[k], c.shape.max[k], 1e-12) << "axis " << k;
        }
    }
    // Each shape was asked about in turn, by its kind, with its component named.
    const std::vector<std::pair<int, std::string>> asked = {
        {kDxfPlanarShape, "Top"},   {kDxfPlanarShape, "Front"}, {kDxfPlanarShape, "End"},
        {kDxfSolidShape, "Layer 1"}, {kDxfPlanarShape, "Line"}};
    EXPECT_EQ(dxf.asked, asked);
}

TEST_F(DxfImportCommandTest, EntitiesAreNumberedAmongTheShapesKept)
{
    dxf.method = 2;
    dxf.shapes = {Shape("SOLID", {1, 1, 0}, {2, 3, 0.5}), Shape("LINE", {}, {}),
                  Shape("CIRCLE", {4, 4, 0}, {6, 6, 0})};
    // One bound is enough to make the shape empty, here a maximum. The circle then becomes CIRCLE2
    // and not CIRCLE3, since the skipped line uses up no number.
    dxf.shapes[1].max[0] = TDxfShape::kEmptyMax;
    const int before = doc.GetComponentsRoot()->GetChildCount();
    ASSERT_TRUE(CExchangeCommands::ImportDxfFile(doc, "shapes.dxf"));
    EXPECT_EQ(dxf.reads.at(0).second, 2);
    CGroupObj* group = Imported(before);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetChildCount(), 2);
    EXPECT_EQ(group->GetChild(0)->GetName(), "SOLID1");
    EXPECT_EQ(group->GetChild(1)->GetName(), "CIRCLE2");
}

TEST_F(DxfImportCommandTest, TheChosenTypeHoldsAndAssumingItStopsTheQuestionsForOneImport)
{
    dxf.shapes = {Shape("A", {0, 0, 0}, {1, 1, 0}), Shape("B", {0, 0, 0}, {1, 1, 1}),
                  Shape("C", {0, 0, 0}, {2, 2, 0}), Shape("D", {0, 0, 0}, {2, 2, 2})};
    // The planar shape gets a 2-D heat source; on the solid one the user picks a 3-D heat
    // source and ticks the box.
    dxf.answer = [](int kind, CFakeDxfTypes& types)
    {
        if (kind == kDxfPlanarShape)
            types.chosen[kDxfPlanarShape] = PROPS_HS2;
        else
        {
            types.chosen[kDxfSolidShape] = PROPS_HS3;
            types.assumed = true;
        }
    };
    const int before = doc.GetComponentsRoot()->GetChildCount();
    ASSERT_TRUE(CExchangeCommands::ImportDxfFile(doc, "a.dxf"));
    CGroupObj* group = Imported(before);
    ASSERT_NE(group, nullptr);
    // A and B are asked about, and the answer for B ticks the box. C and D raise no question but
    // still take the choice for their own kind: C is planar and gets PROPS_HS2, D is solid and
    // gets PROPS_HS3.
    const int kinds[] = {PROPS_HS2, PROPS_HS3, PROPS_HS2, PROPS_HS3};
    ASSERT_EQ(group->GetChildCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(PropsCodeOf(group->GetChild(i)), kinds[i]) << i;
    }
    // Every component has a set of its own.
    EXPECT_NE(static_cast<CCompObj*>(group->GetChild(0))->GetProps(),
              static_cast<CCompObj*>(group->GetChild(2))->GetProps());
    const std::vector<std::pair<int, std::string>> firstImport = {{kDxfPlanarShape, "A"},
                                                                  {kDxfSolidShape, "B"}};
    EXPECT_EQ(dxf.asked, firstImport);

    // The next import has a dialog of its own and asks again, from the first choices.
    dxf.asked.clear();
    dxf.answer = nullptr;
    ASSERT_TRUE(CExchangeCommands::ImportDxfFile(doc, "a.dxf"));
    EXPECT_EQ(dxf.dialogs, 2);
    EXPECT_EQ(dxf.asked.size(), 4u);
    // The first import's group is still there, so the second lies one place further on.
    group = Imported(before + 1);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetName(), "a.dxf") << "not made unique";
    EXPECT_EQ(PropsCodeOf(group->GetChild(0)), PROPS_PLT);
    EXPECT_EQ(PropsCodeOf(group->GetChild(1)), PROPS_SBL);
}

TEST_F(DxfImportCommandTest, TheCommandInsertsOneUndoStepAndFailuresInsertNothing)
{
    dxf.shapes = {Shape("Board", {0, 0, 0}, {0.1, 0.08, 0})};
    CContainerObj* objects = doc.GetComponentsRoot();
    const int before = objects->GetChildCount();
    // A null message means that no box may appear. The read count shows how far the command went:
    // the first two rows stop before the reader, the third after one read.
    const struct
    {
        const char* title;
        bool chooseFile;
        bool cancel;
        bool readable;
        const char* message;
        int reads;
    } refused[] = {
        {"no file chosen", false, false, true, nullptr, 0},
        {"options cancelled", true, true, true, nullptr, 0},
        {"a drawing the reader refuses", true, false, false, "Unsupported DXF file format", 1},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.title);
        windows.ClearMessageBoxes();
        dxf.reads.clear();
        dxf.cancel = c.cancel;
        dxf.readable = c.readable;
        const int records = doc.GetUndo().GetRecordCount();
        // Cleared so that the check after the command speaks for this row alone.
        doc.SetModifiedFlag(FALSE);
        // The path is filled in even when the dialog is declined, so only the returned answer can
        // stop the import.
        windows.OnFileDialog(
            [&](CFileDialogRequest& request)
            {
                request.paths = {CString("/drawings/plan.dxf")};
                return c.chooseFile;
            });
        // The command counts as handled even when nothing is imported.
        ASSERT_TRUE(doc.OnCmdMsg(kImportDxf, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(objects->GetChildCount(), before);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(doc.GetUndo().GetRecordCount(), records);
        EXPECT_EQ(static_cast<int>(dxf.reads.size()), c.reads);
        if (c.message)
        {
            ASSERT_EQ(windows.GetMessageBoxes().size(), 1u);
            EXPECT_EQ(windows.GetMessageBoxes()[0].text, c.message);
        }
        else
        {
            EXPECT_TRUE(windows.GetMessageBoxes().empty());
        }
    }

    // The last refused row left the reader failing, so both switches are set back for the
    // successful run.
    dxf.cancel = false;
    dxf.readable = true;
    windows.ClearMessageBoxes();
    const int records = doc.GetUndo().GetRecordCount();
    doc.SetModifiedFlag(FALSE);
    CFileDialogRequest shown;
    windows.OnFileDialog(
        [&](CFileDialogRequest& request)
        {
            // Copied before the path is filled in, to keep the request as the command made it.
            shown = request;
            request.paths = {CString("/drawings/plan.dxf")};
            return true;
        });
    ASSERT_TRUE(doc.OnCmdMsg(kImportDxf, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(shown.open);
    EXPECT_TRUE(shown.mustExist);
    EXPECT_EQ(shown.title, "Import DXF File");
    ASSERT_EQ(objects->GetChildCount(), before + 1);
    const CNodeObj* group = objects->GetChild(before);
    EXPECT_EQ(group->GetName(), "plan.dxf");
    EXPECT_EQ(doc.GetCurrentObject(), group);
    EXPECT_TRUE(doc.IsModified());
    // Creating the group, filling it and making it current together cost one record, so the single
    // undo below removes the whole import.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    EXPECT_TRUE(windows.GetMessageBoxes().empty());
    EXPECT_EQ(host.counts[kImportDxf], 0) << "the command is not counted";

    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(doc.GetComponentsRoot()->GetChildCount(), before);
}
