// The monitor data and its iteration logs: stored forms against hand-built bytes, the old
// schemas, round trips with runs and probes, and lists that disagree in a damaged file.
#include "solver/run/CMonitorData.h"

#include "solver/run/CIterationLogBase.h"

#include "model/props/CProps_MPO.h"
#include "model/tree/CCompObj.h"

#include "tests/document/SettingsTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace settings_bytes;

// Gives the four bytes of the float as they lie in memory, so the hand-built archives below can
// hold single-precision probe values. memcpy copies the bit pattern unconverted, so even a value
// that decimal text would round is matched exactly.
Bytes Float(float value)
{
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

TEST(CMonitorDataTest, PseudoProbesAreStyled)
{
    CMonitorData data;
    ASSERT_NE(data.GetMinProbe(), nullptr);
    ASSERT_NE(data.GetMaxProbe(), nullptr);
    EXPECT_EQ(data.GetMinProbe()->GetName(), "Min");
    EXPECT_EQ(data.GetMaxProbe()->GetName(), "Max");
    // The cast gives null if the probe carries properties of another class, and the ASSERT lines
    // then end the test before a style is read through a null pointer.
    const auto* minProps = dynamic_cast<CProps_MPO*>(data.GetMinProbe()->GetProps());
    const auto* maxProps = dynamic_cast<CProps_MPO*>(data.GetMaxProbe()->GetProps());
    ASSERT_NE(minProps, nullptr);
    ASSERT_NE(maxProps, nullptr);
    EXPECT_EQ(minProps->GetCurveStyle(), 2);
    EXPECT_EQ(maxProps->GetCurveStyle(), 0);
    EXPECT_TRUE(data.IsInitialising());
}

TEST(CMonitorDataTest, SteadyLogStoredForm)
{
    // Nearly every field gets a value of its own, so two fields swapped in the stored order would
    // change the bytes. The five residuals run from 1e-3 to 5e-3 for this reason.
    CIterationLogSteady log;
    log.heatTransfer = true;
    log.maxIterations = 200;
    log.criterion = 0.01;
    CIterationLogSteady::TRecord record;
    record.iteration = 7;
    record.seconds = 1.5;
    record.values = {1.0f, 2.0f};
    record.temperature = 1e-3;
    record.pressure = 2e-3;
    record.xVelocity = 3e-3;
    record.yVelocity = 4e-3;
    record.zVelocity = 5e-3;
    log.records.push_back(record);
    log.progress = 0.25;
    // After the two class headers come the flags, the limit of 200 and the criterion, then the
    // record count 1. The record follows as iteration 7, 1.5 seconds, a value count of 2 with its
    // floats, and the residuals with temperature first. The log's progress closes the object,
    // after all records.
    const Bytes expected =
        Cat({NewClass("CIterationLogSteady", 3), NewClass("CIterationLogBase", 0), Byte(1), Byte(0),
             Int(200), Dbl(0.01), Int(1), Int(7), Dbl(1.5), Int(2), Float(1.0f), Float(2.0f),
             Dbl(1e-3), Dbl(2e-3), Dbl(3e-3), Dbl(4e-3), Dbl(5e-3), Dbl(0.25)});
    EXPECT_EQ(StoreObject(&log), expected);
    // Loading starts from the hand-built bytes, not from what the writer produced, so an error
    // made alike in reading and writing cannot hide.
    const auto back = LoadObject<CIterationLogSteady>(expected);
    ASSERT_EQ(back->records.size(), 1u);
    EXPECT_EQ(back->records[0].values, record.values);
    EXPECT_EQ(back->records[0].zVelocity, 5e-3);
    EXPECT_EQ(back->progress, 0.25);
    EXPECT_TRUE(back->heatTransfer);
}

TEST(CMonitorDataTest, SchemaZeroHoldsOneLogOfTheStoredKind)
{
    // Schema 0 puts the temperature residual last: the five doubles 1.0 to 5.0 load with pressure
    // 1.0 and temperature 5.0, whereas the present form stores temperature first. The leading 0
    // selects a steady log.
    const Bytes steady =
        Cat({NewClass("CMonitorData", 0), Int(0), Int(300), Dbl(0.002), Int(1), Int(1), Dbl(0.5),
             Int(4), Dbl(1.0), Dbl(2.0), Dbl(3.0), Dbl(4.0), Dbl(5.0)});
    const auto data = LoadObject<CMonitorData>(steady);
    ASSERT_EQ(data->GetLogCount(), 1);
    EXPECT_FALSE(data->IsInitialising());
    const auto* log = dynamic_cast<CIterationLogSteady*>(data->GetLog(0));
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->maxIterations, 300);
    EXPECT_TRUE(log->heatTransfer);
    EXPECT_TRUE(log->flow);
    ASSERT_EQ(log->records.size(), 1u);
    EXPECT_EQ(log->records[0].iteration, 4);
    EXPECT_EQ(log->records[0].pressure, 1.0);
    EXPECT_EQ(log->records[0].temperature, 5.0);

    // The leading 1 selects a transient log, and the 2 counts the pairs that follow. The second
    // number of a pair is the time, so the last record has time 2.0. The pairs hold no iteration
    // number; it comes from the record's place, giving 2 for the second.
    const Bytes transient = Cat({NewClass("CMonitorData", 0), Int(1), Dbl(10.0), Dbl(0.0), Int(2),
                                 Dbl(0.1), Dbl(1.0), Dbl(0.2), Dbl(2.0)});
    const auto timed = LoadObject<CMonitorData>(transient);
    const auto* steps = dynamic_cast<CIterationLogTransient*>(timed->GetLog(0));
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(steps->records.size(), 2u);
    EXPECT_EQ(steps->records[1].iteration, 2);
    EXPECT_EQ(steps->records[1].time, 2.0);

    // Kind 2 names neither log and is a generic archive error, while schema number 6 is refused as
    // a bad schema.
    EXPECT_EQ(ReadFailure<CMonitorData>(Cat({NewClass("CMonitorData", 0), Int(2)})),
              CArchiveException::genericException);
    EXPECT_EQ(ReadFailure<CMonitorData>(Cat({NewClass("CMonitorData", 6), Int(0)})),
              CArchiveException::badSchema);
}

TEST(CMonitorDataTest, RunsAndPseudoProbesRoundTripAndResetForgetsThem)
{
    CMonitorData data;
    auto log = std::make_unique<CIterationLogTransient>();
    log->endTime = 5.0;
    log->records.push_back({0.5, 1, {3.0f, 4.0f, 5.0f}, 0.1});
    // The move hands the log over to the monitor data, so the local pointer is null from here on.
    data.AppendLog(std::move(log));
    data.AddProbes({data.GetMinProbe()}, {"Min"});
    const Bytes stored = StoreObject(&data);
    const auto back = LoadObject<CMonitorData>(stored);
    // Storing the loaded object again and comparing bytes also covers stored fields that have no
    // expectation of their own here.
    EXPECT_EQ(StoreObject(back.get()), stored);
    ASSERT_EQ(back->GetProbes().size(), 1u);
    // Pointers are compared, not names: the loaded probe list must refer to the loaded object's
    // own Min probe and not to a second copy of it.
    EXPECT_EQ(back->GetProbes()[0], back->GetMinProbe());
    EXPECT_EQ(back->GetProbeNames()[0], "Min");
    EXPECT_EQ(back->GetProbeCounts(), std::vector<int>{1});

    // Reset has to bring back the initialising state of a new object as well as empty the lists;
    // loading stored logs had ended that state.
    back->Reset();
    EXPECT_EQ(back->GetLogCount(), 0);
    EXPECT_TRUE(back->GetProbes().empty());
    EXPECT_TRUE(back->IsInitialising());
}

TEST(CMonitorDataTest, ListsThatDisagreeAreRefused)
{
    CMonitorData data;
    Bytes bytes = StoreObject(&data);
    // The empty monitor ends with the per-log count list: claim one log's three probes.
    bytes.resize(bytes.size() - 4);
    // The bytes are well formed by themselves, but the count list now has one entry of 3 while the
    // monitor holds no log and no probe. Only a comparison between the lists can refuse it.
    const Bytes damaged = Cat({bytes, Int(1), Int(3)});
    EXPECT_EQ(ReadFailure<CMonitorData>(damaged), CArchiveException::genericException);
    // The claimed length has no entries behind it, so reading must run into the end of the data
    // and report that.
    const Bytes huge = Cat({bytes, Int(0x7FFFFFFF)});
    EXPECT_EQ(ReadFailure<CMonitorData>(huge), CArchiveException::endOfFile);
}
} // namespace
