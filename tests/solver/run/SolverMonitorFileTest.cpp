// The reader of the solver's monitor file on hand-built bytes: complete records are handed on
// in order, anything cut short or damaged ends the pass, residuals that are not finite become
// 0 while probe values pass unchanged, and the temperature-equation flag follows the file.
#include "solver/run/SolverMonitorFile.h"

#include "tests/solver/MonitorRecordBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace
{
using namespace monitor_bytes;

// Collects the records handed to the callback and checks on each call that the pass reports the
// same number, so the tests need not repeat this. The pass result is copied out only when the
// caller supplies a place for it.
std::vector<TSolverMonitorRecord> Parse(const Bytes& bytes, TSolverMonitorPass* pass = nullptr)
{
    std::vector<TSolverMonitorRecord> records;
    const TSolverMonitorPass result = ParseSolverMonitorRecords(
        bytes, [&records](const TSolverMonitorRecord& record) { records.push_back(record); });
    if (pass)
        *pass = result;
    EXPECT_EQ(result.records, static_cast<int>(records.size()));
    return records;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

TEST(SolverMonitorFileTest, CompleteRecordsBeforeDamageOrAnEndAreHandedOn)
{
    // The iteration and the flag fill the first 8 bytes, so a cut at 20 bytes leaves three of the
    // five residuals. Taking 4 bytes off the end of the record with a probe removes the last of
    // that probe's three values.
    const Bytes one = Record(1, 0, {0.5F, 0.4F, 0.3F, 0.2F, 0.1F});
    const Bytes withProbe = Record(2, 1, {0.5F, 0.4F, 0.3F, 0.2F, 0.1F}, {{20.F, 1.F, 0.5F}});
    // Each row but the empty one starts with a complete record, which must still arrive. A bad
    // count ends the pass for good: after the negative one a sound record follows, yet only 1 is
    // expected. Twice 12 bytes are claimed where one entry of 12 exists, and 0x7fffffff entries of
    // 12 bytes would overflow a 32-bit size, so the check must not wrap.
    const struct
    {
        const char* name;
        Bytes bytes;
        int expected;
    } cases[] = {
        {"empty file", {}, 0},
        {"one record and stray bytes", one + Bytes{1, 2, 3}, 1},
        {"a cut after the flag", one + Bytes(one.begin(), one.begin() + 8), 1},
        {"a cut inside the residuals", one + Bytes(one.begin(), one.begin() + 20), 1},
        {"a cut inside a probe entry", one + Bytes(withProbe.begin(), withProbe.end() - 4), 1},
        {"a negative probe count", one + Record(2, 0, {}, {}, -1) + one, 1},
        {"a count larger than the bytes left", one + Record(2, 0, {}, {{1, 2, 3}}, 2), 1},
        {"a huge count", one + Record(2, 0, {}, {}, 0x7fffffff) + Bytes(64, 0), 1},
        {"records with and without probes", one + withProbe + one, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parse(c.bytes).size(), static_cast<std::size_t>(c.expected));
    }
}

TEST(SolverMonitorFileTest, FieldsAndProbeValuesArriveInOrder)
{
    // Iteration -3 is passed on as read, with no range check. The second record has two probes,
    // whose values arrive as one flat list of six, probe after probe.
    const Bytes bytes = Record(-3, 0, {0.25F, 0, 0, 0, 0}) +
                        Record(12, 1, {1.F, 2.F, 3.F, 4.F, 5.F},
                               {{20.F, 21.F, 22.F}, {30.F, 31.F, 32.F}}) +
                        Record(13, 0, {1.F, 2.F, 3.F, 4.F, 5.F});
    const std::vector<TSolverMonitorRecord> records = Parse(bytes);
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[0].iteration, -3);
    EXPECT_EQ(records[0].residuals[0], 0.25F);
    EXPECT_EQ(records[1].iteration, 12);
    EXPECT_EQ(records[1].temperatureFlag, 1);
    EXPECT_EQ(records[1].residuals, (std::array<float, 5>{1.F, 2.F, 3.F, 4.F, 5.F}));
    EXPECT_EQ(records[1].values,
              (std::vector<float>{20.F, 21.F, 22.F, 30.F, 31.F, 32.F}));
    // A record without probes carries no values of the one before.
    EXPECT_TRUE(records[2].values.empty());
}

TEST(SolverMonitorFileTest, ResidualsThatAreNotFiniteBecomeZeroProbeValuesPassUnchanged)
{
    // Only values that are not finite are replaced, so the negative residual -0.25 stays as it is.
    const Bytes bytes = Record(4, 0, {kNaN, kInf, -kInf, 0.5F, -0.25F}, {{kNaN, kInf, 3.F}});
    const std::vector<TSolverMonitorRecord> records = Parse(bytes);
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].residuals, (std::array<float, 5>{0.F, 0.F, 0.F, 0.5F, -0.25F}));
    ASSERT_EQ(records[0].values.size(), 3U);
    // NaN compares unequal even to itself, so the probe values are checked one by one instead of
    // as a whole vector.
    EXPECT_TRUE(std::isnan(records[0].values[0]));
    EXPECT_EQ(records[0].values[1], kInf);
    EXPECT_EQ(records[0].values[2], 3.F);
}

TEST(SolverMonitorFileTest, TemperatureFlagIsTheLastOneRead)
{
    // The flag is written as 5 to show that the pass reports a non-zero flag as 1, not as the
    // number stored.
    const Bytes on = Record(1, 5, {});
    const Bytes off = Record(2, 0, {});
    // The pass starts from -1, meaning that no flag was read. The flag is taken as soon as its own
    // bytes are there, before the record is known to be complete: 12 bytes of the second record
    // suffice to turn 0 into 1, though that record is never handed on.
    const struct
    {
        const char* name;
        Bytes bytes;
        int expected;
    } cases[] = {
        {"empty: unknown", {}, -1},
        {"a part of the iteration only", Bytes{1, 0}, -1},
        {"non-zero counts as 1", on, 1},
        {"the newest record wins", on + off, 0},
        {"a cut record still tells its flag", off + Bytes(on.begin(), on.begin() + 12), 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TSolverMonitorPass pass;
        (void)Parse(c.bytes, &pass);
        EXPECT_EQ(pass.lastTemperatureFlag, c.expected);
    }
}

TEST(SolverMonitorFileTest, FileIsReadWholeAndAMissingOneGivesNothing)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "SolverMonitorFileTest.dat";
    // Removes what an interrupted earlier run may have left, so the first read really meets a
    // missing file. Removing a file that does not exist is no error.
    std::filesystem::remove(path);
    int calls = 0;
    const auto count = [&calls](const TSolverMonitorRecord&) { ++calls; };
    EXPECT_EQ(ReadSolverMonitorRecords(CString(path.string()), count).records, 0);

    // The stray byte 9 after two complete records must neither count as a record nor spoil them.
    const Bytes bytes = Record(1, 0, {}) + Record(2, 0, {}, {{1, 2, 3}}) + Bytes{9};
    {
        // The inner block closes the stream, which flushes the bytes before the file is read.
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    EXPECT_EQ(ReadSolverMonitorRecords(CString(path.string()), count).records, 2);
    // The counter runs over both reads, so 2 also proves that the missing file caused no callback.
    EXPECT_EQ(calls, 2);
    std::filesystem::remove(path);
}
