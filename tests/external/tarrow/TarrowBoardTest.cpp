// The board entry: a board description of ours becomes one closed STL solid whose volume is
// the outline's area less its cutouts and holes times the thickness; the progress callback is
// asked once per loop and a stop answers 2 at once; damaged descriptions fail.
#include "tests/external/tarrow/TarrowLibrary.h"
#include "tests/platform/TempFolder.h"

#include "exchange/model/CStlImportData.h"
#include "exchange/model/StlReader.h"

#include "external/tarrow/CBoardDescription.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;
using namespace tarrowtest;

namespace
{
// Feeds board descriptions as text to the library's ConvertBoard entry and measures the STL that
// comes out. BoardText and BoardArea describe the same board, once as lines and once as a formula,
// so a change to one needs the same change in the other. Run writes the text to a file and calls
// the entry with Progress, which counts its calls and asks for a stop through two globals that the
// fixture resets for each test. The last test gives the same text to the description parser alone,
// without the library.
constexpr double kPi = std::numbers::pi;
// In metres, like the other lengths of the description: 1.6 mm.
constexpr double kThickness = 0.0016;

/// A description line of numbers as the modeller writes them: "%g", tabs, CR LF.
std::string Line(std::initializer_list<double> values)
{
    std::string line;
    char number[32];
    for (const double v : values)
    {
        if (!line.empty())
            line += '\t';
        // "%g" keeps six significant digits and switches to an exponent for large values: 0.0016
        // stays "0.0016", while 1e12 becomes "1e+12".
        std::snprintf(number, sizeof number, "%g", v);
        line += number;
    }
    return line + "\r\n";
}

/// A 100 x 80 mm board whose top right corner is rounded by a quarter circle of 20 mm, with a
/// rectangular cutout, a circular cutout and three drilled holes.
std::string BoardText()
{
    // The first two lines hold the precision for holes and the thickness.
    std::string text = Line({0.001}) + Line({kThickness});
    // A loop starts with its number and its count of points; each point is x, y and the angle of
    // the arc leading to it, 0 for a straight edge. The 90 here bends the way from (0.1, 0.06) to
    // (0.08, 0.08) into a quarter circle around (0.08, 0.06). The sixth point repeats the first,
    // which closes the loop.
    text += Line({0, 6}) + Line({0, 0, 0}) + Line({0.1, 0, 0}) + Line({0.1, 0.06, 0}) +
            Line({0.08, 0.08, 90}) + Line({0, 0.08, 0}) + Line({0, 0, 0});
    text += Line({1, 5}) + Line({0.01, 0.01, 0}) + Line({0.03, 0.01, 0}) + Line({0.03, 0.02, 0}) +
            Line({0.01, 0.02, 0}) + Line({0.01, 0.01, 0});
    // A circle takes two points, its centre and a point on it with angle 360; here the radius is
    // 0.07 - 0.06 = 0.01.
    text += Line({2, 2}) + Line({0.06, 0.03, 0}) + Line({0.07, 0.03, 360});
    // The number -1 introduces the holes, each given as x, y and diameter; 0.004 is the radius of
    // 0.002 used in BoardArea.
    text += Line({-1, 3}) + Line({0.02, 0.05, 0.004}) + Line({0.04, 0.05, 0.004}) +
            Line({0.08, 0.02, 0.004});
    return text;
}

double BoardArea()
{
    // Rounding removes the 20 mm square at the corner less the quarter disc inside it, about
    // 0.000086 m². After the cutouts and holes, about 0.00736 m² of the board remains.
    const double corner = 0.02 * 0.02 - kPi * 0.02 * 0.02 / 4.0;
    const double outline = 0.1 * 0.08 - corner;
    return outline - 0.02 * 0.01 - kPi * 0.01 * 0.01 - 3.0 * kPi * 0.002 * 0.002;
}

// The callback takes no arguments, so its count and its stopping point have to be globals.
int g_calls = 0;
int g_stopAt = 0;

int Progress()
{
    ++g_calls;
    // A stopping point of 0 never stops. With 2, the first call answers 0 and the second answers
    // 1.
    return g_stopAt > 0 && g_calls >= g_stopAt ? 1 : 0;
}

/// Every edge of the triangles, welded by exact coordinates, is shared by exactly two of
/// them, once in each direction.
int OpenEdges(const CStlImportData& data)
{
    using TKey = std::array<float, 3>;
    std::map<std::pair<TKey, TKey>, int> edges;
    for (int t = 0; t < data.m_triangles.GetCount(); ++t)
    {
        const StlTriangle& triangle = data.m_triangles[t];
        const double* corners[3] = {triangle.p1, triangle.p2, triangle.p3};
        for (int e = 0; e < 3; ++e)
        {
            TKey a, b;
            for (std::size_t k = 0; k < 3; ++k)
            {
                a[k] = static_cast<float>(corners[e][k]);
                b[k] = static_cast<float>(corners[(e + 1) % 3][k]);
            }
            // Each directed edge adds 1 under its own key and takes 1 from the reverse key, so
            // neighbours that run along an edge in opposite directions cancel out. An edge with
            // only one triangle leaves +1 and -1 under two keys and so counts twice in the result.
            ++edges[{a, b}];
            --edges[{b, a}];
        }
    }
    int open = 0;
    for (const auto& [edge, balance] : edges)
        if (balance != 0)
            ++open;
    return open;
}

class TarrowBoardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = m_temp.Path();
        m_convert = Entry<TarrowConvertBoardFn>("ConvertBoard");
        g_calls = 0;
        g_stopAt = 0;
    }

    int Run(const std::string& text)
    {
        // Binary mode keeps the CR LF as built, and the unnamed stream is closed at the end of the
        // statement, so the file is complete before the converter opens it.
        std::ofstream(m_dir / "board.dat", std::ios::binary) << text;
        return m_convert ? m_convert((m_dir / "board.dat").c_str(), Stl().c_str(), &Progress) : -1;
    }
    fs::path Stl() const { return m_dir / "stltemp.stl"; }

    TempFolder m_temp{"tarrow_board"};
    fs::path m_dir;
    TarrowConvertBoardFn m_convert = nullptr;
};

TEST_F(TarrowBoardTest, BoardBecomesOneClosedSolidOfItsVolume)
{
    ASSERT_EQ(Run(BoardText()), kBoardConverted);
    EXPECT_EQ(g_calls, 6) << "one call per loop: the outline, two cutouts, three holes";

    CStlImportData data;
    ASSERT_TRUE(ReadStlFile(data, Stl().c_str()));
    EXPECT_EQ(OpenEdges(data), 0);
    // In metres, as the board was described; curved edges lose at most their sagitta.
    const double volume = BoardArea() * kThickness;
    // The absolute value leaves the sign, which follows the direction of the triangles, out of the
    // comparison.
    EXPECT_NEAR(std::abs(data.ComputeVolume()), volume, 0.002 * volume);
    EXPECT_NEAR(data.m_min[0], 0.0, 1e-6);
    EXPECT_NEAR(data.m_max[0], 0.1, 1e-6);
    EXPECT_NEAR(data.m_max[1], 0.08, 1e-6);
    EXPECT_NEAR(data.m_max[2], kThickness, 1e-7);

    // The peer tool finds no open edge either.
    const std::string command = "admesh " + Stl().string() + " 2>&1";
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        std::string report;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            report += buffer;
        // The peer tool is optional: if it is not installed, the shell ends with a non-zero status
        // and its report is not examined.
        if (pclose(pipe) == 0)
        {
            EXPECT_NE(report.find("Number of parts       :     1"), std::string::npos) << report;
            EXPECT_NE(report.find("Edges fixed           :     0"), std::string::npos) << report;
        }
    }
}

TEST_F(TarrowBoardTest, StopAnswersTwoAtOnce)
{
    // The board has six loops, so these stop at the first, the second and the last of the calls.
    // The count must equal the stopping point: after a stop the callback is not asked again.
    for (const int stopAt : {1, 2, 6})
    {
        SCOPED_TRACE(stopAt);
        g_calls = 0;
        g_stopAt = stopAt;
        // Removing the file of an earlier round makes the check below speak for this run.
        fs::remove(Stl());
        EXPECT_EQ(Run(BoardText()), kBoardCancelled);
        EXPECT_EQ(g_calls, stopAt);
        EXPECT_FALSE(fs::exists(Stl()));
    }
}

TEST_F(TarrowBoardTest, DamagedDescriptionsFailWithoutAFile)
{
    // Head and square are sound on their own, so a case built from them fails only through the
    // defect it names.
    const std::string head = Line({0.001}) + Line({kThickness});
    const std::string square = Line({0, 5}) + Line({0, 0, 0}) + Line({0.1, 0, 0}) +
                               Line({0.1, 0.1, 0}) + Line({0, 0.1, 0}) + Line({0, 0, 0});
    const std::tuple<const char*, std::string> cases[] = {
        {"count larger than the lines",
         head + Line({0, 7}) + Line({0, 0, 0}) + Line({0.1, 0, 0}) + Line({0.1, 0.1, 0})},
        {"count smaller than the lines", head + Line({0, 4}) + Line({0, 0, 0}) + Line({0.1, 0, 0}) +
                                             Line({0.1, 0.1, 0}) + Line({0, 0.1, 0}) +
                                             Line({0, 0, 0})},
        {"open outline", head + Line({0, 4}) + Line({0, 0, 0}) + Line({0.1, 0, 0}) +
                             Line({0.1, 0.1, 0}) + Line({0, 0.1, 0})},
        {"hole count larger than the lines",
         head + square + Line({-1, 2}) + Line({0.05, 0.05, 0.01})},
        {"no outline", head},
        {"zero thickness", Line({0.001}) + Line({0}) + square},
        {"words for numbers", Line({0.001}) + "thick\r\n" + square},
        {"huge count", head + Line({0, 1e12}) + Line({0, 0, 0})},
        {"zero-radius circle cutout",
         head + square + Line({1, 2}) + Line({0.05, 0.05, 0}) + Line({0.05, 0.05, 360})},
        {"empty file", ""},
    };
    for (const auto& [name, text] : cases)
    {
        SCOPED_TRACE(name);
        fs::remove(Stl());
        const int result = Run(text);
        // Which failure code comes back is left open; it only must not read as success or as a
        // stop by the user.
        EXPECT_NE(result, kBoardConverted);
        EXPECT_NE(result, kBoardCancelled);
        EXPECT_FALSE(fs::exists(Stl()));
    }
}

TEST(CBoardDescriptionTest, ReadsTheModellersLines)
{
    CBoardDescription board;
    ASSERT_TRUE(board.Parse(BoardText())) << board.GetError();
    EXPECT_DOUBLE_EQ(board.m_holesPrecision, 0.001);
    EXPECT_DOUBLE_EQ(board.m_thickness, kThickness);
    // The holes go into a list of their own, so the loops are just the outline and the two
    // cutouts.
    ASSERT_EQ(board.m_loops.size(), 3u);
    EXPECT_EQ(board.m_loops[0].size(), 6u);
    // Index 3 is the point where the rounded corner ends, the only arc in the outline.
    EXPECT_DOUBLE_EQ(board.m_loops[0][3].angle, 90.0);
    EXPECT_TRUE(IsBoardLoopClosed(board.m_loops[0], 1e-9));
    EXPECT_TRUE(IsBoardCircle(board.m_loops[2]));
    ASSERT_EQ(board.m_holes.size(), 3u);
    EXPECT_DOUBLE_EQ(board.m_holes[2].x, 0.08);
    EXPECT_DOUBLE_EQ(board.m_holes[2].diameter, 0.004);
    // Plain line feeds read alike.
    std::string lf = BoardText();
    for (std::size_t at; (at = lf.find('\r')) != std::string::npos;)
        lf.erase(at, 1);
    CBoardDescription same;
    ASSERT_TRUE(same.Parse(lf)) << same.GetError();
    EXPECT_EQ(same.m_loops.size(), 3u);
    EXPECT_EQ(same.m_holes.size(), 3u);
}
} // namespace
