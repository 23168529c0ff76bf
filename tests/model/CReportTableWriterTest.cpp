// CReportTableWriter: one report table row per point, with a third column only for a factor
// other than 0.
#include "model/CReportTableWriter.h"

#include "RecordingReportWriter.h"

#include <gtest/gtest.h>

namespace
{
TEST(CReportTableWriterTest, RowsWithAndWithoutFactor)
{
    using Calls = std::vector<std::string>;
    const struct
    {
        double factor;
        Calls calls;
    } cases[] = {
        {0.0, {"Double 2", "Double 10", "Row", "Double 4", "Double 30", "Row"}},
        {0.1,
         {"Double 2", "Double 10", "Double 1", "Row", "Double 4", "Double 30", "Double 3", "Row"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.factor);
        CRecordingReportWriter report;
        CReportTableWriter table(report, c.factor);
        table.BeginPoints(2);
        table.WritePoint(0, 2.0, 10.0);
        table.WritePoint(1, 4.0, 30.0);
        EXPECT_EQ(report.m_calls, c.calls);
    }
}
} // namespace
