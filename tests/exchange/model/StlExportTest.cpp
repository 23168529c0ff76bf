// The STL export: a model with every geometry kind that has a triangulation, written binary and
// ASCII, into one file and one file per object. Files read back with our reader hold closed,
// outward surfaces of the model's volumes; admesh, where installed, agrees.
#include "exchange/model/CStlImportData.h"
#include "exchange/model/StlExport.h"
#include "exchange/model/StlReader.h"

#include "tests/exchange/model/StlTestBodies.h"

#include "objects/parametric/CImportObj.h"
#include "tests/objects/parametric/ImportTestMeshes.h"
#include "tests/platform/TempFolder.h"

#include "check/CPreprocModelData.h"
#include "check/CPreprocObj.h"

#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"
#include "model/props/IScalarProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CTransform.h"
#include "foundation/CUnitsTable.h"
#include "foundation/TObjRef.h"

#include "platform/CFileReplacement.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

namespace fs = std::filesystem;

namespace
{
using stltest::kMetres;
using stltest::kMillimetres;

// One row both builds a part and states what its export must give. Lengths are in metres and
// volumes in mm³, so expectations scale lengths by 1000. A row with zero triangles expects neither
// triangles nor a file.
struct TPart
{
    const char* name;
    int kind;
    int geom;
    // The low corner of the part's bounding box: after export in millimetres the smallest x and y
    // must equal this times 1000, such as 0.3 giving 300.
    TPoint3D at;
    TPoint3D size;
    int triangles;
    double volume; // in mm³; 0 when only closed and outward is checked
};

// Area of a 16-sided polygon inscribed in an ellipse: 16 triangles of rx·ry·sin(2π/16)/2 each. For
// 50 and 30 this gives about 4592 mm², where the true ellipse has about 4712, so the expected
// volume must follow the facets and not the curve.
double PolygonArea16(double rx, double ry)
{
    return 0.5 * 16 * rx * ry * std::sin(std::numbers::pi / 8);
}

// Parts spread out so that no later part covers an earlier one.
const TPart kParts[] = {
    {"Block", PROPS_SBL, GEOM_BOX, {0.1, 0.1, 0.1}, {0.1, 0.2, 0.3}, 12, 100.0 * 200 * 300},
    {"Plate", PROPS_PLT, GEOM_RECT, {0.3, 0.1, 0.1}, {0.1, 0.05, 0.0}, 12, 100.0 * 50 * 2},
    {"Rod",
     PROPS_SBL,
     GEOM_CYLINDER,
     {0.5, 0.1, 0.1},
     {0.1, 0.06, 0.2},
     64,
     PolygonArea16(50, 30) * 200},
    {"Wedge", PROPS_SBL, GEOM_PRISM, {0.7, 0.1, 0.1}, {0.1, 0.1, 0.1}, 8, 1e6 / 2},
    {"Corner", PROPS_SBL, GEOM_TETRAHEDRON, {0.1, 0.5, 0.1}, {0.1, 0.1, 0.1}, 4, 1e6 / 6},
    {"Spire", PROPS_SBL, GEOM_PYRAMID, {0.3, 0.5, 0.1}, {0.1, 0.1, 0.1}, 6, 1e6 / 3},
    {"Dome", PROPS_SBL, GEOM_CAP, {0.5, 0.5, 0.1}, {0.1, 0.1, 0.05}, 256, 0.0},
    {"Ramp", PROPS_SBL, GEOM_IBLOCK, {0.7, 0.5, 0.1}, {0.1, 0.1, 0.1}, 12, 0.0},
    // A plate without thickness and a point make no triangles and no file.
    {"Sheet", PROPS_SBL, GEOM_RECT, {0.1, 0.8, 0.1}, {0.1, 0.1, 0.0}, 0, 0.0},
};

/// The volume of the triangles and whether every edge is met once in each direction.
std::tuple<double, bool> VolumeAndClosed(const CStlImportData& data)
{
    // Keyed by the exact coordinates of start and end, without a tolerance. This works because
    // neighbouring triangles hold equal numbers for a shared corner; a corner differing in the
    // last digit would count as an open edge.
    std::map<std::array<double, 6>, int> edges;
    for (const StlTriangle& t : data.m_triangles)
    {
        const double* c[3] = {t.p1, t.p2, t.p3};
        for (int k = 0; k < 3; ++k)
        {
            const double* a = c[k];
            const double* b = c[(k + 1) % 3];
            // Edges keep their direction, and the last one runs from the third corner back to the
            // first.
            ++edges[{a[0], a[1], a[2], b[0], b[1], b[2]}];
        }
    }
    bool closed = true;
    for (const auto& [e, n] : edges)
    {
        // The key with its ends swapped finds the neighbour's edge. In a closed surface with
        // consistent winding each directed edge occurs once and so does its reverse. An empty body
        // also passes, so callers check the triangle count first.
        const auto back = edges.find({e[3], e[4], e[5], e[0], e[1], e[2]});
        closed = closed && n == 1 && back != edges.end() && back->second == 1;
    }
    // Closedness alone cannot tell outward from inward, since flipping all triangles keeps the
    // edge pairs. The sign of the volume settles that: positive means outward.
    return {data.ComputeVolume(), closed};
}

class StlExportTest : public ::testing::Test
{
protected:
    // Builds the shared model: the rows of kParts directly in the interior, then two blocks
    // grouped under one parametric object. The records are rebuilt last, once everything is
    // attached, because the export reads those records and not the tree.
    StlExportTest() : m_package(new CPackageObj)
    {
        m_package->Build({1.0, 1.0, 1.0});
        m_units.SetDefaults();
        CGroupObj& interior = *m_package->GetInterior();
        for (const TPart& part : kParts)
            Add(interior, part);
        // A parametric object of two blocks.
        m_array.Assign(new CParametricObj);
        // The space in the name is deliberate test data: it has to survive into the name of the
        // exported file.
        m_array->SetName("Fan Array");
        interior.AddChild(m_array.Get());
        Add(*m_array, {"Left", PROPS_SBL, GEOM_BOX, {0.1, 0.3, 0.6}, {0.1, 0.1, 0.1}, 12, 1e6});
        Add(*m_array, {"Right", PROPS_SBL, GEOM_BOX, {0.3, 0.3, 0.6}, {0.1, 0.1, 0.1}, 12, 1e6});
        m_data.Rebuild(m_package.Get());

        m_dir = m_temp.Path();
    }

    // Creates one component from a row and attaches it to the given parent. A failed assertion
    // leaves only this function, so the fixture goes on without that part and the tests then miss
    // it.
    static void Add(CGroupObj& parent, const TPart& part)
    {
        ObjRefHolder<CCompObj> component = CreateComponent(part.kind, part.geom);
        ASSERT_TRUE(component);
        component->SetName(part.name);
        component->GetGeometry()->SetSize(part.size);
        component->SetTransform(CTransform(part.at, {}));
        // A plate takes its thickness from a property, its size having zero in z. 0.002 m is the 2
        // mm in the expected volume 100 · 50 · 2 = 10000 mm³. The other flat row is not of this
        // kind and stays without thickness.
        if (part.kind == PROPS_PLT)
        {
            TObjRef<IScalarProp> thickness;
            ASSERT_TRUE(component->GetProps()->GetThicknessProp(thickness));
            thickness->Set(0.002);
        }
        parent.AddChild(component.Get());
    }

    ObjRefHolder<CPackageObj> m_package;
    ObjRefHolder<CParametricObj> m_array;
    CPreprocModelData m_data;
    CUnitsTable m_units;
    // The test of one file per object compares the complete listing of this folder, so nothing but
    // exported files may be put there before it.
    TempFolder m_temp{"stl_export"};
    fs::path m_dir;
};
} // namespace

TEST_F(StlExportTest, EveryKindGivesItsTrianglesAndVolume)
{
    for (const TPart& part : kParts)
    {
        SCOPED_TRACE(part.name);
        // Records are matched by component name, which works because the names in kParts are
        // unique.
        const CPreprocObj* record = nullptr;
        for (const auto& object : m_data.GetObjects())
            if (object->GetComponent() && object->GetComponent()->GetName() == part.name)
                record = object.Get();
        ASSERT_NE(record, nullptr);
        // Writes a single component into a binary output in memory, so the triangle count is
        // checked apart from the handling of files.
        CStlOutput out(true, part.name);
        EXPECT_EQ(WriteStlComponent(*record, out, m_units, kMillimetres), part.triangles);
        EXPECT_EQ(out.GetCount(), static_cast<unsigned int>(part.triangles));
        if (part.triangles == 0)
            continue;
        const fs::path file = m_dir / (std::string(part.name) + ".stl");
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the file is read back.
        std::ofstream(file, std::ios::binary) << out.Finish();
        CStlImportData data;
        ASSERT_TRUE(ReadStlFile(data, file.string().c_str()));
        ASSERT_EQ(data.m_triangles.GetCount(), part.triangles);
        const auto [volume, closed] = VolumeAndClosed(data);
        EXPECT_TRUE(closed);
        EXPECT_GT(volume, 0.0) << "outward";
        // The reader keeps five significant digits: the cylinder's rim loses some volume.
        if (part.volume > 0.0)
        {
            // The allowance is relative: 6 mm³ for the block's 6000000 mm³, but about 92 mm³ for
            // the cylinder's 918000 mm³, whose rim coordinates are not round numbers.
            EXPECT_NEAR(volume, part.volume,
                        (part.geom == GEOM_CYLINDER ? 1e-4 : 1e-6) * part.volume);
        }
        // Placed in the model, in millimetres.
        EXPECT_NEAR(data.m_min[0], part.at.x * 1000, 1e-3);
        EXPECT_NEAR(data.m_min[1], part.at.y * 1000, 1e-3);
    }
}

TEST_F(StlExportTest, ImportedBodyGivesItsOwnTrianglesWherePlaced)
{
    ObjRefHolder<CPackageObj> package(new CPackageObj);
    package->Build({1.0, 1.0, 1.0});
    // A box from (0.1, 0.2, 0.3) to (0.2, 0.4, 0.6) m taken relative to (0.1, 0.1, 0.1) and
    // placed there.
    TImportedBody taken;
    // The box spans 0.1 by 0.2 by 0.3 m, which gives the 100 · 200 · 300 mm³ expected below.
    taken.triangles = importmesh::Box({0.1, 0.2, 0.3}, {0.2, 0.4, 0.6});
    ObjRefHolder<CImportObj> body(new CImportObj);
    body->SetName("Imported");
    const TPoint3D position(0.1, 0.1, 0.1);
    body->SetTransform(CTransform(position, {}));
    // The same position goes to the transform and to the body. Taken relative to it, the box runs
    // from (0, 0.1, 0.2) to (0.1, 0.3, 0.5), and the placement brings it back to where it was.
    body->SetBody(&taken, position, kMillimetres, false);
    package->GetInterior()->AddChild(body.Get());
    CPreprocModelData data;
    data.Rebuild(package.Get());
    const CPreprocObj* record = nullptr;
    // The record belongs to a component below the import object, so it is found by its parent and
    // not by name.
    for (const auto& object : data.GetObjects())
        if (object->GetComponent() && object->GetComponent()->GetParent() == body.Get())
            record = object.Get();
    ASSERT_NE(record, nullptr);
    CStlOutput out(true, "Imported");
    EXPECT_EQ(WriteStlComponent(*record, out, m_units, kMillimetres), 12);
    const fs::path file = m_dir / "Imported.stl";
    std::ofstream(file, std::ios::binary) << out.Finish();
    CStlImportData read;
    ASSERT_TRUE(ReadStlFile(read, file.string().c_str()));
    const auto [volume, closed] = VolumeAndClosed(read);
    EXPECT_TRUE(closed);
    EXPECT_NEAR(volume, 100.0 * 200 * 300, 1e-6 * 100.0 * 200 * 300);
    // A position left in the body and then applied again by the transform would show here as 200
    // instead of 100.
    EXPECT_NEAR(read.m_min[0], 100.0, 1e-3);
    EXPECT_NEAR(read.m_min[1], 200.0, 1e-3);
    EXPECT_NEAR(read.m_max[2], 600.0, 1e-3);
}

TEST_F(StlExportTest, SingleFileHoldsTheWholeModelInBothForms)
{
    // With the 374 triangles of kParts the total is 398.
    int expected = 24; // the two blocks of the parametric object
    for (const TPart& part : kParts)
        expected += part.triangles;
    // Index 0 holds the binary form and index 1 the ASCII form, for the comparison after the loop.
    CStlImportData forms[2];
    for (const bool binary : {true, false})
    {
        SCOPED_TRACE(binary ? "binary" : "ascii");
        const fs::path path = m_dir / (binary ? "model.stl" : "model_ascii.stl");
        // The last argument asks for one file with the whole model; false gives one file per
        // object.
        const StlExportResult result =
            ExportStl(m_data, path.string(), binary, m_units, kMillimetres, true);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.files, 1);
        EXPECT_EQ(result.triangles, expected);
        // Opened as binary so that the size and the first bytes are compared exactly as written.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (binary)
        {
            // The explicit length keeps the closing zero byte in the comparison; a plain literal
            // would end before it. The header does not start with "solid", the word that opens the
            // ASCII form.
            EXPECT_EQ(text.str().substr(0, 18), std::string("SorvikModel solid\0", 18));
            // 80 header bytes, 4 for the count and 50 per triangle: 84 + 50 · 398 = 19984.
            EXPECT_EQ(text.str().size(), 84u + 50u * expected);
        }
        else
        {
            EXPECT_EQ(text.str().substr(0, 18), "solid SorvikModel\n");
            EXPECT_EQ(text.str().substr(text.str().size() - 9), "endsolid\n");
        }
        ASSERT_TRUE(ReadStlFile(forms[binary ? 0 : 1], path.string().c_str()));
        EXPECT_EQ(forms[binary ? 0 : 1].m_triangles.GetCount(), expected);
    }
    // "%g" keeps six digits and the reader five: the forms agree to the fifth.
    for (int n = 0; n < forms[0].m_triangles.GetCount(); ++n)
        for (int k = 0; k < 3; ++k)
        {
            // Comparing the second corner of each triangle is also a check that both forms write
            // the triangles in the same order. The tolerance is relative above 1 and absolute
            // below it: a coordinate of 600 may differ by 0.06.
            const double v = forms[0].m_triangles[n].p2[k];
            ASSERT_NEAR(v, forms[1].m_triangles[n].p2[k], 1e-4 * std::max(1.0, std::fabs(v)));
        }
}

TEST_F(StlExportTest, EmptyModelGivesAnEmptySolid)
{
    // Rebuilding from no package gives data without objects. Exporting that is a success, not a
    // failure: both forms hold a valid frame without triangles, which in binary is the header and
    // a zero count.
    CPreprocModelData empty;
    empty.Rebuild(nullptr);
    const fs::path binary = m_dir / "empty.stl";
    const fs::path ascii = m_dir / "empty_ascii.stl";
    EXPECT_TRUE(ExportStl(empty, binary.string(), true, m_units, kMetres, true).ok);
    EXPECT_TRUE(ExportStl(empty, ascii.string(), false, m_units, kMetres, true).ok);
    EXPECT_EQ(fs::file_size(binary), 84u);
    std::ifstream in(ascii);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "solid SorvikModel\nendsolid\n");
}

TEST_F(StlExportTest, OneFilePerObjectAndOnePerParametricObject)
{
    // With one file per object this path is only a pattern: the object's name is put between
    // "parts" and the extension, and no "parts.stl" itself appears.
    const fs::path path = m_dir / "parts.stl";
    const StlExportResult result = ExportStl(m_data, path.string(), false, m_units, kMetres, false);
    EXPECT_TRUE(result.ok) << result.failedPaths.GetString();
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir))
        names.insert(entry.path().filename().string());
    const std::set<std::string> expected = {
        "parts-Block.stl", "parts-Plate.stl",  "parts-Rod.stl",
        "parts-Wedge.stl", "parts-Corner.stl", "parts-Spire.stl",
        "parts-Dome.stl",  "parts-Ramp.stl",   "parts-Fan Array.stl"};
    // Comparing whole sets also shows what must be absent: a file for the part without triangles,
    // and separate files for the two blocks of the parametric object.
    EXPECT_EQ(names, expected);
    EXPECT_EQ(result.files, 9);
    CStlImportData array;
    ASSERT_TRUE(ReadStlFile(array, (m_dir / "parts-Fan Array.stl").string().c_str()));
    EXPECT_EQ(array.m_triangles.GetCount(), 24);
    // Exported in metres, so two cubes of 0.1 m give 2 · 0.001 m³.
    EXPECT_NEAR(array.ComputeVolume(), 2e-3, 1e-9);
    std::ifstream in(m_dir / "parts-Rod.stl");
    std::string first;
    std::getline(in, first);
    // The solid carries the object's own name, without the prefix of the file name.
    EXPECT_EQ(first, "solid Rod");
}

TEST_F(StlExportTest, FailuresNameThePathAndKeepTheOldFile)
{
    // A folder that does not exist.
    const fs::path missing = m_dir / "none" / "model.stl";
    StlExportResult result = ExportStl(m_data, missing.string(), true, m_units, kMetres, true);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(std::string(result.failedPaths.GetString()).find(missing.string()),
              std::string::npos);

    // A write that fails leaves the old file whole.
    const fs::path path = m_dir / "model.stl";
    std::ofstream(path) << "old";
    {
        // The block limits the simulated full disk to this one export. The write is made to fail
        // after "old" is in place, so the content read below shows whether the target was touched.
        CReplacementFailurePoint failure(CFileReplacement::Step::Write, ENOSPC);
        result = ExportStl(m_data, path.string(), true, m_units, kMetres, true);
    }
    EXPECT_FALSE(result.ok);
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "old");
}

// Slashes and backslashes become underscores and so does a pair of dots, because a node name must
// not turn into a step to another folder. A single dot, as in "v1.2", stays.
TEST(StlExportNames, NodePathsAreCleanedForFileNames)
{
    EXPECT_EQ(CleanStlFileNamePart("-Group-Fan"), "-Group-Fan");
    EXPECT_EQ(CleanStlFileNamePart("-a/b\\c"), "-a_b_c");
    EXPECT_EQ(CleanStlFileNamePart("-..-..-etc"), "-_-_-etc");
    EXPECT_EQ(CleanStlFileNamePart("-v1.2"), "-v1.2");
}

TEST_F(StlExportTest, AdmeshReadsOurFiles)
{
    if (!fs::exists("/usr/bin/admesh"))
        GTEST_SKIP() << "admesh is not installed";
    for (const bool binary : {true, false})
    {
        const fs::path path = m_dir / (binary ? "b.stl" : "a.stl");
        // One file per object, so the stems "b" and "a" give names such as "b-Block.stl" and
        // "a-Block.stl", which the loop below puts together again.
        ASSERT_TRUE(ExportStl(m_data, path.string(), binary, m_units, kMillimetres, false).ok);
    }
    for (const TPart& part : kParts)
    {
        if (part.triangles == 0)
            continue;
        for (const char* base : {"b-", "a-"})
        {
            SCOPED_TRACE(std::string(base) + part.name);
            const fs::path file = m_dir / (std::string(base) + part.name + ".stl");
            // The quotes keep the path one word for the shell, and the error output is merged so
            // that the report holds everything admesh prints.
            const std::string command = "/usr/bin/admesh '" + file.string() + "' 2>&1";
            FILE* pipe = ::popen(command.c_str(), "r");
            ASSERT_NE(pipe, nullptr);
            std::string report;
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, pipe))
                report += buffer;
            ::pclose(pipe);
            // Takes the first number after the colon that follows the label. A missing label gives
            // -1, which matches none of the expected values, so a changed report format fails the
            // test instead of passing unnoticed.
            auto value = [&](const char* label)
            {
                const auto at = report.find(label);
                if (at == std::string::npos)
                    return -1.0;
                const auto colon = report.find(':', at + std::strlen(label));
                return std::atof(report.c_str() + colon + 1);
            };
            EXPECT_EQ(value("Number of facets"), part.triangles);
            EXPECT_EQ(value("Degenerate facets"), 0.0);
            EXPECT_EQ(value("Total disconnected facets"), 0.0);
            // ASCII keeps six digits ("%g"): the cylinder's rim is that exact only.
            const bool ascii = base[0] == 'a';
            // Here admesh reads the files itself, so our reader's rounding plays no part and the
            // binary cylinder can meet the tighter limit as well.
            const double tolerance = ascii && part.geom == GEOM_CYLINDER ? 1e-4 : 1e-6;
            if (part.volume > 0.0)
            {
                EXPECT_NEAR(value("Volume"), part.volume, tolerance * part.volume);
            }
        }
    }
}
