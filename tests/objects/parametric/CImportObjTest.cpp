// The imported body object: taking over a body (outline edges hidden by angle, the board's
// turn, automatic steps), its generated component, rebuilding only when the steps change, a
// stopped rebuild that keeps the previous boxes, its archive form, its surface records and its
// regeneration in a batch update.
#include "ImportTestMeshes.h"

#include "objects/parametric/CImportObj.h"
#include "objects/parametric/CImportObjLayout.h"
#include "objects/parametric/CImportedBodies.h"
#include "objects/parametric/ImportBodyRecords.h"

#include "document/CImpObjResUpdater.h"
#include "document/IProgressRunner.h"

#include "grid/elements/CSolvElem.h"

#include "model/looks/CVisualProps.h"
#include "model/props/CModelProps.h"
#include "model/props/IParamProperty.h"
#include "model/shapes/CGeom_Arbitrary.h"
#include "model/tree/CCompObj.h"
#include "model/tree/NodeTree.h"

#include "platform/CArchiveException.h"

#include "tests/model/ObjectArchiveBytes.h"
#include "tests/model/RecordingReportWriter.h"
#include "tests/platform/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
using namespace importmesh;

// Returns a body that is already built, because SetBody runs the first build. A progress runner
// that should count that build must therefore be registered before this call.
ObjRefHolder<CImportObj> MakeBody(const Triangles& triangles, bool fixedSteps = false,
                                  double fixed = 0.0)
{
    ObjRefHolder<CImportObj> object(new CImportObj);
    // The name is set before SetBody, since the generated component is expected to carry it.
    object->SetName("Body");
    TImportedBody body;
    body.triangles = triangles;
    for (int k = 0; k < 3; ++k)
    {
        // Zero turns the automatic step off for the axis, so `fixed` matters only when fixedSteps
        // is true.
        body.autoSteps[k] = fixedSteps ? 0 : 1;
        body.steps[k] = fixed;
    }
    object->SetBody(&body, TPoint3D(), 0, false);
    return object;
}

/// Counts the runs and stops the work after `stopAfter` reports (never for -1).
class CCountingRunner : public IProgressRunner, public IProgressReporter
{
public:
    // The worker runs at once on the caller's thread, with this same object as its reporter. When
    // Run returns, the report count and the last text belong to that run.
    void Run(const CString& title,
             const std::function<void(IProgressReporter& progress)>& worker) override
    {
        ++runs;
        titles.push_back(title.GetString());
        // Counting starts again with each run, so stopAfter is a number of reports within one run
        // and not over the life of the runner.
        reports = 0;
        worker(*this);
    }
    void ReportProgress(const CString& text, int position) override
    {
        ++reports;
        lastText = text.GetString();
        lastPosition = position;
    }
    // Once the limit is reached the request stays on for the rest of the run. With stopAfter = 1
    // the first report gets through and the next time the work asks, it is told to stop.
    bool IsStopRequested() const override { return stopAfter >= 0 && reports >= stopAfter; }

    int runs = 0;
    int reports = 0;
    int stopAfter = -1;
    std::string lastText;
    int lastPosition = -1;
    std::vector<std::string> titles;
};

// Accepts the edge in either direction, as the order of its ends carries no meaning here. The
// points are compared exactly, so it suits bodies whose coordinates are taken over unchanged. An
// edge hidden by angle is expected to be absent from Edges; the hidden flag is not looked at.
bool HasEdge(const CImportObjLayout& layout, const TPoint3D& a, const TPoint3D& b)
{
    for (const TImportEdge& e : layout.Edges)
        if ((e.points[0] == a && e.points[1] == b) || (e.points[0] == b && e.points[1] == a))
            return true;
    return false;
}

TEST(CImportObj, SharedEdgeIsHiddenWhenItsFacesMeetAtSmallAngles)
{
    const double pi = std::numbers::pi;
    struct Case
    {
        const char* name;
        double degrees;
        bool hidden;
    };
    // The second face turns about the shared edge (x axis) away from the first (in z = 0).
    const Case cases[] = {
        {"flat", 0.0, true},         {"15 degrees", 15.0, true},
        {"19 degrees", 19.0, true},  {"21 degrees", 21.0, false},
        {"30 degrees", 30.0, false}, {"folded flat onto itself", 180.0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const double a = c.degrees * pi / 180.0;
        TImportedBody body;
        body.triangles.push_back(Facet({0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}));
        // The shared points are listed in the opposite order to the first facet, so at 0 degrees
        // both normals point along +z and the angle between them equals `degrees`. At 180 the free
        // point falls back to the first facet's side and the normals are opposite, and the edge is
        // hidden there too.
        body.triangles.push_back(Facet({1, 0, 0}, {0, 0, 0}, {0.3, -std::cos(a), -std::sin(a)}));
        CImportObjLayout layout;
        layout.TakeBody(body, TPoint3D(), 0, false);
        EXPECT_EQ(HasEdge(layout, {0, 0, 0}, {1, 0, 0}), !c.hidden);
        // The sides of one face only are always drawn.
        EXPECT_TRUE(HasEdge(layout, {0, 0, 0}, {0.5, 1, 0}));
    }
}

TEST(CImportObj, BoardTurnsItsThinnestAxisToZ)
{
    struct Case
    {
        TPoint3D hi;
        TPoint3D turned;
    };
    // A box from (1, 2, 3), thinnest along x, y or z; the turn of its corner (1, 2, 3).
    const Case cases[] = {
        {{1.1, 4, 5}, {2, 3, 1}},
        {{3, 2.1, 5}, {3, 1, 2}},
        {{3, 4, 3.1}, {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        TImportedBody body;
        body.triangles = Box({1, 2, 3}, c.hi);
        CImportObjLayout layout;
        layout.TakeBody(body, TPoint3D(), 0, true);
        EXPECT_TRUE(layout.Board);
        EXPECT_EQ(layout.BoundsMin, c.turned);
        const TPoint3D size = layout.BoundsMax - layout.BoundsMin;
        // Axis 2 is z: after the turn the thinnest extent must lie along it, whichever axis it
        // started on.
        EXPECT_EQ(size.GetMinorAxis(), 2);
    }
    // Without the board flag only the position is subtracted.
    TImportedBody body;
    body.triangles = Box({1, 2, 3}, {1.1, 4, 5});
    CImportObjLayout layout;
    // The corner (1, 2, 3) less the position (1, 1, 1) is (0, 1, 2). The body is thinnest along x,
    // so a turn made by mistake would show in these numbers.
    layout.TakeBody(body, TPoint3D(1, 1, 1), 0, false);
    EXPECT_EQ(layout.BoundsMin, TPoint3D(0, 1, 2));
}

TEST(CImportObj, AutomaticStepIsAShareOfTheExtent)
{
    const ObjRefHolder<CImportObj> object = MakeBody(Box({0, 0, 0}, {0.2, 0.1, 0.05}));
    TPoint3D steps;
    object->GetApproxGridSteps(steps);
    // The automatic step is a hundredth of the extent on each axis: 0.2 gives 0.002.
    EXPECT_NEAR(steps.x, 0.002, 1e-15);
    EXPECT_NEAR(steps.y, 0.001, 1e-15);
    EXPECT_NEAR(steps.z, 0.0005, 1e-15);
    CImportObjLayout* layout = object->GetImportLayout();
    // With a porous set the share is a twentieth, so the x extent of 0.2 gives 0.01. The steps are
    // worked out on each call, so no rebuild is needed between the checks.
    layout->Props.Assign(CreateModelProps(CImportObjLayout::kPropsPorous));
    object->GetApproxGridSteps(steps);
    EXPECT_NEAR(steps.x, 0.01, 1e-15);
    // Turning off one axis makes its stored step count as it is; the automatic value for y would
    // have been 0.1 / 20 = 0.005.
    layout->AutoSteps[1] = 0;
    layout->Steps[1] = 0.003;
    object->GetApproxGridSteps(steps);
    EXPECT_EQ(steps.y, 0.003);
}

TEST(CImportObj, BuildMakesOneComponentCarryingTheBody)
{
    const ObjRefHolder<CImportObj> object = MakeBody(Box({1, 2, 3}, {1.04, 2.03, 3.02}));
    ASSERT_EQ(object->GetChildCount(), 1);
    auto* child = dynamic_cast<CCompObj*>(object->GetChild(0));
    ASSERT_NE(child, nullptr);
    auto* geometry = dynamic_cast<CGeom_Arbitrary*>(child->GetGeometry());
    ASSERT_NE(geometry, nullptr);
    EXPECT_NEAR(geometry->GetVolume(), 0.04 * 0.03 * 0.02, 1e-15);
    EXPECT_EQ(child->GetName(), "Body");
    EXPECT_TRUE(TPoint3D::IsNear(child->GetSize(), {0.04, 0.03, 0.02}, 1e-12));
    const CImportObjLayout* layout = object->GetImportLayout();
    // A body that is itself a box is matched by a single solver box, so x has just two grid lines,
    // one at each end.
    ASSERT_EQ(layout->Boxes.size(), 1u);
    EXPECT_GE(layout->BestAxis, 0);
    EXPECT_EQ(layout->GridLines[0].size(), 2u);
    // The pointers are compared: the component holds the layout's own set and not a copy, so a
    // change to the set reaches both.
    EXPECT_EQ(child->GetProps(), layout->Props.Get());
}

TEST(CImportObj, RebuildsOnlyWhenTheStepsChange)
{
    CCountingRunner runner;
    // Registered before the body is made, so that its first build counts as run 1. The runner is
    // declared first and so is destroyed after the registration that refers to it.
    const TScopedRegistration<IProgressRunner> registration(runner);
    const ObjRefHolder<CImportObj> object = MakeBody(Sphere({0, 0, 0}, 0.05, 16, 8), true, 0.01);
    ASSERT_EQ(runner.runs, 1);
    EXPECT_EQ(runner.titles.back(), "Please Wait..");
    object->Regenerate();
    EXPECT_EQ(runner.runs, 1);
    CImportObjLayout* layout = object->GetImportLayout();
    // A change of 5e-6 counts as the same step and starts no run, while the change to 0.005
    // further down does.
    layout->Steps[0] = 0.01 + 5e-6;
    object->Regenerate();
    EXPECT_EQ(runner.runs, 1);
    layout->Steps[0] = 0.005;
    object->Regenerate();
    EXPECT_EQ(runner.runs, 2);
}

TEST(CImportObj, StoppedRebuildKeepsThePreviousBoxesAndRetriesNextTime)
{
    CCountingRunner runner;
    const TScopedRegistration<IProgressRunner> registration(runner);
    const ObjRefHolder<CImportObj> object = MakeBody(Sphere({0, 0, 0}, 0.05, 16, 8), true, 0.02);
    CImportObjLayout* layout = object->GetImportLayout();
    // These are copies, because the rebuilds below work on the same layout.
    const auto boxes = layout->Boxes;
    const auto lines = layout->GridLines;
    const TPoint3D built = layout->BuiltSteps;
    ASSERT_FALSE(boxes.empty());
    // A stop after each report in turn: until the stop comes after the last report, the
    // rebuild keeps the previous boxes and lines and records no steps.
    layout->Steps[0] = layout->Steps[1] = layout->Steps[2] = 0.01;
    int stopAfter = 1;
    for (;; ++stopAfter)
    {
        SCOPED_TRACE(stopAfter);
        // Keeps the loop finite if the rebuild should never complete.
        ASSERT_LT(stopAfter, 1000);
        runner.stopAfter = stopAfter;
        const int before = runner.runs;
        object->Regenerate();
        // A stopped rebuild leaves BuiltSteps at the old values, so the steps still differ on the
        // next call and the work starts again.
        EXPECT_EQ(runner.runs, before + 1);
        // BuiltSteps tells a finished rebuild from a stopped one, since the new steps are recorded
        // only when the work completes.
        if (!(layout->BuiltSteps == built))
        {
            // Built: the work ended before the stop was asked, at "Done." at the latest.
            EXPECT_LE(runner.reports, stopAfter);
            EXPECT_EQ(runner.lastText, "Done.");
            EXPECT_EQ(runner.lastPosition, 100);
            break;
        }
        // For the boxes only the number is compared; the grid lines are compared value by value.
        ASSERT_EQ(layout->Boxes.size(), boxes.size());
        EXPECT_EQ(layout->GridLines, lines);
    }
    // At least three stopped attempts must come before the one that completes, so the checks above
    // have really been made at several stages.
    EXPECT_GE(stopAfter, 4);
    // The finer steps must give another number of boxes; otherwise the count compared in the loop
    // could not tell old boxes from new.
    EXPECT_NE(layout->Boxes.size(), boxes.size());
    EXPECT_EQ(layout->BuiltSteps, TPoint3D(0.01, 0.01, 0.01));
}

TEST(CImportObj, LoadedBodyKeepsItsBoxesForItsCurrentSteps)
{
    // A body whose stored build steps are not its current ones (as an older file leaves
    // it): the step recorded after loading keeps its boxes on the next build, for a fixed
    // and for an automatic step alike.
    for (const bool fixed : {true, false})
    {
        SCOPED_TRACE(fixed ? "fixed steps" : "automatic steps");
        CCountingRunner runner;
        const TScopedRegistration<IProgressRunner> registration(runner);
        const ObjRefHolder<CImportObj> object =
            MakeBody(Sphere({0, 0, 0}, 0.05, 16, 8), fixed, 0.02);
        CImportObjLayout* layout = object->GetImportLayout();
        const auto boxes = layout->Boxes;
        ASSERT_FALSE(boxes.empty());
        // Zero steps match neither the fixed nor the automatic ones, so without the updater the
        // next Regenerate would approximate the boxes again.
        layout->BuiltSteps = TPoint3D(0.0, 0.0, 0.0);
        CImportedBodies bodies;
        const TScopedRegistration<IImportedBodies> bodiesRegistration(bodies);
        CImpObjResUpdater updater;
        NodeTraversalSetup setup;
        setup.processor = &updater;
        // The walk starts at the body, which is itself a group with the generated component below
        // it. Only the body is counted, so the result is 1.
        setup.visitGroups = true;
        TraverseNodeTree(setup, object.Get());
        EXPECT_EQ(updater.GetCount(), 1);
        TPoint3D steps;
        object->GetApproxGridSteps(steps);
        EXPECT_EQ(layout->BuiltSteps, steps);
        // Read after the walk, so the comparison below covers the Regenerate call alone.
        const int runs = runner.runs;
        object->Regenerate();
        EXPECT_EQ(runner.runs, runs) << "the boxes were approximated again";
        EXPECT_EQ(layout->Boxes.size(), boxes.size());
    }
}

TEST(CImportObj, ReportGivesTheStepsAndWithDetailsTheVolumetricAccuracy)
{
    class CDetailedWriter : public CRecordingReportWriter
    {
    public:
        explicit CDetailedWriter(bool details) : m_details(details) {}
        bool HasDetails() const override { return m_details; }

    private:
        bool m_details;
    };
    const ObjRefHolder<CImportObj> object =
        MakeBody(Box({0, 0, 0}, {0.04, 0.03, 0.02}), true, 0.01);
    CImportObjLayout* layout = object->GetImportLayout();
    // A different step on z makes the order visible: properties 409, 410 and 411 are expected to
    // carry x, y and z in turn.
    layout->Steps[2] = 0.005;
    const std::vector<std::string> resolution = {
        "Section Resolution", "Property 409", "Double 0.01",  "Property 410",
        "Double 0.01",        "Property 411", "Double 0.005", "EndSection"};
    struct TCase
    {
        const char* name;
        bool details;
        double volume;
        double gridVolume;
        const char* error;
    };
    // The error is the difference from the body's volume in percent, without its sign: (3e-5 -
    // 2.4e-5) / 2.4e-5 and (1.8e-5 - 2.4e-5) / 2.4e-5 both give 25. A volume of zero gives 0
    // instead of a division by zero. A null error means the accuracy section is not expected.
    const TCase cases[] = {
        {"no details: the steps alone", false, 2.4e-5, 3e-5, nullptr},
        {"solver boxes a quarter too large", true, 2.4e-5, 3e-5, "Double 25"},
        {"solver boxes a quarter too small", true, 2.4e-5, 1.8e-5, "Double 25"},
        {"a body of no volume has no error", true, 0.0, 1e-6, "Double 0"},
    };
    for (const TCase& t : cases)
    {
        SCOPED_TRACE(t.name);
        // The volumes are written straight into the layout and no rebuild follows, so the report
        // has to use these numbers.
        layout->Volume = t.volume;
        layout->GridVolume = t.gridVolume;
        CDetailedWriter writer(t.details);
        layout->WriteReport(&writer, object.Get(), nullptr);
        std::vector<std::string> expected = resolution;
        if (t.error)
            expected.insert(expected.end(), {"Section Volumetric Accuracy", "Property 339",
                                             FormatString("Double %g", t.gridVolume).str(),
                                             "Property 408", t.error, "EndSection"});
        EXPECT_EQ(writer.m_calls, expected);
    }
}

TEST(CImportObj, OffersTheFirstValueOfItsPropertySetOnly)
{
    const ObjRefHolder<CImportObj> object = MakeBody(Box({0, 0, 0}, {0.04, 0.03, 0.02}));
    const CModelProps* props = object->GetImportLayout()->Props.Get();
    ASSERT_NE(props, nullptr);
    ASSERT_TRUE(props->IsParamSupported(PARAM_FIRST_PROPS)) << "a solid offers its first value";
    double value = 0.0;
    // Position, size and the enabled state are refused, and so is the value just after the first
    // one in the set.
    for (const int type :
         {int{PARAM_POS_X}, int{PARAM_SIZE_Y}, int{PARAM_ENABLED}, PARAM_FIRST_PROPS + 1})
    {
        SCOPED_TRACE(type);
        EXPECT_FALSE(object->IsParamSupported(type));
        EXPECT_FALSE(object->GetParamValue(type, value));
        EXPECT_FALSE(object->SetParamValue(type, 1.0));
    }
    EXPECT_TRUE(object->IsParamSupported(PARAM_FIRST_PROPS));
    ASSERT_TRUE(object->SetParamValue(PARAM_FIRST_PROPS, 42.0));
    ASSERT_TRUE(object->GetParamValue(PARAM_FIRST_PROPS, value));
    EXPECT_EQ(value, 42.0);
    double own = 0.0;
    // Read through the pointer taken before the change, so the value was written into the existing
    // set and not into a replacement.
    ASSERT_TRUE(props->GetParamValue(PARAM_FIRST_PROPS, own));
    EXPECT_EQ(own, 42.0) << "the value belongs to the body's set";
    // Rebuilt: one generated component again, carrying that set.
    ASSERT_EQ(object->GetChildCount(), 1);
    EXPECT_EQ(dynamic_cast<CCompObj*>(object->GetChild(0))->GetProps(), props);
    // A body without a set offers nothing.
    object->GetImportLayout()->Props.Assign(nullptr);
    EXPECT_FALSE(object->IsParamSupported(PARAM_FIRST_PROPS));
    EXPECT_FALSE(object->SetParamValue(PARAM_FIRST_PROPS, 1.0));
}

TEST(CImportObj, BadBodyBuildsNoBoxes)
{
    Triangles body = Box({0, 0, 0}, {1, 1, 1});
    // One infinite coordinate is enough to leave the body without solver boxes, yet its single
    // component is still generated.
    body[0].points[0].x = INFINITY;
    const ObjRefHolder<CImportObj> object = MakeBody(body);
    EXPECT_TRUE(object->GetImportLayout()->Boxes.empty());
    EXPECT_EQ(object->GetChildCount(), 1);
}

TEST(CImportObj, UserChildLeavesTheGeneratedComponentAlone)
{
    const ObjRefHolder<CImportObj> object = MakeBody(Box({0, 0, 0}, {0.04, 0.03, 0.02}));
    auto* child = dynamic_cast<CCompObj*>(object->GetChild(0));
    ASSERT_NE(child, nullptr);
    const ObjRefHolder<CCompObj> user = CreateComponent(0, GEOM_BOX);
    object->AddChild(user.Get());
    // The colour is there to show whether the rebuild touches the generated component. With a
    // user's child beside it the component must keep its old colour.
    object->GetImportLayout()->Color = 0x123456;
    object->Regenerate();
    ASSERT_EQ(object->GetChildCount(), 2);
    // `child` was taken before Regenerate, so this line relies on the component being kept and not
    // replaced.
    EXPECT_NE(child->GetVisualProps()->GetColor(), 0x123456u);
}

TEST(CImportObj, ArchiveFormKeepsTheBodyAndChecksItsCounts)
{
    ObjRefHolder<CImportObj> object = MakeBody(Sphere({0, 0, 0}, 0.05, 12, 6), true, 0.02);
    CImportObjLayout* layout = object->GetImportLayout();
    // A triangle has a fourth point besides its three corners. Marking it with values of its own
    // shows that the archive carries it through unchanged.
    layout->Triangles[0].points[3] = TPoint3D(7, 8, 9);
    const Bytes stored = StoreObject(layout);
    const ObjRefHolder<CImportObjLayout> read = LoadObject<CImportObjLayout>(stored);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->IsEqual(*layout));
    EXPECT_EQ(read->Triangles[0].points[3], TPoint3D(7, 8, 9));
    EXPECT_EQ(read->GridLines, layout->GridLines);
    ASSERT_EQ(read->Boxes.size(), layout->Boxes.size());
    EXPECT_DOUBLE_EQ(read->BoxesVolume, layout->BoxesVolume);
    EXPECT_EQ(StoreObject(read.Get()), stored);

    // The triangle count, found before the first triangle's kind, made huge: the reader
    // refuses it before it allocates.
    const std::int32_t count = static_cast<std::int32_t>(layout->Triangles.size());
    Bytes damaged = stored;
    bool patched = false;
    // The count can start at any byte, so the search moves one byte at a time and copies the
    // numbers out instead of reading them in place. The bound i + 8 keeps both numbers inside the
    // buffer, and the first match ends the loop.
    for (std::size_t i = 0; i + 8 <= damaged.size() && !patched; ++i)
    {
        std::int32_t a = 0;
        std::int32_t b = 0;
        std::memcpy(&a, &damaged[i], 4);
        std::memcpy(&b, &damaged[i + 4], 4);
        if (a == count && b == 2)
        {
            const std::int32_t huge = 0x7FFFFFFF;
            std::memcpy(&damaged[i], &huge, 4);
            patched = true;
        }
    }
    // Without a match the bytes would still be intact, and the next check would say nothing about
    // the count.
    ASSERT_TRUE(patched);
    EXPECT_EQ(ReadFailure<CImportObjLayout>(damaged), CArchiveException::endOfFile);
    // Half of the stored bytes must end in the same endOfFile error as the huge count.
    const Bytes cut(stored.begin(),
                    stored.begin() + static_cast<std::ptrdiff_t>(stored.size() / 2));
    EXPECT_EQ(ReadFailure<CImportObjLayout>(cut), CArchiveException::endOfFile);
}

TEST(CImportObj, RecordsHaveTheirArchiveSizes)
{
    TImportTriangle t;
    t.points[3] = TPoint3D(1, 2, 3);
    // A NaN is not equal to itself, and -0.0 compares equal to 0.0, so the normal is checked below
    // by its bytes and not with ==.
    t.normal = TPoint3D(std::nan(""), INFINITY, -0.0);
    const Bytes facets = StoreBytes(
        [&](CArchive& ar)
        {
            for (int i = 0; i < 10; ++i)
                WriteImportTriangle(ar, t);
        });
    // Ten records must take exactly ten times the record size, so nothing may be written before,
    // between or after them.
    EXPECT_EQ(facets.size(), 10 * kImportTriangleBytes);
    TImportTriangle back;
    LoadBytes(facets, [&](CArchive& ar) { ReadImportTriangle(ar, back); });
    EXPECT_EQ(std::memcmp(&back.normal, &t.normal, sizeof(TPoint3D)), 0);
    EXPECT_EQ(back.points[3], t.points[3]);
    // A flag byte of 7 reads as hidden and is written back as 1.
    Bytes edge(kImportEdgeBytes, 0);
    edge[0] = 7;
    TImportEdge e;
    LoadBytes(edge, [&](CArchive& ar) { ReadImportEdge(ar, e); });
    EXPECT_TRUE(e.hidden);
    const Bytes again = StoreBytes([&](CArchive& ar) { WriteImportEdge(ar, e); });
    ASSERT_EQ(again.size(), kImportEdgeBytes);
    EXPECT_EQ(again[0], 1);
    EXPECT_EQ(GetImportTypeName(2), "Detailed Geometry PCB");
    EXPECT_EQ(GetImportTypeName(15), "Heat Pipe");
    // Type names end at 15; a number past that or below zero gives an empty name.
    EXPECT_EQ(GetImportTypeName(16), "");
    EXPECT_EQ(GetImportTypeName(-1), "");
}

TEST(CImportObj, SurfaceRecordsCloseAndEncloseTheVolume)
{
    const Triangles torus = Torus(0.05, 0.02, 24, 12);
    const ObjRefHolder<CImportObj> object = MakeBody(torus, true, 0.02);
    const IRender& render = *object;
    Triangles facets;
    SurfaceFacet f;
    for (int i = 0; i < render.GetFacetCount(); ++i)
    {
        ASSERT_TRUE(render.GetFacet(i, f));
        EXPECT_EQ(f.kind, 2);
        facets.push_back(Facet({f.vertices[0][0], f.vertices[0][1], f.vertices[0][2]},
                               {f.vertices[1][0], f.vertices[1][1], f.vertices[1][2]},
                               {f.vertices[2][0], f.vertices[2][1], f.vertices[2][2]}));
    }
    // The index equal to the count is already outside, and GetFacet must answer false for it.
    EXPECT_FALSE(render.GetFacet(render.GetFacetCount(), f));
    EXPECT_TRUE(IsClosedMesh(facets));
    // A closed mesh could still have lost or moved facets, so the enclosed volume is compared with
    // that of the source torus too.
    EXPECT_NEAR(CgalVolume(facets), CgalVolume(torus), 1e-12);
    SurfaceEdge e;
    for (int i = 0; i < render.GetEdgeCount(); ++i)
    {
        ASSERT_TRUE(render.GetEdge(i, e));
        EXPECT_EQ(e.flag, 0);
    }
}

TEST(CImportObj, BatchRegenerationReportsItsShare)
{
    const ObjRefHolder<CImportObj> object = MakeBody(Sphere({0, 0, 0}, 0.05, 16, 8), true, 0.02);
    // Changed directly in the layout, so the boxes are out of date and the batch call has work to
    // do.
    object->GetImportLayout()->Steps[0] = 0.01;
    CCountingRunner reporter;
    CImportedBodies bodies;
    EXPECT_TRUE(bodies.IsImportedBody(*object));
    // The runner is not registered and is passed only as a reporter. The work therefore reports
    // straight to it and never goes through Run, which is why `runs` stays 0.
    bodies.Regenerate(*object, 0, 2, reporter, "Updating imported geometry - %d%%");
    EXPECT_GT(reporter.reports, 0);
    EXPECT_EQ(reporter.runs, 0);
    EXPECT_TRUE(object->GetImportLayout()->OwnDialog);
    std::vector<double> lines[3];
    TPoint3D steps;
    ASSERT_TRUE(bodies.GetApproxGridLines(*object, lines, steps));
    // The answer must describe the new build: the x step just set and the layout's own lines.
    EXPECT_EQ(steps.x, 0.01);
    EXPECT_EQ(lines[0], object->GetImportLayout()->GridLines[0]);
}
} // namespace
