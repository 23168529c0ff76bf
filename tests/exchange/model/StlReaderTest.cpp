// The STL reader: the same bodies in both forms and from other writers read alike, damaged
// files give false without keeping anything or throwing, coordinates are rounded and held in
// single precision, and triangles without area or with non-finite corners are dropped.
#include "exchange/model/CStlImportData.h"
#include "exchange/model/StlReader.h"

#include "tests/exchange/model/StlTestBodies.h"

#include "tests/platform/SourceFolder.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using namespace stltest;

// The stored samples lie in a folder beside this source, apart from the files that the tests write
// themselves.
const fs::path kSamples = SourceFolderOf(__FILE__) / "stl";

class StlReaderTest : public ::testing::Test
{
protected:
    void SetUp() override { m_dir = m_temp.Path(); }

    // Binary mode and an explicit length keep zero bytes and line ends as given. Writing the same
    // name again replaces the file. The returned string owns the path, so its c_str() holds until
    // the end of the calling expression.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    TempFolder m_temp{"stl_reader"};
    fs::path m_dir;
};

/// Every triangle of a and b within tol, in order; the bounds too.
void ExpectSameBody(const CStlImportData& a, const CStlImportData& b, double tol)
{
    // Compares the counts first, since the loop indexes both bodies. A failure here leaves only
    // this function, and the calling test goes on.
    ASSERT_EQ(a.m_triangles.GetCount(), b.m_triangles.GetCount());
    for (int n = 0; n < a.m_triangles.GetCount(); ++n)
    {
        const StlTriangle& s = a.m_triangles[n];
        const StlTriangle& t = b.m_triangles[n];
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(s.p1[k], t.p1[k], tol) << "triangle " << n;
            EXPECT_NEAR(s.p2[k], t.p2[k], tol) << "triangle " << n;
            EXPECT_NEAR(s.p3[k], t.p3[k], tol) << "triangle " << n;
            // Normals have their own fixed tolerance, even where the caller demands equal
            // coordinates with a tolerance of zero.
            EXPECT_NEAR(s.normal[k], t.normal[k], 1e-4) << "triangle " << n;
        }
    }
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(a.m_min[k], b.m_min[k], tol);
        EXPECT_NEAR(a.m_max[k], b.m_max[k], tol);
    }
}

// Empty bounds are inverted: the minimum is the largest double and the maximum its negative, so
// that the first point taken in replaces both. Failed binary reads must return to this state.
bool BoundsEmpty(const CStlImportData& d)
{
    for (int k = 0; k < 3; ++k)
        if (d.m_min[k] != DBL_MAX || d.m_max[k] != -DBL_MAX)
            return false;
    return true;
}
} // namespace

TEST_F(StlReaderTest, BothFormsOfOurBodiesReadAlike)
{
    struct Case
    {
        const char* name;
        std::vector<Tri> tris;
        Corner lo, hi;
        double volume;
    };
    const double r = 1.25;
    const int segments = 32;
    // Volume follows the facets: 32 triangles of r²·sin(2π/32)/2 give about 4.877, times height 3
    // about 14.63. As 32 is a multiple of 4, corners can lie on both axes and the bounds reach the
    // full radius.
    const double polygon = 0.5 * segments * r * r * std::sin(2 * M_PI / segments);
    const Case cases[] = {
        {"box", BoxTriangles({-1, 0.5, 2}, {3, 1.5, 2.25}), {-1, 0.5, 2}, {3, 1.5, 2.25}, 1.0},
        {"cylinder",
         CylinderTriangles(2, r, 3.0, segments),
         {-r, -r, 0},
         {r, r, 3.0},
         polygon * 3.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CStlImportData binary;
        CStlImportData ascii;
        ASSERT_TRUE(
            ReadStlFile(binary, Write(std::string(c.name) + ".stl", BinaryStl(c.tris)).c_str()));
        ASSERT_TRUE(
            ReadStlFile(ascii, Write(std::string(c.name) + "_a.stl", AsciiStl(c.tris)).c_str()));
        EXPECT_EQ(binary.m_triangles.GetCount(), static_cast<int>(c.tris.size()));
        // The title comes from the file name without its extension.
        EXPECT_EQ(std::string(binary.m_title.GetString()), c.name);
        // A tolerance of zero is possible because both forms pass through the same rounding and
        // end in the same single precision values.
        ExpectSameBody(binary, ascii, 0.0);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(binary.m_min[k], c.lo[k], 1e-5);
            EXPECT_NEAR(binary.m_max[k], c.hi[k], 1e-5);
        }
        EXPECT_NEAR(binary.ComputeVolume(), c.volume, 1e-4 * c.volume);
        // The stored normal is ignored: the outward normal comes from the corners.
        const StlTriangle& first = binary.m_triangles[0];
        const double length = std::hypot(first.normal[0], first.normal[1], first.normal[2]);
        // A limit of 1e-12 is far below single precision, so the normal has to be computed and
        // normalised in double.
        EXPECT_NEAR(length, 1.0, 1e-12);
    }
}

TEST_F(StlReaderTest, FilesOfOtherWritersReadWithTheirTriangles)
{
    // Written by python3-stl and converted by admesh (make_samples.sh).
    struct Case
    {
        const char* body;
        int triangles;
        Corner lo, hi;
        double volume;
    };
    // The box is 2 · 3 · 4 = 24. The cylinder lies along y with radius 1.5 and height 2; 24
    // segments give 12 · 2.25 · sin(15°) · 2 = 13.976233, and 4 triangles per segment make the 96.
    const Case cases[] = {{"box", 12, {1, -1, 0.5}, {3, 2, 4.5}, 24.0},
                          {"cylinder", 96, {-1.5, 0, -0.5}, {1.5, 2, 2.5}, 13.976233}};
    for (const Case& c : cases)
    {
        // One sample is checked against known numbers and then serves as the reference for the
        // other three, which must hold the same triangles in the same order.
        CStlImportData reference;
        ASSERT_TRUE(ReadStlFile(
            reference, (kSamples / (std::string(c.body) + "_pystl_binary.stl")).string().c_str()));
        EXPECT_EQ(reference.m_triangles.GetCount(), c.triangles);
        EXPECT_NEAR(reference.ComputeVolume(), c.volume, 1e-4);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(reference.m_min[k], c.lo[k], 1e-5) << c.body;
            EXPECT_NEAR(reference.m_max[k], c.hi[k], 1e-5) << c.body;
        }
        for (const char* form : {"_pystl_ascii.stl", "_admesh_binary.stl", "_admesh_ascii.stl"})
        {
            SCOPED_TRACE(std::string(c.body) + form);
            CStlImportData other;
            ASSERT_TRUE(
                ReadStlFile(other, (kSamples / (std::string(c.body) + form)).string().c_str()));
            // python3-stl writes six decimals in ASCII: values near zero differ by that much.
            ExpectSameBody(reference, other, 1e-6);
        }
    }
}

TEST_F(StlReaderTest, FormIsTakenFromTheFirstKilobyte)
{
    // The same data object takes all reads of this test: each successful one replaces the content,
    // so the count stays 12 and does not grow to 24.
    const std::vector<Tri> box = BoxTriangles({0, 0, 0}, {1, 2, 3});
    // A binary header may begin "solid": without "facet" and "endfacet" before the first zero
    // byte the file is binary.
    CStlImportData data;
    ASSERT_TRUE(ReadStlFile(data, Write("solid.stl", BinaryStl(box, "solid cube")).c_str()));
    EXPECT_EQ(data.m_triangles.GetCount(), 12);
    // "facet" and "endfacet" in the header, but after a zero byte: still binary.
    std::string header = std::string("solid x") + '\0' + "facet endfacet";
    ASSERT_TRUE(ReadStlFile(data, Write("zero.stl", BinaryStl(box, header)).c_str()));
    EXPECT_EQ(data.m_triangles.GetCount(), 12);
    // An ASCII file whose header line hides "endfacet" beyond the first kilobyte is taken as
    // binary, whose count its text cannot keep: false, nothing kept.
    const std::string ascii = AsciiStl(box, std::string(1100, 'n'));
    EXPECT_FALSE(ReadStlFile(data, Write("long.stl", ascii).c_str()));
    // The 12 triangles of the read before are gone too: once a file is read as binary, a failure
    // clears the data and does not restore what it held.
    EXPECT_EQ(data.m_triangles.GetCount(), 0);
    EXPECT_TRUE(BoundsEmpty(data));
}

TEST_F(StlReaderTest, EveryTruncationOfABinaryFileFailsAndKeepsNothing)
{
    // Two triangles: every byte of the header, the count and both records.
    const std::vector<Tri> two = {Tri{Corner{0, 0, 0}, Corner{1, 0, 0}, Corner{0, 1, 0}},
                                  Tri{Corner{0, 0, 1}, Corner{1, 0, 1}, Corner{0, 1, 1}}};
    const std::string whole = BinaryStl(two);
    // The whole file has 84 + 2 · 50 = 184 bytes, so the cuts run from 0 to 183. A cut at 134
    // still holds the first record complete, and even that one must not be kept.
    for (std::size_t size = 0; size < whole.size(); ++size)
    {
        SCOPED_TRACE(size);
        CStlImportData data;
        const bool ok = ReadStlFile(data, Write("cut.stl", whole.substr(0, size)).c_str());
        EXPECT_FALSE(ok);
        EXPECT_EQ(data.m_triangles.GetCount(), 0);
        EXPECT_TRUE(BoundsEmpty(data));
    }
    CStlImportData data;
    EXPECT_TRUE(ReadStlFile(data, Write("whole.stl", whole).c_str()));
    EXPECT_EQ(data.m_triangles.GetCount(), 2);
}

TEST_F(StlReaderTest, BinaryCountsDecideBeforeAnythingIsReserved)
{
    const std::vector<Tri> one = {Tri{Corner{0, 0, 0}, Corner{1, 0, 0}, Corner{0, 1, 0}}};
    struct Case
    {
        const char* name;
        std::int64_t count;
        bool ok;
        int triangles;
    };
    // The count in the file is set apart from the single record that follows. Zero and negative
    // counts are read as an empty body and succeed; a count the file cannot hold fails, even when
    // just one record is lacking.
    const Case cases[] = {{"zero", 0, true, 0},
                          {"negative", -5, true, 0},
                          {"huge", 0x7FFFFFFF, false, 0},
                          {"one more", 2, false, 0},
                          {"fewer than held", 1, true, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CStlImportData data;
        EXPECT_EQ(ReadStlFile(data, Write("count.stl", BinaryStl(one, "b", c.count)).c_str()),
                  c.ok);
        EXPECT_EQ(data.m_triangles.GetCount(), c.triangles);
        // The count must be compared with the file's size before memory is taken: 0x7FFFFFFF
        // records of 50 bytes would be over 100 GB. The small capacity shows that nothing was
        // reserved for it.
        EXPECT_LE(data.m_triangles.GetCapacity(), 16);
        if (c.triangles == 0)
        {
            EXPECT_TRUE(BoundsEmpty(data));
        }
    }
}

TEST_F(StlReaderTest, CoordinatesAreRoundedThenHeldInSinglePrecision)
{
    // The values differ in size to show that five significant digits are kept and not five
    // decimals: 98765.43 loses its whole fraction, while 0.000123456789 keeps 0.00012346.
    const std::vector<Tri> tri = {
        Tri{Corner{1.234567, 0, 0}, Corner{1, 98765.43, 0}, Corner{0, 0, 0.000123456789}}};
    CStlImportData ascii;
    ASSERT_TRUE(ReadStlFile(ascii, Write("r.stl", AsciiStl(tri)).c_str()));
    ASSERT_EQ(ascii.m_triangles.GetCount(), 1);
    const StlTriangle& t = ascii.m_triangles[0];
    // The expected value goes through float first. The double 1.2346 differs from its nearest
    // float, so an exact comparison with it would fail.
    EXPECT_EQ(t.p1[0], static_cast<double>(1.2346f));
    EXPECT_EQ(t.p2[1], static_cast<double>(98765.0f));
    EXPECT_EQ(t.p3[2], static_cast<double>(0.00012346f));
    CStlImportData binary;
    ASSERT_TRUE(ReadStlFile(binary, Write("r.bin", BinaryStl(tri)).c_str()));
    ExpectSameBody(ascii, binary, 0.0);
}

TEST_F(StlReaderTest, TrianglesWithoutAreaOrFiniteCornersAreDropped)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Dropping a triangle is not an error: the read succeeds and only the first of these remains.
    const std::vector<Tri> tris = {
        Tri{Corner{0, 0, 0}, Corner{1, 0, 0}, Corner{0, 1, 0}},
        // Two equal corners: dropped, but its corners widen the bounds.
        Tri{Corner{5, 0, 0}, Corner{5, 0, 0}, Corner{0, 0, -2}},
        // All on one line.
        Tri{Corner{0, 0, 0}, Corner{1, 1, 1}, Corner{2, 2, 2}},
        Tri{Corner{nan, 0, 0}, Corner{1, 0, 0}, Corner{0, 1, 0}},
        Tri{Corner{0, 0, 0}, Corner{1, inf, 0}, Corner{0, 1, 0}},
    };
    for (const bool binary : {true, false})
    {
        SCOPED_TRACE(binary ? "binary" : "ascii");
        CStlImportData data;
        ASSERT_TRUE(
            ReadStlFile(data, Write("d.stl", binary ? BinaryStl(tris) : AsciiStl(tris)).c_str()));
        ASSERT_EQ(data.m_triangles.GetCount(), 1);
        EXPECT_EQ(data.m_triangles[0].normal[2], 1.0);
        // The low z of -2 and the high x of 5 come from the triangle with two equal corners, and
        // the 2 in y and z from the one on a line. The infinite corner must not reach the bounds.
        const Corner lo{0, 0, -2};
        const Corner hi{5, 2, 2};
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(data.m_min[k], lo[k]);
            EXPECT_EQ(data.m_max[k], hi[k]);
        }
    }
}

TEST_F(StlReaderTest, AsciiSyntax)
{
    const std::string facet = "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
                              "vertex 0 1 0\nendloop\nendfacet\n";
    // The second facet is valid and has an area, so a reader that went on into the second solid
    // would show a count of 2.
    const std::string facet2 = "facet normal 0 0 1\nouter loop\nvertex 0 0 5\nvertex 1 0 5\n"
                               "vertex 0 1 5\nendloop\nendfacet\n";
    // The result and the count are separate expectations: a failed ASCII read keeps the facets
    // completed before the error, unlike a failed binary read. "missing endsolid" therefore gives
    // false with one triangle, while an error inside the first facet gives none.
    struct Case
    {
        const char* name;
        std::string text;
        bool ok;
        int triangles;
    };
    const Case cases[] = {
        {"two solids stop at the first end",
         "solid a\n" + facet + "endsolid a\nsolid b\n" + facet2 + "endsolid b\n", true, 1},
        {"crlf and tabs",
         "solid a\r\n\tfacet normal 0 0 1\r\n\touter\tloop\r\n"
         "vertex +0 0 0\r\nvertex 1e0 0 0\r\nvertex 0 1 0\r\nendloop\r\n"
         "endfacet\r\nendsolid\r\n",
         true, 1},
        {"missing endsolid", "solid a\n" + facet, false, 1},
        {"capital Vertex",
         "solid a\nfacet normal 0 0 1\nouter loop\nVertex 0 0 0\nvertex 1 0 0\n"
         "vertex 0 1 0\nendloop\nendfacet\nendsolid\n",
         false, 0},
        {"missing coordinate",
         "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0\nvertex 1 0 0\n"
         "vertex 0 1 0\nendloop\nendfacet\nendsolid\n",
         false, 0},
        {"outer without loop",
         "solid a\nfacet normal 0 0 1\nouter\nvertex 0 0 0\nvertex 1 0 0\n"
         "vertex 0 1 0\nendloop\nendfacet\nendsolid\n",
         false, 0},
        {"no endloop",
         "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
         "vertex 0 1 0\nendfacet\nendsolid\n",
         false, 0},
        {"cut after a vertex", "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\n", false, 0},
        {"a stray line", "solid a\n" + facet + "vertex 0 0 0\n" + facet + "endsolid\n", false, 1},
        {"only a header", "solid a\n", false, 0},
        {"a line of a million characters",
         "solid a\n" + facet + "facet normal" + std::string(1000000, ' ') + "0 0 1\n" + facet +
             "endsolid\n",
         false, 1},
        {"a word too long",
         "solid a\nfacet normal 0 0 1\nouter loop\nvertex " + std::string(300, '1') +
             " 0 0\nendsolid\n",
         false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CStlImportData data;
        // The form test needs "endfacet" in the first kilobyte.
        EXPECT_EQ(ReadStlFile(data, Write("s.stl", c.text + "\n endfacet").c_str()), c.ok);
        EXPECT_EQ(data.m_triangles.GetCount(), c.triangles);
    }
}

// If the file cannot be read at all, the data keeps its former triangles and title, whereas a
// damaged binary file empties it. Callers can thus try another path without losing the loaded
// body.
TEST_F(StlReaderTest, MissingFileLeavesTheDataAlone)
{
    CStlImportData data;
    ASSERT_TRUE(
        ReadStlFile(data, Write("a.stl", BinaryStl(BoxTriangles({0, 0, 0}, {1, 1, 1}))).c_str()));
    EXPECT_FALSE(ReadStlFile(data, (m_dir / "none.stl").string().c_str()));
    // A folder exists as a path but has no content to read as a file; it must count as a missing
    // file and not as an empty or damaged one.
    EXPECT_FALSE(ReadStlFile(data, m_dir.string().c_str()));
    EXPECT_EQ(data.m_triangles.GetCount(), 12);
    EXPECT_EQ(std::string(data.m_title.GetString()), "a");
}
