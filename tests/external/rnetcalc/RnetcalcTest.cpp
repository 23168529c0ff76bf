// The resistor-network solver's stand-in: junction resistances of box lists with analytic
// answers, its reader's refusals naming the line, and the program on files (arguments, exit
// codes, no result file after a fault, the same digits from run to run).
#include "external/rnetcalc/CBoxListReader.h"
#include "external/rnetcalc/CPackageConduction.h"
#include "external/rnetcalc/CRnetcalcRun.h"

#include "platform/CProcess.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace rnetcalc
{
namespace
{

TPackageBox Box(std::array<double, 3> corner, std::array<double, 3> size,
                std::array<double, 3> conductivity, double share = 0.0, int kind = 0)
{
    TPackageBox box;
    box.kind = kind;
    box.corner = corner;
    box.size = size;
    box.conductivity = conductivity;
    box.powerShare = share;
    return box;
}

TPackageBox Iso(std::array<double, 3> corner, std::array<double, 3> size, double k,
                double share = 0.0)
{
    return Box(corner, size, {k, k, k}, share);
}

/// The text of a box list as the modeller writes it (CR LF, "%g").
std::string BoxListText(const std::vector<TPackageBox>& boxes)
{
    std::string text = std::to_string(boxes.size()) + "\r\n";
    auto add = [&](double v)
    {
        char s[32];
        std::snprintf(s, sizeof s, "%g\r\n", v);
        text += s;
    };
    for (const TPackageBox& b : boxes)
    {
        text += "SOLID\r\n" + std::to_string(b.kind) + "\r\n";
        for (double v : b.corner)
            add(v);
        for (double v : b.size)
            add(v);
        for (double v : b.conductivity)
            add(v);
        add(b.powerShare);
    }
    return text;
}

constexpr double kSide = 0.01;  // the slab's width and length, m
constexpr double kArea = kSide * kSide;
// A full-area heated layer so thin and so good a conductor that its own resistance is below a
// millionth of the slabs'.
constexpr double kDie = 1e-7;
constexpr double kDieK = 1e6;
/// The agreement asked of a one-dimensional answer.
constexpr double kExact = 1e-6;

/// A layer (a plate's box): normal along z, `thickness` across at height z.
TPackageBox Layer(double z, double thickness, double k, double share = 0.0)
{
    return Box({0, 0, z}, {kSide, kSide, thickness}, {k, k, k}, share, 3);
}

/// A full-area heated layer at height z.
TPackageBox FullDie(double z) { return Iso({0, 0, z}, {kSide, kSide, kDie}, kDieK, 1.0); }

struct TAnalyticCase
{
    const char* name;
    std::vector<TPackageBox> boxes;
    /// The expected resistance of the held face's side; NaN: not checked.
    double junctionBoard;
    double junctionCase;
};

TEST(CPackageConductionTest, ResistancesMatchOneDimensionalConduction)
{
    const double nan = std::nan("");
    const TAnalyticCase cases[] = {
        // Heat in at the bottom, the top held: R = L / (k A).
        {"slab over the die", {FullDie(0), Iso({0, 0, kDie}, {kSide, kSide, 0.001}, 10.0)}, nan,
         0.001 / (10.0 * kArea)},
        // The same slab seen from the other side: heat in at the top, the bottom held.
        {"slab under the die", {Iso({0, 0, 0}, {kSide, kSide, 0.001}, 10.0), FullDie(0.001)},
         0.001 / (10.0 * kArea), nan},
        // Only the conductivity across the slab counts.
        {"anisotropic slab",
         {FullDie(0), Box({0, 0, kDie}, {kSide, kSide, 0.001}, {300.0, 300.0, 10.0})}, nan,
         0.001 / (10.0 * kArea)},
        // Two layers in series add their resistances.
        {"two layers in series",
         {FullDie(0), Iso({0, 0, kDie}, {kSide, kSide, 0.001}, 10.0),
          Iso({0, 0, kDie + 0.001}, {kSide, kSide, 0.0005}, 2.0)},
         nan, 0.001 / (10.0 * kArea) + 0.0005 / (2.0 * kArea)},
        // A later box takes the cells of an earlier one: the lower half of the slab is the
        // poorer conductor.
        {"later box wins",
         {FullDie(0), Iso({0, 0, kDie}, {kSide, kSide, 0.001}, 10.0),
          Iso({0, 0, kDie}, {kSide, kSide, 0.0005}, 2.0)},
         nan, 0.0005 / (10.0 * kArea) + 0.0005 / (2.0 * kArea)},
        // A layer between two blocks is a thin conductance: it adds its thickness over its
        // conductivity; the blocks meet at its plane.
        {"layer between blocks",
         {FullDie(0), Iso({0, 0, kDie}, {kSide, kSide, 0.001}, 10.0), Layer(kDie + 0.001, 1e-4, 0.5),
          Iso({0, 0, kDie + 0.001}, {kSide, kSide, 0.0005}, 2.0)},
         nan, 0.001 / (10.0 * kArea) + 1e-4 / (0.5 * kArea) + 0.0005 / (2.0 * kArea)},
        // A layer on the outer faces still lies in the heat's path.
        {"layer on the top face",
         {FullDie(0), Iso({0, 0, kDie}, {kSide, kSide, 0.001}, 10.0), Layer(kDie + 0.001, 1e-4, 0.5)},
         nan, 0.001 / (10.0 * kArea) + 1e-4 / (0.5 * kArea)},
        {"layer on the bottom face",
         {Layer(0, 1e-4, 0.5), Iso({0, 0, 0}, {kSide, kSide, 0.001}, 10.0), FullDie(0.001)},
         0.001 / (10.0 * kArea) + 1e-4 / (0.5 * kArea), nan},
    };
    for (const TAnalyticCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPackageConduction conduction;
        std::string error;
        ASSERT_TRUE(conduction.Build(c.boxes, error)) << error;
        TJunctionResistances r;
        ASSERT_TRUE(conduction.Solve(r, error)) << error;
        if (!std::isnan(c.junctionBoard))
        {
            EXPECT_NEAR(r.junctionBoard, c.junctionBoard, kExact * c.junctionBoard);
        }
        if (!std::isnan(c.junctionCase))
        {
            EXPECT_NEAR(r.junctionCase, c.junctionCase, kExact * c.junctionCase);
        }
        EXPECT_GT(r.junctionBoard, 0.0);
        EXPECT_GT(r.junctionCase, 0.0);
    }
}

TEST(CPackageConductionTest, TopHeatShareKeepsTheResistancesOfASheetBetweenSlabs)
{
    // The junction a sheet between two slabs: whatever share of the heat leaves through the
    // top, the two resistors are the slabs' own, as they are with one face held at a time.
    const double below = 0.0008 / (4.0 * kArea), above = 0.0012 / (20.0 * kArea);
    const std::vector<TPackageBox> boxes = {Iso({0, 0, 0}, {kSide, kSide, 0.0008}, 4.0),
                                            FullDie(0.0008),
                                            Iso({0, 0, 0.0008 + kDie}, {kSide, kSide, 0.0012}, 20.0)};
    CPackageConduction conduction;
    std::string error;
    ASSERT_TRUE(conduction.Build(boxes, error)) << error;
    for (int topHeat : {CPackageConduction::kNoTopHeat, 10, 15, 50, 80})
    {
        SCOPED_TRACE(topHeat);
        TJunctionResistances r;
        ASSERT_TRUE(conduction.Solve(r, error, topHeat)) << error;
        EXPECT_NEAR(r.junctionBoard, below, kExact * below);
        EXPECT_NEAR(r.junctionCase, above, kExact * above);
    }
    TJunctionResistances r;
    for (int outside : {0, 100, -5})
        EXPECT_FALSE(conduction.Solve(r, error, outside)) << outside;
}

TEST(CPackageConductionTest, TopHeatShareMovesTheResistancesOfASpreadingSource)
{
    // A small source spreads differently towards a face that takes more of its heat: the
    // resistances depend on the share, stay positive, and a larger share through the top
    // leaves the case side with more of the spreading.
    const std::vector<TPackageBox> boxes = {
        Iso({0, 0, 0}, {kSide, kSide, 0.002}, 1.0),
        Iso({0.004, 0.004, 0.0008}, {0.002, 0.002, 0.0004}, 100.0, 1.0)};
    CPackageConduction conduction;
    std::string error;
    ASSERT_TRUE(conduction.Build(boxes, error)) << error;
    TJunctionResistances low, high;
    ASSERT_TRUE(conduction.Solve(low, error, 10)) << error;
    ASSERT_TRUE(conduction.Solve(high, error, 80)) << error;
    EXPECT_GT(low.junctionBoard, 0.0);
    EXPECT_GT(high.junctionCase, 0.0);
    EXPECT_NE(low.junctionCase, high.junctionCase);
}

TEST(CPackageConductionTest, DiscretisationErrorFallsFourfoldWhenTheGridIsRefined)
{
    // A heated box inside a larger block, every face on a line of the coarsest grid so that
    // each refinement halves every cell.
    const std::vector<TPackageBox> boxes = {
        Iso({0, 0, 0}, {0.008, 0.008, 0.004}, 2.0),
        Iso({0.002, 0.004, 0.001}, {0.002, 0.002, 0.001}, 2.0, 1.0)};
    std::vector<double> r;
    for (int cells : {4, 8, 16, 32})
    {
        CPackageConduction conduction;
        std::string error;
        ASSERT_TRUE(conduction.Build(boxes, error, cells)) << error;
        ASSERT_EQ(conduction.GetModel().Cells(0), cells);
        TJunctionResistances result;
        ASSERT_TRUE(conduction.Solve(result, error)) << error;
        r.push_back(result.junctionCase);
    }
    // Second order: each step's change is a quarter of the one before.
    const double coarse = (r[1] - r[0]) / (r[2] - r[1]);
    const double fine = (r[2] - r[1]) / (r[3] - r[2]);
    EXPECT_NEAR(fine, 4.0, 0.6) << r[0] << " " << r[1] << " " << r[2] << " " << r[3];
    EXPECT_NEAR(coarse, 4.0, 1.0);
}

TEST(CPackageConductionTest, SmallerDieSpreadsAndResistsMore)
{
    auto resistanceCase = [](double dieSide)
    {
        const double at = (kSide - dieSide) / 2;
        const std::vector<TPackageBox> boxes = {
            Iso({0, 0, 0}, {kSide, kSide, kDie}, 0.026),
            Iso({at, at, 0}, {dieSide, dieSide, kDie}, kDieK, 1.0),
            Iso({0, 0, kDie}, {kSide, kSide, 0.001}, 10.0)};
        CPackageConduction conduction;
        std::string error;
        EXPECT_TRUE(conduction.Build(boxes, error)) << error;
        TJunctionResistances r;
        EXPECT_TRUE(conduction.Solve(r, error)) << error;
        return r.junctionCase;
    };
    const double full = resistanceCase(kSide);
    const double half = resistanceCase(kSide / 2);
    EXPECT_NEAR(full, 0.001 / (10.0 * kArea), kExact * full);
    EXPECT_GT(half, 1.05 * full);
}

TEST(CPackageConductionTest, GridHasALineOnEveryFaceAndNoWideCell)
{
    const std::vector<TPackageBox> boxes = {Iso({0, 0, 0}, {0.01, 0.01, 0.001}, 1.0),
                                            Iso({0.0031, 0.002, 0.0004}, {0.001, 0.001, 0.0002},
                                                1.0, 1.0)};
    for (int axis = 0; axis < 3; ++axis)
    {
        SCOPED_TRACE(axis);
        const std::vector<double> lines = CPackageConduction::GridLines(boxes, axis);
        ASSERT_GE(lines.size(), 2u);
        const double extent = lines.back() - lines.front();
        for (const TPackageBox& box : boxes)
            for (double face : {box.corner[axis], box.corner[axis] + box.size[axis]})
            {
                bool found = false;
                for (double line : lines)
                    found = found || std::abs(line - face) <= 1e-12;
                EXPECT_TRUE(found) << face;
            }
        for (std::size_t i = 1; i < lines.size(); ++i)
        {
            EXPECT_GT(lines[i], lines[i - 1]);
            EXPECT_LE(lines[i] - lines[i - 1],
                      extent / CPackageConduction::kCellsAcross * (1 + 1e-9));
        }
    }
}

TEST(CPackageConductionTest, RefusesListsWithNothingToSolve)
{
    const struct
    {
        const char* name;
        std::vector<TPackageBox> boxes;
        const char* message;
    } cases[] = {
        {"no box", {}, "no box"},
        {"no power", {Iso({0, 0, 0}, {0.01, 0.01, 0.001}, 1.0)}, "power"},
        {"flat", {Iso({0, 0, 0}, {0.01, 0.01, 0.0}, 1.0, 1.0)}, "extent along z"},
        {"heated box without cells",
         {Iso({0, 0, 0}, {0.01, 0.01, 0.001}, 1.0), Iso({0, 0, 0.0005}, {0.01, 0.01, 0}, 1.0, 1.0)},
         "power"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPackageConduction conduction;
        std::string error;
        EXPECT_FALSE(conduction.Build(c.boxes, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(CBoxListReaderTest, ReadsTheModellersText)
{
    const std::vector<TPackageBox> written = {
        Box({0, 0, 0.00112}, {0.027, 0.027, 0.0018}, {0.7, 0.7, 0.7}),
        Box({0.009, 0.009, 0.00072}, {0.009, 0.009, 4e-05}, {0.99, 0.99, 0.99}, 0.0, 3),
        Box({1e-05, 0, 0}, {1, 2, 3}, {148.21, 148.21, 12.5}, 1.0)};
    std::vector<TPackageBox> read;
    std::string error;
    ASSERT_TRUE(CBoxListReader::Read(BoxListText(written), read, error)) << error;
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i)
    {
        EXPECT_EQ(read[i].kind, written[i].kind);
        EXPECT_EQ(read[i].corner, written[i].corner);
        EXPECT_EQ(read[i].size, written[i].size);
        EXPECT_EQ(read[i].conductivity, written[i].conductivity);
        EXPECT_EQ(read[i].powerShare, written[i].powerShare);
    }
    // Plain line feeds and an empty list read as well.
    ASSERT_TRUE(CBoxListReader::Read("0\n", read, error)) << error;
    EXPECT_TRUE(read.empty());
}

TEST(CBoxListReaderTest, RefusesDamagedListsNamingTheLine)
{
    const std::string good = BoxListText({Iso({0, 0, 0}, {0.01, 0.01, 0.001}, 1.0, 1.0)});
    // Replaces line `line` (1-based) of the good text.
    auto withLine = [&](int line, const std::string& text)
    {
        std::istringstream in(good);
        std::string out, l;
        for (int n = 1; std::getline(in, l); ++n)
            out += (n == line ? text + "\r" : l) + "\n";
        return out;
    };
    const struct
    {
        const char* name;
        std::string text;
        const char* line;
    } cases[] = {
        {"empty file", "", "line 1"},
        {"count not a number", withLine(1, "one"), "line 1"},
        {"negative count", withLine(1, "-1"), "line 1"},
        {"count beyond the lines", withLine(1, "2"), "line 1"},
        {"huge count", withLine(1, "99999999999999"), "line 1"},
        {"not SOLID", withLine(2, "SOLIDS"), "line 2"},
        {"kind out of range", withLine(3, "4"), "line 3"},
        {"corner not a number", withLine(5, "0,5"), "line 5"},
        {"size not finite", withLine(7, "inf"), "line 7"},
        {"negative size", withLine(9, "-0.001"), "line 9"},
        {"zero conductivity", withLine(11, "0"), "line 11"},
        {"nan conductivity", withLine(12, "nan"), "line 12"},
        {"negative share", withLine(13, "-1"), "line 13"},
        {"trailing text", good + "SOLID\r\n", "line 14"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<TPackageBox> read;
        std::string error;
        EXPECT_FALSE(CBoxListReader::Read(c.text, read, error));
        EXPECT_EQ(error.rfind(c.line, 0), 0u) << error;
        EXPECT_TRUE(read.empty());
    }
}

TEST(CRnetcalcRunTest, ParsesItsArguments)
{
    TRnetcalcOptions o;
    std::string error;
    ASSERT_TRUE(CRnetcalcRun::ParseArguments(
        {"-inp:/a b/input.sb", "-out:/a b/resistance.dat", "-qtop:50", "-sr"}, o, error))
        << error;
    EXPECT_EQ(o.input, "/a b/input.sb");
    EXPECT_EQ(o.output, "/a b/resistance.dat");
    EXPECT_EQ(o.topHeat, 50);
    EXPECT_TRUE(o.sideResistance);
    ASSERT_TRUE(CRnetcalcRun::ParseArguments({"-inp:i", "-out:o"}, o, error)) << error;
    EXPECT_EQ(o.topHeat, -1);
    EXPECT_FALSE(o.sideResistance);
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"-inp:i"},
                                               {"-out:o"},
                                               {"-inp:i", "-out:o", "-qtop:x"},
                                               {"-inp:i", "-out:o", "-qtop:-3"},
                                               {"-inp:i", "-out:o", "-qtop:0"},
                                               {"-inp:i", "-out:o", "-qtop:100"},
                                               {"-inp:i", "-inp:j", "-out:o"},
                                               {"-inp:i", "-out:o", "-fast"}})
        EXPECT_FALSE(CRnetcalcRun::ParseArguments(bad, o, error)) << bad.back();
}

/// Starts the program in `folder` with the arguments; its exit code, -1 when it did not end.
int RunProgram(const std::vector<std::string>& arguments, const TempFolder& folder)
{
    TProcessStart start;
    start.program = RNETCALC_PROGRAM;
    for (const std::string& a : arguments)
        start.arguments.push_back(a.c_str());
    start.workingFolder = folder.Path().string().c_str();
    start.outputFile = (folder / "rnetcalc.log").c_str();
    CProcess process;
    if (!process.Start(start) || !process.Wait(60000))
        return -1;
    return process.GetExitCode();
}

/// A small package of our own: board-side balls, substrate, die, mold.
std::vector<TPackageBox> SmallPackage()
{
    std::vector<TPackageBox> boxes = {Iso({0, 0, 0.0004}, {0.006, 0.006, 0.0003}, 0.5),
                                      Iso({0.002, 0.002, 0.0007}, {0.002, 0.002, 0.0003}, 148.21, 1.0),
                                      Iso({0, 0, 0.0007}, {0.006, 0.006, 0.0008}, 0.7)};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            boxes.push_back(Iso({0.0005 + 0.002 * i, 0.0005 + 0.002 * j, 0}, {0.001, 0.001, 0.0004},
                                40.0));
    // The mold is listed before the die: the die wins inside it.
    std::swap(boxes[1], boxes[2]);
    return boxes;
}

TEST(RnetcalcProgramTest, WritesBothResistancesTheSameEveryRun)
{
    TempFolder folder("rnetcalc test");
    const std::string input = folder / "input.sb";
    const std::string output = folder / "resistance.dat";
    WriteTextFile(input, BoxListText(SmallPackage()));
    ASSERT_EQ(RunProgram({"-inp:" + input, "-out:" + output, "-qtop:80", "-sr"}, folder), 0)
        << ReadTextFile(folder / "rnetcalc.log");
    const std::string first = ReadTextFile(output);
    double rjb = 0.0, rjc = 0.0;
    ASSERT_EQ(std::sscanf(first.c_str(), "%lf %lf", &rjb, &rjc), 2) << first;
    EXPECT_GT(rjb, 0.0);
    EXPECT_GT(rjc, 0.0);
    const std::string log = ReadTextFile(folder / "rnetcalc.log");
    EXPECT_NE(log.find("top-heat value 80"), std::string::npos) << log;
    EXPECT_NE(log.find("side resistance asked for"), std::string::npos) << log;

    ASSERT_EQ(RunProgram({"-inp:" + input, "-out:" + output, "-qtop:80", "-sr"}, folder), 0);
    EXPECT_EQ(ReadTextFile(output), first);
    // Without a top-heat share each face is held in turn: other resistances.
    ASSERT_EQ(RunProgram({"-inp:" + input, "-out:" + output}, folder), 0);
    EXPECT_NE(ReadTextFile(output), first);
    EXPECT_NE(ReadTextFile(folder / "rnetcalc.log").find("no top-heat value"), std::string::npos);
}

TEST(RnetcalcProgramTest, BadInputEndsWithoutAResult)
{
    TempFolder folder("rnetcalc");
    const std::string input = folder / "input.sb";
    const std::string output = folder / "resistance.dat";
    const struct
    {
        const char* name;
        std::string text;
        std::vector<std::string> arguments;
        const char* logged; ///< what the log must name
    } cases[] = {
        {"count beyond the lines", "3\r\nSOLID\r\n", {"-inp:" + input, "-out:" + output},
         "line 1"},
        {"huge count", "99999999999999999999\r\n", {"-inp:" + input, "-out:" + output},
         "line 1"},
        {"missing number", "1\r\nSOLID\r\n0\r\n0\r\n\r\n0\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n",
         {"-inp:" + input, "-out:" + output}, "line 5"},
        {"nan", "1\r\nSOLID\r\n0\r\n0\r\n0\r\nnan\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n",
         {"-inp:" + input, "-out:" + output}, "line 6"},
        {"no power", BoxListText({Iso({0, 0, 0}, {1, 1, 1}, 1.0)}),
         {"-inp:" + input, "-out:" + output}, "power"},
        {"missing input", "", {"-inp:" + folder / "none.sb", "-out:" + output}, "none.sb"},
        {"bad argument", BoxListText(SmallPackage()), {"-inp:" + input, "-out:" + output, "-x"},
         "-x"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A result of an earlier run must not stand for this one's.
        WriteTextFile(output, "1 2\n");
        WriteTextFile(input, c.text);
        const int code = RunProgram(c.arguments, folder);
        EXPECT_NE(code, 0);
        EXPECT_NE(code, -1);
        const std::string log = ReadTextFile(folder / "rnetcalc.log");
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        if (c.arguments.size() == 2)
        {
            EXPECT_FALSE(std::filesystem::exists(output));
        }
    }
}

} // namespace
} // namespace rnetcalc
