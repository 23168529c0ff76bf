// The STEP entry: files of the kernel's own writer, in both schemas, come back as one STL file
// per part whose volume is the solid's; a cancel stops at once; bad files fail.
#include "tests/external/tarrow/TarrowLibrary.h"
#include "tests/platform/TempFolder.h"

#include "exchange/model/CStlImportData.h"
#include "exchange/model/CTarrowConverter.h"
#include "exchange/model/StlReader.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace tarrowtest;

namespace
{
// Returns a translated copy and leaves the argument as it was. A translation does not change the
// volume, so parts can be spread apart and still be checked against their own size.
TopoDS_Shape Moved(const TopoDS_Shape& shape, double x, double y, double z)
{
    gp_Trsf move;
    move.SetTranslation(gp_Vec(x, y, z));
    return shape.Moved(TopLoc_Location(move));
}

// Groups the shapes without fusing them, so the solids remain separate parts in the STEP file.
// MakeCompound has to come before the first Add, because a default TopoDS_Compound has nothing to
// add to.
TopoDS_Shape Compound(const std::vector<TopoDS_Shape>& shapes)
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TopoDS_Shape& shape : shapes)
        builder.Add(compound, shape);
    return compound;
}

// The properties are taken at unit density, so the mass is the volume, here in cubic millimetres.
// It is computed from the exact solid rather than from triangles, which makes it the reference for
// the STL volumes.
double Volume(const TopoDS_Shape& shape)
{
    GProp_GProps properties;
    BRepGProp::VolumeProperties(shape, properties);
    return properties.Mass();
}

/// A STEP file of the solids, in millimetres, written by the kernel's own writer.
void WriteStep(const fs::path& path, const TopoDS_Shape& shape, const char* schema)
{
    STEPControl_Writer writer;
    // The writer is constructed first because that registers the STEP parameters SetCVal changes.
    // They are global to the process and outlive the writer, so both are set on each call instead
    // of being inherited from the previous case.
    Interface_Static::SetCVal("write.step.schema", schema);
    Interface_Static::SetCVal("write.step.unit", "MM");
    // A failed ASSERT returns from this helper only; the calling test still goes on to its
    // conversion.
    ASSERT_EQ(writer.Transfer(shape, STEPControl_AsIs), IFSelect_RetDone);
    ASSERT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);
}

/// What the conversion handed over: the volume of each part's STL file as our reader reads
/// it, and the cancel polls answered.
struct TConversion
{
    fs::path stl;
    std::vector<double> volumes;
    // A negative count means that Cancel never asks for a stop.
    int cancelAfterParts = -1;
    // Stays -1 when no conversion was called. IsFailure does not count -1 as a failure, so the
    // tests check the number of volumes as well.
    int result = -1;
};

// Reads the same path on each call, so a part's file must be complete when the callback runs and
// is measured before the next part replaces it. An unreadable file returns before push_back and
// shows up as a missing volume.
void OnPart(void* context)
{
    auto* conversion = static_cast<TConversion*>(context);
    CStlImportData data;
    ASSERT_TRUE(ReadStlFile(data, conversion->stl.c_str()));
    // The sign of a mesh volume follows the winding of its facets; only the size matters here.
    conversion->volumes.push_back(std::abs(data.ComputeVolume()));
}

// Compares against the volumes OnPart has stored so far. With cancelAfterParts at 1 it answers 0
// while the list is empty and 1 as soon as the first part has been read.
int Cancel(void* context)
{
    const auto* conversion = static_cast<TConversion*>(context);
    return conversion->cancelAfterParts >= 0 &&
                   static_cast<int>(conversion->volumes.size()) >= conversion->cancelAfterParts
               ? 1
               : 0;
}

class TarrowStepTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = m_temp.Path();
        // Entry records a missing function as a failure but returns null, so SetUp continues and
        // Run has to test the pointer.
        m_convert = Entry<TarrowConvertFn>("Tarrow");
    }

    // Both callbacks receive the address of the local conversion, so they may use it only while
    // the call lasts; the filled record is then returned by value.
    TConversion Run(const fs::path& step, int cancelAfterParts = -1)
    {
        TConversion conversion;
        conversion.stl = m_dir / "part.stl";
        conversion.cancelAfterParts = cancelAfterParts;
        int cell = 0;
        if (m_convert)
            conversion.result = m_convert(step.c_str(), conversion.stl.c_str(), &OnPart, &Cancel,
                                          &conversion, &cell);
        return conversion;
    }

    TempFolder m_temp{"tarrow_step"};
    fs::path m_dir;
    TarrowConvertFn m_convert = nullptr;
};

struct TStepCase
{
    const char* name;
    const char* schema;
    // A function, so that the shapes are built when the case runs and one solid list can serve
    // both schemas.
    std::function<std::vector<TopoDS_Shape>()> parts;
};

TEST_F(TarrowStepTest, EveryPartComesBackWithItsVolume)
{
    const auto box = []
    { return std::vector<TopoDS_Shape>{BRepPrimAPI_MakeBox(20, 30, 5).Shape()}; };
    const auto cylinder = []
    {
        return std::vector<TopoDS_Shape>{
            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, 0), gp::DZ()), 12.5, 40).Shape()};
    };
    // The three parts do not touch. Their volumes are about 1000, 1257 and 905, far enough apart
    // that a 1% error cannot swap them when sorted.
    const auto assembly = []
    {
        return std::vector<TopoDS_Shape>{BRepPrimAPI_MakeBox(10, 10, 10).Shape(),
                                         Moved(BRepPrimAPI_MakeCylinder(4, 25).Shape(), 30, 0, 0),
                                         Moved(BRepPrimAPI_MakeSphere(6).Shape(), 0, 40, 0)};
    };
    const auto holed = []
    {
        const TopoDS_Shape plate = BRepPrimAPI_MakeBox(50, 40, 8).Shape();
        // The drill runs from z = -1 to 9 through a plate from 0 to 8, so no end faces coincide in
        // the cut. The hole removes about 1232 of 16000; a lost hole would far exceed the 1%
        // tolerance.
        const TopoDS_Shape drill =
            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(25, 20, -1), gp::DZ()), 7, 10).Shape();
        return std::vector<TopoDS_Shape>{BRepAlgoAPI_Cut(plate, drill).Shape()};
    };
    const TStepCase cases[] = {
        {"box AP203", "AP203", box},           {"box AP214", "AP214IS", box},
        {"cylinder AP203", "AP203", cylinder}, {"cylinder AP214", "AP214IS", cylinder},
        {"assembly AP203", "AP203", assembly}, {"assembly AP214", "AP214IS", assembly},
        {"hole AP203", "AP203", holed},        {"hole AP214", "AP214IS", holed},
    };
    for (const TStepCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<TopoDS_Shape> parts = c.parts();
        const fs::path step = m_dir / "model.step";
        WriteStep(step, Compound(parts), c.schema);
        const TConversion conversion = Run(step);
        EXPECT_FALSE(IsFailure(conversion.result)) << conversion.result;
        // Must stop the test on a mismatch, since the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(conversion.volumes.size(), parts.size());

        std::vector<double> expected;
        for (const TopoDS_Shape& part : parts)
            expected.push_back(Volume(part));
        std::vector<double> got = conversion.volumes;
        // Sorting both lists pairs the parts by size, so the test does not depend on the order in
        // which the converter delivers them.
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        for (std::size_t i = 0; i < got.size(); ++i)
            // Curved faces lose at most the chord's sagitta over their area.
            EXPECT_NEAR(got[i], expected[i], 0.01 * expected[i]) << "part " << i;
    }
}

TEST_F(TarrowStepTest, CancelAfterTheFirstPartStopsThere)
{
    const fs::path step = m_dir / "three.step";
    WriteStep(step,
              Compound({BRepPrimAPI_MakeBox(10, 10, 10).Shape(),
                        Moved(BRepPrimAPI_MakeBox(5, 5, 5).Shape(), 20, 0, 0),
                        Moved(BRepPrimAPI_MakeBox(2, 2, 2).Shape(), 40, 0, 0)}),
              "AP214IS");
    // The limit of 1 makes Cancel answer 1 after the first of three boxes, so a second volume
    // would mean the converter carried on past the request.
    const TConversion conversion = Run(step, 1);
    EXPECT_EQ(conversion.result, kTarrowCancelled);
    EXPECT_EQ(conversion.volumes.size(), 1u);
}

TEST_F(TarrowStepTest, FilesWithoutPartsFail)
{
    const fs::path garbage = m_dir / "garbage.step";
    std::ofstream(garbage) << "ISO-10303-21;\nHEADER;\nthis is not STEP\n";
    // A well-formed STEP file holding a single edge: it can be read, but has no solid to turn into
    // a part.
    const fs::path wire = m_dir / "wire.step";
    WriteStep(wire, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Edge(), "AP214IS");
    const fs::path empty = m_dir / "empty.step";
    std::ofstream(empty) << "";
    for (const fs::path& path : {m_dir / "missing.step", garbage, wire, empty})
    {
        SCOPED_TRACE(path.filename().string());
        const TConversion conversion = Run(path);
        EXPECT_TRUE(IsFailure(conversion.result)) << conversion.result;
        EXPECT_TRUE(conversion.volumes.empty());
        // All four runs share one STL path, so a file left behind by one of them would also fail
        // those after it.
        EXPECT_FALSE(fs::exists(conversion.stl));
    }
}
} // namespace

TEST_F(TarrowStepTest, ModellersConverterRunsTheLibrary)
{
    const fs::path step = m_dir / "one.step";
    WriteStep(step, BRepPrimAPI_MakeBox(10, 20, 30).Shape(), "AP214IS");
    CTarrowConverter converter;
    // The converter gets a pointer to the library that Library() keeps in a static, so the library
    // outlives it.
    converter.SetLibrary(&Library());
    EXPECT_TRUE(converter.CanConvertStep());
    TConversion conversion;
    conversion.stl = m_dir / "part.stl";
    const int result =
        converter.ConvertStep(step.c_str(), conversion.stl.c_str(), &OnPart, &Cancel, &conversion);
    EXPECT_FALSE(IsFailure(result)) << result;
    ASSERT_EQ(conversion.volumes.size(), 1u);
    // The volume is 10 * 20 * 30 = 6000. Flat faces are triangulated without loss, so the
    // tolerance is only 0.006 instead of the 1% allowed for curved parts.
    EXPECT_NEAR(conversion.volumes[0], 6000.0, 1e-6 * 6000.0);
}
