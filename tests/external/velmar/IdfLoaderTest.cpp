// The IDF model loader: boards and libraries of ours in MM and THOU (outlines with arcs and
// circles, cutouts, holes and vias, placed, unplaced and bottom-side components, library parts
// with their properties), every fault named with its file and line, and the library loaded
// from disk as the modeller loads it.
#include "external/velmar/CIdfFileReader.h"
#include "external/velmar/VelmarInterface.h"

#include "platform/CSharedLibrary.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
/// A board in `unit`, every length `scale` file units per millimetre.
std::string BoardText(const std::string& unit, double scale)
{
    std::ostringstream out;
    // The default of six digits would be too coarse for THOU: 90 mm is 3543.30708661 and would be
    // written as 3543.31, about 7e-8 m off, well above the 1e-9 tolerance.
    out.precision(12);
    // Applied to lengths only; loop labels and angles are written unscaled.
    const auto v = [&](double mm) { return mm * scale; };
    // The text is 36 lines long, and the fault tests name lines by number, so adding or removing
    // one shifts their expectations. The outline's six points give five segments: two lines, an
    // arc, two lines. The angle on a point belongs to the segment ending there, so 90 on the
    // fourth point bends the piece from (100, 40) to (90, 50). Loop 1 is a circle and loop 2 a
    // triangle, both cutouts.
    out << ".HEADER\n"
           "BOARD_FILE 3.0 \"Sorvik\" 2/1/2026.10:0:0 1\n"
           "test_board "
        << unit
        << "\n"
           ".END_HEADER\n"
           "# the outline: three lines, a quarter arc, two lines\n"
           ".BOARD_OUTLINE ECAD\n"
        << v(1.6) << "\n"
        << "0 " << v(0) << " " << v(0) << " 0\n"
        << "0 " << v(100) << " " << v(0) << " 0\n"
        << "0 " << v(100) << " " << v(40) << " 0\n"
        << "0 " << v(90) << " " << v(50) << " 90\n"
        << "0 " << v(0) << " " << v(50) << " 0\n"
        << "0 " << v(0) << " " << v(0) << " 0\n"
        << "1 " << v(20) << " " << v(20) << " 0\n"
        << "1 " << v(22) << " " << v(20) << " 360\n"
        << "2 " << v(50) << " " << v(10) << " 0\n"
        << "2 " << v(60) << " " << v(10) << " 0\n"
        << "2 " << v(60) << " " << v(20) << " 0\n"
        << "2 " << v(50) << " " << v(10) << " 0\n"
        << ".END_BOARD_OUTLINE\n"
           ".NOTES\n"
        << v(1) << " " << v(1) << " " << v(2) << " 10 \"a note\"\n"
        << ".END_NOTES\n"
           ".DRILLED_HOLES\n"
        << v(0.8) << " " << v(10) << " " << v(12) << " PTH BOARD VIA ECAD\n"
        << v(3.2) << " " << v(5) << " " << v(5) << " NPTH BOARD MTG UNOWNED\n"
        << v(1) << " " << v(30) << " " << v(30) << " PTH U1 PIN ECAD\n"
        << ".END_DRILLED_HOLES\n"
           ".PLACEMENT\n"
           "SO8 \"LM 358\" U1\n"
        << v(30) << " " << v(30) << " 0 90 TOP PLACED\n"
        << "C0805 CAP-100N C1\n"
        << v(40) << " " << v(20) << " " << v(0.1) << " -90 BOTTOM ECAD\n"
        << "R0603 RES-1K R1\n"
           "0 0 0 0 TOP UNPLACED\n"
           ".END_PLACEMENT\n";
    return out.str();
}

// Builds three parts that each state their own unit: a rectangle with all properties, a circle
// with none, and a round shape made of two 180 degree arcs. The fault tests count on its line
// numbers, such as 5 for the first part and 14 for THETA_JB.
std::string LibraryText(const std::string& unit, double scale)
{
    std::ostringstream out;
    out.precision(12);
    const auto v = [&](double mm) { return mm * scale; };
    out << ".HEADER\n"
           "LIBRARY_FILE 3.0 \"Sorvik\" 2/1/2026.10:0:0 1\n"
           ".END_HEADER\n"
           ".ELECTRICAL\n"
           "SO8 \"LM 358\" "
        << unit << " " << v(1.75) << "\n"
        << "0 0 0 0\n"
        << "0 " << v(5) << " 0 0\n"
        << "0 " << v(5) << " " << v(4) << " 0\n"
        << "0 0 " << v(4) << " 0\n"
        << "0 0 0 0\n"
        << "PROP THERM_COND 0.8\n"
           "PROP POWER_MAX 500\n"
           "PROP POWER_OPR 250\n"
           "PROP THETA_JB 30\n"
           "PROP THETA_JC 12\n"
           ".END_ELECTRICAL\n"
           ".MECHANICAL\n"
           "CYL10 CAP-ELKO "
        << unit << " " << v(10) << "\n"
        << "0 " << v(3) << " " << v(3) << " 0\n"
        << "0 " << v(8) << " " << v(3) << " 360\n"
        << ".END_MECHANICAL\n"
           ".ELECTRICAL\n"
           "HALF HALF-PART "
        << unit << " " << v(2) << "\n"
        << "0 0 0 0\n"
        << "0 " << v(4) << " 0 180\n"
        << "0 0 0 180\n"
        << "PROP POWER_MAX 40\n"
           ".END_ELECTRICAL\n";
    return out.str();
}

struct TUnitCase
{
    const char* unit;
    double perMillimetre; ///< file units per millimetre
};

// A thou is 0.0254 mm, so a millimetre is about 39.37 units. The lower-case entry checks that the
// unit is accepted in that spelling too.
const TUnitCase kUnits[] = {{"MM", 1.0}, {"THOU", 1.0 / 0.0254}, {"mm", 1.0}};

class IdfLoaderUnits : public testing::TestWithParam<TUnitCase>
{
};

// In metres, the unit of the reader's lengths, so a nanometre. Angles and values that should be
// zero are compared exactly instead.
constexpr double kTolerance = 1e-9;

TEST_P(IdfLoaderUnits, BoardOutlineCutoutsHolesAndComponents)
{
    const TUnitCase unit = GetParam();
    const std::string text = BoardText(unit.unit, unit.perMillimetre);
    // The reader works on text in memory; the name is what its errors report, and null means that
    // no progress is wanted.
    const TIdfBoard board = CIdfFileReader(text, "b.emn", nullptr).ReadBoard();

    EXPECT_EQ(board.name, "test_board");
    ASSERT_EQ(board.outlines.size(), 1u);
    const TIdfOutline& outline = board.outlines[0];
    EXPECT_NEAR(outline.topHeight, 0.0016, kTolerance);
    EXPECT_EQ(outline.bottomHeight, 0.0);
    const std::vector<TIdfSegment>& segments = outline.loop.segments;
    // Stops here on a wrong count, because the loop below indexes the five expected kinds by
    // segment.
    ASSERT_EQ(segments.size(), 5u);
    const EIdfSegmentKind kinds[] = {EIdfSegmentKind::Line, EIdfSegmentKind::Line,
                                     EIdfSegmentKind::Arc, EIdfSegmentKind::Line,
                                     EIdfSegmentKind::Line};
    for (size_t i = 0; i < segments.size(); ++i)
        EXPECT_EQ(segments[i].kind, kinds[i]) << i;
    // The arc runs from the third point to the fourth: 100 and 40 mm become 0.1 and 0.04 m. Its
    // angle must come through unscaled whatever the unit.
    EXPECT_NEAR(segments[2].start.x, 0.1, kTolerance);
    EXPECT_NEAR(segments[2].start.y, 0.04, kTolerance);
    EXPECT_NEAR(segments[2].end.x, 0.09, kTolerance);
    EXPECT_NEAR(segments[2].end.y, 0.05, kTolerance);
    EXPECT_EQ(segments[2].angle, 90.0);

    ASSERT_EQ(outline.cutouts.size(), 2u);
    ASSERT_EQ(outline.cutouts[0].segments.size(), 1u);
    const TIdfSegment& circle = outline.cutouts[0].segments[0];
    EXPECT_EQ(circle.kind, EIdfSegmentKind::Circle);
    // The circle is given as its centre (20, 20) and a point on it (22, 20) with angle 360, so the
    // radius is the distance between them, 2 mm.
    EXPECT_NEAR(circle.center.x, 0.02, kTolerance);
    EXPECT_NEAR(circle.center.y, 0.02, kTolerance);
    EXPECT_NEAR(circle.radius, 0.002, kTolerance);
    // Four points, the last repeating the first, make three segments.
    EXPECT_EQ(outline.cutouts[1].segments.size(), 3u);

    ASSERT_EQ(board.holes.size(), 3u);
    // The holes keep the order of the file, and the words VIA, MTG and PIN become the type
    // constants.
    EXPECT_EQ(board.holes[0].holeType, kIdfHoleVia);
    EXPECT_NEAR(board.holes[0].diameter, 0.0008, kTolerance);
    EXPECT_NEAR(board.holes[0].position.x, 0.01, kTolerance);
    EXPECT_NEAR(board.holes[0].position.y, 0.012, kTolerance);
    EXPECT_EQ(board.holes[1].holeType, kIdfHoleMounting);
    EXPECT_EQ(board.holes[2].holeType, kIdfHolePin);

    ASSERT_EQ(board.components.size(), 3u);
    const TIdfComponent& u1 = board.components[0];
    EXPECT_EQ(u1.packageName, "SO8");
    EXPECT_EQ(u1.partNumber, "LM 358");
    EXPECT_EQ(u1.refDes, "U1");
    EXPECT_NEAR(u1.position.x, 0.03, kTolerance);
    EXPECT_EQ(u1.rotation, 90.0);
    EXPECT_EQ(u1.side, kIdfSideTop);
    EXPECT_TRUE(u1.placed);
    const TIdfComponent& c1 = board.components[1];
    EXPECT_EQ(c1.side, kIdfSideBottom);
    EXPECT_EQ(c1.rotation, -90.0);
    EXPECT_NEAR(c1.mountOffset, 0.0001, kTolerance);
    EXPECT_TRUE(c1.placed) << "an ECAD-owned placement is placed";
    // The unplaced component stays in the list, so users of the board must look at placed before
    // using its position.
    EXPECT_FALSE(board.components[2].placed);
}

TEST_P(IdfLoaderUnits, LibraryPartsWithProperties)
{
    const TUnitCase unit = GetParam();
    const std::string text = LibraryText(unit.unit, unit.perMillimetre);
    const TIdfLibrary library = CIdfFileReader(text, "l.emp", nullptr).ReadLibrary();
    ASSERT_EQ(library.parts.size(), 3u);

    const TIdfLibraryPart& so8 = library.parts[0];
    EXPECT_EQ(so8.packageName, "SO8");
    EXPECT_EQ(so8.partNumber, "LM 358");
    // The file gives 250 for POWER_OPR and 500 for POWER_MAX. The first is taken and multiplied by
    // 1000.
    EXPECT_EQ(so8.power, 250000.0) << "the operating power wins over the maximum, in microwatts";
    ASSERT_EQ(so8.outlines.size(), 1u);
    EXPECT_NEAR(so8.outlines[0].topHeight, 0.00175, kTolerance);
    EXPECT_EQ(so8.outlines[0].bottomHeight, 0.0);
    // Conductivity and the two thermal resistances are passed on as written, without any scaling
    // by the length unit.
    EXPECT_EQ(so8.outlines[0].conductivity, 0.8);
    EXPECT_EQ(so8.outlines[0].thetaJB, 30.0);
    EXPECT_EQ(so8.outlines[0].thetaJC, 12.0);
    EXPECT_EQ(so8.outlines[0].loop.segments.size(), 4u);

    const TIdfLibraryPart& cylinder = library.parts[1];
    // A part without PROP lines has zero power rather than being an error.
    EXPECT_EQ(cylinder.power, 0.0);
    ASSERT_EQ(cylinder.outlines.size(), 1u);
    ASSERT_EQ(cylinder.outlines[0].loop.segments.size(), 1u);
    EXPECT_EQ(cylinder.outlines[0].loop.segments[0].kind, EIdfSegmentKind::Circle);
    EXPECT_NEAR(cylinder.outlines[0].loop.segments[0].radius, 0.005, kTolerance);
    EXPECT_NEAR(cylinder.outlines[0].topHeight, 0.01, kTolerance);

    const TIdfLibraryPart& half = library.parts[2];
    // With no operating power given, the maximum takes its place: 40 becomes 40000.
    EXPECT_EQ(half.power, 40000.0);
    ASSERT_EQ(half.outlines[0].loop.segments.size(), 2u);
    EXPECT_EQ(half.outlines[0].loop.segments[0].kind, EIdfSegmentKind::Arc);
    EXPECT_EQ(half.outlines[0].loop.segments[1].angle, 180.0);
}

// The index keeps the names unique even where case is ignored, giving MM_0, THOU_1 and mm_2.
INSTANTIATE_TEST_SUITE_P(Units, IdfLoaderUnits, testing::ValuesIn(kUnits),
                         [](const auto& info) { return std::string(info.param.unit) + "_" +
                                                       std::to_string(info.index); });

// The line ends are dropped, and the final one adds no empty entry, so index i holds line i + 1 of
// the text.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A board cut after any line fails, naming the file and a line no further than one past the
// cut, unless the cut falls just after a whole section that follows the outline.
TEST(IdfLoader, EveryTruncationOfABoardFailsWithFileAndLine)
{
    const std::vector<std::string> lines = Lines(BoardText("MM", 1.0));
    bool outlineDone = false;
    // Starts with an empty text and stops one short of the full board, which would be valid.
    for (size_t keep = 0; keep < lines.size(); ++keep)
    {
        std::string text;
        for (size_t i = 0; i < keep; ++i)
            text += lines[i] + "\n";
        SCOPED_TRACE("lines kept: " + std::to_string(keep));
        // Stays true for all longer cuts, since from here on the outline is complete.
        if (keep > 0 && lines[keep - 1] == ".END_BOARD_OUTLINE")
            outlineDone = true;
        const bool wholeSections = outlineDone && lines[keep - 1].rfind(".END_", 0) == 0;
        try
        {
            (void)CIdfFileReader(text, "cut.emn", nullptr).ReadBoard();
            // Reached only when the reader did not throw, so the cut must be one of the acceptable
            // ones.
            EXPECT_TRUE(wholeSections);
        }
        catch (const CIdfError& error)
        {
            EXPECT_FALSE(wholeSections) << error.what();
            EXPECT_EQ(error.GetFile(), "cut.emn");
            EXPECT_GE(error.GetLine(), 1);
            EXPECT_LE(error.GetLine(), static_cast<int>(keep) + 1);
            EXPECT_NE(std::string(error.what()).find("cut.emn:"), std::string::npos);
        }
    }
}

// One edit of the good board in MM. The first match of `from` is replaced, so it has to be long
// enough to select the intended line, and `line` counts in the edited text.
struct TBadCase
{
    const char* name;
    const char* from; ///< a line of the good board ...
    const char* to;   ///< ... replaced by this
    int line;         ///< the line the error must name
    const char* says;
};

const TBadCase kBadBoards[] = {
    {"unknown unit", "test_board MM", "test_board INCH", 3, "unknown unit"},
    {"no unit", "test_board MM", "test_board", 3, "no board name"},
    {"older version", "BOARD_FILE 3.0 \"Sorvik\" 2/1/2026.10:0:0 1",
     "BOARD_FILE 2.0 \"Sorvik\" 2/1/2026.10:0:0 1", 2, "version"},
    {"library instead of board", "BOARD_FILE 3.0 \"Sorvik\" 2/1/2026.10:0:0 1",
     "LIBRARY_FILE 3.0 \"Sorvik\" 2/1/2026.10:0:0 1", 2, "BOARD_FILE"},
    {"loop not closed", "0 0 0 0\n1 20", "0 0 1 0\n1 20", 13,
     "does not close"},
    {"single point loop", "2 50 10 0\n2 60 10 0\n2 60 20 0\n2 50 10 0", "2 50 10 0", 16,
     "single point"},
    {"circle inside a loop", "0 90 50 90", "0 90 50 360", 11, "loop of its own"},
    {"not a number", "0 100 40 0", "0 100 4O 0", 10, "not a number"},
    {"zero thickness", "\n1.6\n", "\n0\n", 7, "thickness"},
    {"unknown side", "30 30 0 90 TOP PLACED", "30 30 0 90 LEFT PLACED", 31, "side"},
    {"short record", "30 30 0 90 TOP PLACED", "30 30 0", 31, "fields"},
    {"missing position line", "0 0 0 0 TOP UNPLACED\n", "", 35, "position line"},
    {"open quote", "SO8 \"LM 358\" U1", "SO8 \"LM 358 U1", 30, "quoted"},
    {"zero hole", "0.8 10 12 PTH", "0 10 12 PTH", 25, "diameter"},
    {"section inside a section", ".END_NOTES", ".PLACEMENT", 23, "inside the section"},
    {"record outside sections", ".NOTES\n", "junk\n.NOTES\n", 21, "outside a section"},
    {"empty quoted field", ".NOTES\n", "\"\" 1\n.NOTES\n", 21, "outside a section"},
};

class IdfLoaderBadBoard : public testing::TestWithParam<TBadCase>
{
};

TEST_P(IdfLoaderBadBoard, NamesFileAndLine)
{
    const TBadCase& bad = GetParam();
    std::string text = BoardText("MM", 1.0);
    const size_t at = text.find(bad.from);
    // Catches an entry that no longer matches after a change to BoardText, before replace is
    // called with an invalid position.
    ASSERT_NE(at, std::string::npos) << bad.from;
    text.replace(at, std::string(bad.from).size(), bad.to);
    try
    {
        (void)CIdfFileReader(text, "bad.emn", nullptr).ReadBoard();
        // Not throwing is the failure here, as the checks are all in the catch block.
        ADD_FAILURE() << "accepted";
    }
    catch (const CIdfError& error)
    {
        EXPECT_EQ(error.GetFile(), "bad.emn");
        EXPECT_EQ(error.GetLine(), bad.line) << error.what();
        // Looks for a fragment only, so the wording around it can change without breaking the
        // case.
        EXPECT_NE(error.GetMessage().find(bad.says), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IdfLoaderBadBoard, testing::ValuesIn(kBadBoards),
                         [](const auto& info)
                         {
                             // Test names may hold only letters, digits and underscores, so "zero
                             // hole" becomes zero_hole. New entries need distinct names without
                             // other punctuation.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

TEST(IdfLoader, LibraryFaultsNameFileAndLine)
{
    struct
    {
        const char* from;
        const char* to;
        int line;
    } const cases[] = {
        {"SO8 \"LM 358\" MM", "SO8 \"LM 358\" CM", 5},
        {"PROP THETA_JB 30", "PROP THETA_JB", 14},
        {"PROP THETA_JB 30", "PROP THETA_JB thirty", 14},
        {".END_MECHANICAL\n", "", 21},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.to);
        std::string text = LibraryText("MM", 1.0);
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        try
        {
            (void)CIdfFileReader(text, "bad.emp", nullptr).ReadLibrary();
            ADD_FAILURE() << "accepted";
        }
        catch (const CIdfError& error)
        {
            EXPECT_EQ(error.GetLine(), c.line) << error.what();
        }
    }
}

// Keeps the fractions in the order of the calls, so a test can check the sequence as well as the
// final value.
class CRecordedProgress : public IIdfProgress
{
public:
    void OnProgress(double fraction) override { fractions.push_back(fraction); }
    std::vector<double> fractions;
};

TEST(IdfLoader, ProgressRisesToTheWholeFile)
{
    CRecordedProgress progress;
    const std::string text = BoardText("MM", 1.0);
    (void)CIdfFileReader(text, "b.emn", &progress).ReadBoard();
    // Needed before back() below, which must not be called on an empty vector.
    ASSERT_FALSE(progress.fractions.empty());
    for (size_t i = 1; i < progress.fractions.size(); ++i)
        EXPECT_GT(progress.fractions[i], progress.fractions[i - 1]);
    // Exact comparison: the last report has to be the whole 1.0, not a sum that comes close to it.
    EXPECT_EQ(progress.fractions.back(), 1.0);
}

// The library as the modeller uses it: opened by path, its factory found by name, files read
// from disk, and its errors caught by type on this side of the library boundary.
TEST(IdfLoader, LibraryLoadsFilesAndReportsErrorsByType)
{
    // Declared before the loader so that it is destroyed after it; the loader's destructor is code
    // from this library.
    CSharedLibrary library(VELMAR_LIBRARY);
    ASSERT_TRUE(library.IsOpen()) << library.GetError();
    VelmarCreateLoaderFn create = nullptr;
    ASSERT_TRUE(library.Resolve(create, kVelmarCreateLoader));
    const std::unique_ptr<IIdfModelLoader> loader(create());

    TempFolder folder("velmar");
    // The two files use different units, so the loader has to take the unit from the file it is
    // reading.
    WriteTextFile(folder / "board.emn", BoardText("THOU", 1.0 / 0.0254));
    WriteTextFile(folder / "parts.emp", LibraryText("MM", 1.0));
    CRecordedProgress progress;
    const TIdfBoard board = loader->LoadBoard(folder / "board.emn", &progress);
    EXPECT_EQ(board.components.size(), 3u);
    EXPECT_EQ(progress.fractions.back(), 1.0);
    EXPECT_EQ(loader->LoadLibrary(folder / "parts.emp", nullptr).parts.size(), 3u);

    // The first 200 characters end within the fifth point of the board outline, so the section is
    // left open.
    WriteTextFile(folder / "cut.emn", BoardText("MM", 1.0).substr(0, 200));
    EXPECT_THROW((void)loader->LoadBoard(folder / "cut.emn", nullptr), CIdfError);
    try
    {
        (void)loader->LoadLibrary(folder / "missing.emp", nullptr);
        ADD_FAILURE() << "a missing file was read";
    }
    catch (const CIdfError& error)
    {
        // A file that cannot be opened is reported as the same error type as a fault in its text,
        // with the full path that was asked for.
        EXPECT_EQ(error.GetFile(), folder / "missing.emp");
    }
}
} // namespace
