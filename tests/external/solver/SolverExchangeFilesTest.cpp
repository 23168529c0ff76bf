// The solver's exchange and result files on their own: the request file's characters, the
// monitor record's bytes, the restart file's checks, the node values of the plot file and the
// task file's output choices.
#include "external/solver/exchange/CMonitorFile.h"
#include "external/solver/exchange/CRestartFile.h"
#include "external/solver/exchange/CStopFile.h"
#include "external/solver/exchange/SolverStatus.h"
#include "external/solver/exchange/TaskOutputs.h"
#include "external/solver/input/CSolverInputError.h"
#include "external/solver/run/NodeValues.h"
#include "external/solver/run/SolverRunCase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace solver
{
namespace
{

// Copies the value's four bytes as they lie in memory, without formatting, so that the tests can
// build the expected contents of a binary file by joining pieces. The byte order is therefore that
// of the machine running the test.
std::string Int(std::int32_t value)
{
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// The counterpart of Int() for single precision. The parameter is a float, so a double passed in
// is narrowed first and still gives four bytes, not eight.
std::string Float(float value)
{
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// The letters are read by position: stop, plot now, and an optional third for the temperature
// equation. With only two letters hasTemperature is false and temperature stays false too. A line
// end after the letters is accepted; one or four letters, small letters and a space between them
// are not.
TEST(CStopFileTest, ParsesTheRequests)
{
    // The four flags after valid are compared only where valid is true; in the refused rows they
    // merely fill the initializer.
    struct TCase
    {
        const char* bytes;
        bool valid, stop, plotNow, hasTemperature, temperature;
    } cases[] = {
        {"TFT", true, true, false, true, true},    // stop, temperature equation on
        {"TF", true, true, false, false, false},   // stop of a remote run
        {"FTF", true, false, true, true, false},   // plot now, temperature equation off
        {"FFT", true, false, false, true, true},   // switch the temperature equation on
        {"TF\r\n", true, true, false, false, false}, // a hand-written file's line end
        {"T", false, false, false, false, false},
        {"TFTF", false, false, false, false, false},
        {"tf", false, false, false, false, false},
        {"T F", false, false, false, false, false},
        {"", false, false, false, false, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        const std::optional<TStopRequest> request = CStopFile::Parse(c.bytes);
        // Compares the outcome before the request is dereferenced. A mismatch ends the whole test
        // here, so the remaining rows are not run; a refusal that was expected goes on to the next
        // row.
        ASSERT_EQ(request.has_value(), c.valid);
        if (!request)
            continue;
        EXPECT_EQ(request->stop, c.stop);
        EXPECT_EQ(request->plotNow, c.plotNow);
        EXPECT_EQ(request->hasTemperature, c.hasTemperature);
        EXPECT_EQ(request->temperature, c.temperature);
    }
}

TEST(CStopFileTest, TakesAndDeletesTheFile)
{
    // The process id keeps test programs running at the same time from taking each other's file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("stop-" + std::to_string(getpid()))).string();
    std::string note;
    // A missing file is the normal state during a run: there is no request, and the note stays
    // empty because nothing went wrong.
    EXPECT_FALSE(CStopFile::Take(path, note).has_value());
    EXPECT_TRUE(note.empty());
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before Take() opens it.
    std::ofstream(path, std::ios::binary) << "FTF";
    const std::optional<TStopRequest> request = CStopFile::Take(path, note);
    ASSERT_TRUE(request.has_value());
    EXPECT_TRUE(request->plotNow);
    // A request is used up by reading it; a file left behind would be taken again at the next
    // call.
    EXPECT_FALSE(std::filesystem::exists(path));
    // Something else is deleted as well, and said so, so that it does not come back.
    std::ofstream(path, std::ios::binary) << std::string(100, 'T');
    EXPECT_FALSE(CStopFile::Take(path, note).has_value());
    EXPECT_NE(note.find("not understood"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(CMonitorFileTest, EncodesARecordAsTheModellerReadsIt)
{
    TMonitorRecord record;
    record.iteration = 12;
    record.temperatureEquation = true;
    record.residuals = {0.5f, 0.25f, 1e-3f, 2e-3f, 3e-3f};
    record.probes = {{20.5f, 1.5f, 0.25f}, {19.0f, -2.0f, 0.0f}};
    // The fixed part is eight values of four bytes: the iteration, the temperature equation's flag
    // widened to an integer, the five residuals and the number of probes.
    std::string expected = Int(12) + Int(1) + Float(0.5f) + Float(0.25f) + Float(1e-3f) +
                           Float(2e-3f) + Float(3e-3f) + Int(2);
    // Each probe is an integer zero followed by its three floats, 16 bytes in all.
    expected += Int(0) + Float(20.5f) + Float(1.5f) + Float(0.25f);
    expected += Int(0) + Float(19.0f) + Float(-2.0f) + Float(0.0f);
    EXPECT_EQ(CMonitorFile::Encode(record), expected);
    // Checks the hand-built string's own length: 32 bytes of fixed part and two probes of 16 make
    // 64.
    EXPECT_EQ(expected.size(), 32u + 16u * 2u);
}

// Two blocks that differ in what they hold, so that a mix-up of blocks or of empty and filled
// arrays shows. Tests that change the blocks work on their own copy.
std::vector<TBlockFields> TwoBlocks()
{
    TBlockFields a;
    a.cells = {2, 1, 1};
    a.temperature = {20.0, 21.5};
    a.pressure = {0.0, -1.0};
    // Velocities lie on the cell faces, with one layer more than the cells along their own axis.
    // For 2 x 1 x 1 cells that is 3 values along x, 2 x 2 x 1 = 4 along y and 2 x 1 x 2 = 4 along
    // z.
    a.velocity = {std::vector<double>{0.0, 0.5, 0.0}, std::vector<double>{0, 0, 0, 0},
                  std::vector<double>{0, 0, 0, 0}};
    TBlockFields b;
    b.cells = {1, 1, 3};
    b.temperature = {1.0, 2.0, 3.0}; // heat only: no flow arrays
    return {a, b};
}

// Goes through memory first, with Encode() and Decode(), and then through a file, where Read()
// also compares each block's cells with the grid the caller expects.
TEST(CRestartFileTest, RoundTripsAndChecksTheGrid)
{
    const std::vector<TBlockFields> blocks = TwoBlocks();
    const std::string bytes = CRestartFile::Encode(blocks);
    const std::vector<TBlockFields> back = CRestartFile::Decode("f", bytes);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].temperature, blocks[0].temperature);
    EXPECT_EQ(back[0].velocity[0], blocks[0].velocity[0]);
    EXPECT_EQ(back[1].cells, blocks[1].cells);
    EXPECT_TRUE(back[1].pressure.empty());

    const std::string path =
        (std::filesystem::temp_directory_path() / ("restart-" + std::to_string(getpid()))).string();
    std::string cause;
    // Stops the test on failure, since the reads below need the file.
    ASSERT_TRUE(CRestartFile::Write(path, blocks, cause)) << cause;
    EXPECT_EQ(CRestartFile::Read(path, {{2, 1, 1}, {1, 1, 3}}).size(), 2u);
    // The second block has three cells either way, 1 x 1 x 3 or 1 x 3 x 1. Comparing totals would
    // let this pass; the counts have to agree axis by axis.
    EXPECT_THROW(CRestartFile::Read(path, {{2, 1, 1}, {1, 3, 1}}), CSolverInputError);
    // The blocks that are expected do match here, but the file holds one more, and that is refused
    // as well.
    EXPECT_THROW(CRestartFile::Read(path, {{2, 1, 1}}), CSolverInputError);
    std::filesystem::remove(path);
    // With the file removed, the same call that succeeded above throws: a missing restart file is
    // an error, unlike a missing stop file.
    EXPECT_THROW(CRestartFile::Read(path, {{2, 1, 1}, {1, 1, 3}}), CSolverInputError);
}

// A round trip would not notice a layout changed in the writer and the reader alike. Comparing
// with bytes put together by hand does, and so guards files that already exist.
TEST(CRestartFileTest, EncodesAsHandBuiltBytes)
{
    auto real = [](double v)
    {
        std::string bytes(8, '\0');
        std::memcpy(bytes.data(), &v, 8);
        return bytes;
    };
    // The number of blocks, the cells along the three axes, then the arrays, each preceded by its
    // length. An array without values, such as the pressure here, leaves just a zero length.
    const std::string fields = Int(1) + Int(2) + Int(1) + Int(1) + Int(2) + real(20.0) +
                               real(21.5) + Int(0) + Int(3) + real(0.0) + real(0.5) + real(0.0) +
                               Int(0) + Int(0);
    // The explicit length 8 is needed because the mark ends in a zero byte, which a string built
    // from the bare literal would drop. After the fields come the state's length and its values.
    const std::string expected = std::string("SolvRst\0", 8) + Int(2) + fields + Int(1) + real(7.0);
    TBlockFields block;
    block.cells = {2, 1, 1};
    block.temperature = {20.0, 21.5};
    block.velocity[0] = {0.0, 0.5, 0.0};
    block.state = {7.0};
    EXPECT_EQ(CRestartFile::Encode({block}), expected);
    const TBlockFields back = CRestartFile::Decode("f", expected)[0];
    EXPECT_EQ(back.velocity[0], block.velocity[0]);
    EXPECT_EQ(back.state, block.state);
    // A file of the first version has no state and is read all the same.
    const std::string first = std::string("SolvRst\0", 8) + Int(1) + fields;
    const TBlockFields old = CRestartFile::Decode("f", first)[0];
    EXPECT_EQ(old.temperature, block.temperature);
    EXPECT_TRUE(old.state.empty());
}

// Starts from a good file and spoils one thing in each row, so that a refusal can be put down to
// that one change.
TEST(CRestartFileTest, RefusesDamagedFiles)
{
    // Neither block has a state, so the file's last four bytes are a state length of zero. The
    // three state rows cut these off and append their own length.
    const std::string good = CRestartFile::Encode(TwoBlocks());
    // The first block starts after the mark (8 bytes), the version (4) and the number of blocks
    // (4), at byte 16. Its three cell counts take 12 bytes, which puts the length of its
    // temperatures at byte 28.
    const std::size_t header = 8 + 4 + 4;
    // Overwrites bytes in a copy: as many are removed as are put in, so the offsets of everything
    // behind stay the same and the good file is unchanged for the next row.
    auto patched = [&](std::size_t at, const std::string& with)
    { return std::string(good).replace(at, with.size(), with); };
    // The bytes are a std::string and not a character pointer because they contain zero bytes.
    struct TCase
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"other magic", patched(0, "X")},
        {"newer version", patched(8, Int(3))},
        {"version not yet known", patched(8, Int(CRestartFile::kTurbulenceVersion + 1))},
        {"no block", patched(12, Int(0))},
        {"huge block count", patched(12, Int(0x7fffffff))},
        {"negative cells", patched(header, Int(-2))},
        {"cells not those of the arrays", patched(header, Int(1 << 20))},
        {"temperatures not of the cells", patched(header + 12, Int(3))},
        {"huge array", patched(header + 12, Int(0x7fffffff))},
        {"cut in an array", good.substr(0, good.size() - 3)},
        {"bytes after the end", good + "x"},
        {"negative state length", good.substr(0, good.size() - 4) + Int(-1)},
        {"huge state", good.substr(0, good.size() - 4) + Int(CRestartFile::kMaxState + 1)},
        {"state cut short", good.substr(0, good.size() - 4) + Int(2) + std::string(8, '\0')},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Only this exception type counts. A huge length that led to a failed allocation instead
        // of a check would throw something else and fail the row.
        EXPECT_THROW(CRestartFile::Decode("f", c.bytes), CSolverInputError);
    }
}

/// The turbulence of a Spalart-Allmaras flow goes with the fields, steady or transient; a
/// file without it (a laminar run's, or one written before it was kept) reads as before.
TEST(CRestartFileTest, KeepsTheTurbulenceBesideTheClock)
{
    // Only the first block gets turbulence, one value for each of its two cells; the second must
    // come back with an empty array.
    std::vector<TBlockFields> blocks = TwoBlocks();
    blocks[0].turbulence = {1.5e-4, 3.25e-3};
    for (const TRestartClock clock : {TRestartClock{}, TRestartClock{true, 12.5, 25}})
    {
        SCOPED_TRACE(clock.transient ? "transient" : "steady");
        const std::string bytes = CRestartFile::Encode(blocks, clock);
        // The version follows the eight bytes of the mark. One block with turbulence is enough to
        // raise it for the whole file, with either clock.
        EXPECT_EQ(bytes.substr(8, 4), Int(CRestartFile::kTurbulenceVersion));
        TRestartClock read;
        const std::vector<TBlockFields> back = CRestartFile::Decode("f", bytes, &read);
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[0].turbulence, blocks[0].turbulence);
        EXPECT_TRUE(back[1].turbulence.empty());
        EXPECT_EQ(back[1].temperature, blocks[1].temperature);
        EXPECT_EQ(read.transient, clock.transient);
        EXPECT_EQ(read.time, clock.time);
        EXPECT_EQ(read.step, clock.step);
        // The clock's flag comes right after the blocks: 0 or 1, nothing else.
        const std::size_t flag = clock.transient ? bytes.size() - 4 - 12 - 4 : bytes.size() - 4;
        // In a steady file the flag is the last four bytes; in a transient one it starts 20 bytes
        // before the end, with 16 bytes behind it.
        EXPECT_EQ(bytes.substr(flag, 4), Int(clock.transient ? 1 : 0));
        EXPECT_THROW(CRestartFile::Decode("f", std::string(bytes).replace(flag, 4, Int(2))),
                     CSolverInputError);
        // A turbulence array of other cells than the block's is damage.
        std::vector<TBlockFields> wrong = blocks;
        // Gives three values to a block of two cells.
        wrong[0].turbulence.push_back(0.0);
        EXPECT_THROW(CRestartFile::Decode("f", CRestartFile::Encode(wrong, clock)),
                     CSolverInputError);
    }
    // Without turbulence the older versions are written, as the solvers before it read them.
    blocks[0].turbulence.clear();
    EXPECT_EQ(CRestartFile::Encode(blocks).substr(8, 4), Int(CRestartFile::kVersion));
    TRestartClock read;
    // A transient clock without turbulence has a version of its own, between the plain file and
    // the one with turbulence.
    const std::string transient = CRestartFile::Encode(blocks, {true, 2.0, 4});
    EXPECT_EQ(transient.substr(8, 4), Int(CRestartFile::kTransientVersion));
    EXPECT_TRUE(CRestartFile::Decode("f", transient, &read)[0].turbulence.empty());
    EXPECT_TRUE(read.transient);
    EXPECT_EQ(read.step, 4);
}

TEST(NodeValuesTest, InterpolatesBetweenCentresAndKeepsFaceValues)
{
    // Uneven lines: a field linear in x is exact at every inner line; the end lines take
    // their cell's value.
    const std::array<std::vector<double>, 3> lines{std::vector<double>{0.0, 1.0, 3.0, 3.5},
                                                   std::vector<double>{0.0, 1.0},
                                                   std::vector<double>{0.0, 2.0, 4.0}};
    // The midpoints of the x lines: (0 + 1) / 2, (1 + 3) / 2 and (3 + 3.5) / 2.
    const double centres[] = {0.5, 2.0, 3.25};
    std::vector<double> cells;
    // Cells are stored with x running fastest and z slowest: 1, 4, 6.5 in the lower layer and 11,
    // 14, 16.5 in the upper.
    for (int k = 0; k < 2; ++k)
        for (double x : centres)
            cells.push_back(2.0 * x + 10.0 * k);
    // The line at x = 1 lies a third of the way from centre 0.5 to centre 2, which gives 1 + 3 / 3
    // = 2. A plain mean of the two cells would give 2.5, so the uneven spacing tells the two
    // apart.
    const std::vector<double> nodes = NodeValues(lines, cells);
    ASSERT_EQ(nodes.size(), 4u * 2u * 3u);
    // Along z: nodes 0 and 2 take the two layers, node 1 their mean.
    const double expected[3][4] = {{1.0, 2.0, 6.0, 6.5}, {6.0, 7.0, 11.0, 11.5},
                                   {11.0, 12.0, 16.0, 16.5}};
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(nodes[(k * 2 + j) * 4 + i], expected[k][i], 1e-12)
                    << i << " " << j << " " << k;
    // Values on the x faces lie on the x lines already.
    std::vector<double> faces;
    // There are four values along x, one for each line, but still one along y and two along z.
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 4; ++i)
            faces.push_back(i + 100.0 * k);
    // The last argument names the axis along which the values already lie on the lines, so
    // interpolation is left to the other two.
    const std::vector<double> onFaces = NodeValues(lines, faces, 0);
    ASSERT_EQ(onFaces.size(), 24u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_DOUBLE_EQ(onFaces[i], i);
        // The node at j = 1, k = 1 is halfway between the layers i and i + 100, hence i + 50.
        EXPECT_DOUBLE_EQ(onFaces[(1 * 2 + 1) * 4 + i], i + 50.0);
    }
}

// Compared character by character, including the two spaces after the arrows and the full stop
// that the diverged text alone has.
TEST(SolverStatusTest, StatusLinesAreTheModellersTexts)
{
    EXPECT_STREQ(StatusLine(ERunStatus::Converged), ">>>>>  Case converged");
    EXPECT_STREQ(StatusLine(ERunStatus::TimeReached), ">>>>>  Assigned time was reached");
    EXPECT_STREQ(StatusLine(ERunStatus::Diverged), ">>>>>  Case diverged.");
    EXPECT_STREQ(StatusLine(ERunStatus::UserStop), ">>>>>  Terminated by user");
    EXPECT_STREQ(StatusLine(ERunStatus::MaxIterations),
                 ">>>>>  Not converged: Max iterations reached");
}

TEST(ReadTaskOutputsTest, TakesTheFourFlagsWithEitherLineEnd)
{
    for (const char* end : {"\n", "\r\n"})
    {
        SCOPED_TRACE(end[0] == '\r' ? "CR LF" : "LF");
        // Each line has its value before its key. The version number and Only_Dyn are keys that
        // none of the checked choices come from; they must not disturb the reading.
        const std::string text = std::string("# head") + end + "      27               VersionNumber" + end +
                                 "       T               ReadFields" + end +
                                 "       F               WriteFields" + end +
                                 "       F               PreGraphics" + end +
                                 "       T               Only_Dyn" + end;
        const TSolverOutputs outputs = ReadTaskOutputs("task.dat", text);
        EXPECT_TRUE(outputs.readFields);
        EXPECT_FALSE(outputs.writeFields);
        EXPECT_TRUE(outputs.printFields); // not in the file: the default
        EXPECT_FALSE(outputs.preGraphics);
    }
}

} // namespace
} // namespace solver
