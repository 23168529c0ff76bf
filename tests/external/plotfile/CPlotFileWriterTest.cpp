// Tests of the plot-file writer against hand-built bytes, and of its write through a
// replacement.
#include "external/plotfile/CPlotFileWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

// One vocabulary for the expected bytes.
class CBytes
{
public:
    // Copies the value's four bytes as they lie in memory, so the expected numbers have the byte
    // order of the machine running the test. Returns the object, as the other appenders do, so
    // that calls chain in file order.
    CBytes& Int(std::int32_t value) { return Raw(&value, 4); }
    CBytes& Float(float value) { return Raw(&value, 4); }
    // Neither count nor padding, for the signature and for strings whose parts a test spells out.
    CBytes& Text(const char* text) { return Raw(text, std::strlen(text)); }
    /// A string as the file holds it: count, text, padding to four.
    CBytes& String(const char* text)
    {
        const std::size_t n = std::strlen(text);
        Int(static_cast<std::int32_t>(n)).Raw(text, n);
        // The outer remainder turns a padding of 4 into 0: n = 5 gives 3 bytes, n = 8 and n = 0
        // give none.
        return Raw("\0\0\0", (4 - n % 4) % 4);
    }
    // Takes the length from the caller because the bytes may hold zeros, which would end a C
    // string early.
    CBytes& Raw(const void* bytes, std::size_t n)
    {
        m_bytes.append(static_cast<const char*>(bytes), n);
        return *this;
    }
    const std::string& str() const { return m_bytes; }

private:
    std::string m_bytes;
};

// The smallest model that still puts something into the title, grid, component, report, parameter,
// field and monitor point blocks. The expected bytes below repeat its values by hand, so a change
// here has to be carried into both encoding tests.
TPlotFileModel TinyModel()
{
    TPlotFileModel model;
    model.title = "run 1";
    model.variables.push_back({"T", "", 7, 0, 3, {0, 0, 0}});
    model.variables.push_back({"V", "velocity", 1, 1, 3, {1, 1, 1}});
    TPlotGrid grid;
    grid.id = 3;
    // Two points on each axis make 2 * 2 * 2 = 8 nodes, which is why the field below holds 8
    // values.
    grid.axes = {std::vector<float>{0.0f, 1.0f}, std::vector<float>{0.0f, 2.0f},
                 std::vector<float>{0.0f, 4.0f}};
    model.grids.push_back(grid);
    TPlotComponentRecord surface;
    surface.fileType = 20;
    surface.name = "s";
    surface.link = "12";
    surface.gridId = 3;
    surface.deviceParamCount = 1;
    // Twelve floats are written as a count of 1, and so are the six of the edges: the file counts
    // records, not floats.
    surface.triangles.assign(12, 0.5f);
    surface.edges.assign(6, 0.25f);
    model.components.push_back(surface);
    model.componentData = "zuvdata";
    model.report = "<p>";
    TPlotStep step;
    step.time = 2.0f;
    TPlotModelParam count;
    count.name = "n";
    count.kind = 1;
    count.integer = 9;
    step.params.push_back(count);
    step.fields.push_back({1, {{3, std::vector<float>(8, 1.5f)}}});
    step.surfaceValues = {{}};
    // Matches the deviceParamCount of 1 above; in the step the pair is written with no count of
    // its own before it.
    step.deviceParams = {{{24, 10.0f}}};
    step.monitorPoints.push_back({"m", {1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}});
    model.steps.push_back(step);
    return model;
}

} // namespace

TEST(CPlotFileWriterTest, BytesOfAVersion14File)
{
    CBytes expected;
    expected.Text("Quenvale").Raw("\x01\x02\x03\x04", 4).Int(14);
    expected.Int(5).Text("run 1").Raw("\0\0\0", 3); // a string of 5 fills 4 + 8 bytes
    expected.Int(0);                                // reserved block
    expected.Int(2);
    // The record of T ends at its 0, though the model gives it a 3 and three zeros; V has a 1 in
    // that place and goes on with its 3 and three ones.
    expected.String("T").String("").Int(7).Int(0);
    expected.String("V").String("velocity").Int(1).Int(1).Int(3).Int(1).Int(1).Int(
        1);
    expected.Int(1).Int(3).Int(0);
    // Each axis is preceded by its number of points.
    expected.Int(2).Float(0).Float(1).Int(2).Float(0).Float(2).Int(2).Float(0).Float(4);
    expected.Int(1).Int(20).Int(0).String("s").String("12").Int(3);
    expected.Int(1).Int(2).Int(1).Int(2).Int(1).Int(2).Int(1).Int(0);
    expected.Int(1);
    for (int i = 0; i < 12; ++i)
        expected.Float(0.5f);
    expected.Int(1);
    for (int i = 0; i < 6; ++i)
        expected.Float(0.25f);
    // The count is the unpadded length, 7, while 8 bytes follow; the report likewise counts 3 and
    // fills 4.
    expected.Int(7).Raw("zuvdata\0", 8);
    expected.Int(3).Raw("<p>\0", 4);
    expected.Int(1).Float(2.0f);
    expected.Int(1).String("n").String("").Int(1).Int(9);
    // Before the values of a field comes the id of its grid, 3, which version 4 leaves out.
    expected.Int(1).Int(1).Int(1).Int(3);
    for (int i = 0; i < 8; ++i)
        expected.Float(1.5f);
    expected.Int(24).Float(10.0f);
    expected.Int(1).String("m").Float(1).Float(2).Float(3).Float(4).Float(5).Float(6);
    EXPECT_EQ(CPlotFileWriter::Encode(TinyModel()), expected.str());
}

// Version 4 has no title, reserved block, grid count or id, report, step parameters or monitor
// points. The model still carries them, so the writer has to drop them by version and not because
// they are empty.
TEST(CPlotFileWriterTest, OlderVersionsLeaveOutWhatTheyLacked)
{
    TPlotFileModel model = TinyModel();
    model.version = 4;
    // Changed together with the version: the triangles and edges vanish with their counts, and
    // this test does not tell which of the two changes causes it.
    model.components[0].fileType = 0;
    CBytes expected;
    expected.Text("Quenvale").Raw("\x01\x02\x03\x04", 4).Int(4);
    expected.Int(2);
    expected.String("T").String("").Int(7).Int(0);
    expected.String("V").String("velocity").Int(1).Int(1).Int(3).Int(1).Int(1).Int(
        1);
    expected.Int(2).Float(0).Float(1).Int(2).Float(0).Float(2).Int(2).Float(0).Float(4);
    expected.Int(1).Int(0).Int(0).String("s").String("12");
    expected.Int(1).Int(2).Int(1).Int(2).Int(1).Int(2).Int(1).Int(0);
    expected.Int(7).Raw("zuvdata\0", 8);
    expected.Int(1).Float(2.0f);
    expected.Int(1).Int(1);
    for (int i = 0; i < 8; ++i)
        expected.Float(1.5f);
    expected.Int(24).Float(10.0f);
    EXPECT_EQ(CPlotFileWriter::Encode(model), expected.str());
}

TEST(CPlotFileWriterTest, WritesThroughAReplacement)
{
    // The process id keeps test processes running at the same time out of each other's folders.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("plotwriter_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "run.plt").string();
    // An existing file at the path, so that the write has something to replace.
    std::ofstream(path) << "old results";
    std::string cause;
    ASSERT_TRUE(CPlotFileWriter::Write(path, TinyModel(), cause)) << cause;
    std::stringstream written;
    written << std::ifstream(path, std::ios::binary).rdbuf();
    EXPECT_EQ(written.str(), CPlotFileWriter::Encode(TinyModel()));
    // Only run.plt may remain: a leftover temporary file beside it would make the count 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
    // A folder that is not there: refused with the reason, nothing written.
    EXPECT_FALSE(CPlotFileWriter::Write((folder / "none" / "run.plt").string(), TinyModel(), cause));
    EXPECT_FALSE(cause.empty());
    std::filesystem::remove_all(folder);
}
