// Tests of the section position bar's arithmetic: the slider's scale, the sweep's periods and
// steps over speeds, its end with and without repeat, and the positions a recorded sweep shows.
#include "viewer/mainframe/bars/SectionSweep.h"

#include "viewer/document/CPlot3DDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

TEST(SectionSweepTest, TheSliderCoversTheExtentAndClampsOutsideIt)
{
    struct TCase
    {
        double position;
        int slider;
    };
    // Extent -2 .. 3.
    const TCase cases[] = {{-2.0, 0}, {-5.0, 0}, {3.0, 1000}, {7.5, 1000}, {0.5, 500},
                           {-1.0, 200}, {2.9975, 999}};
    for (const TCase& c : cases)
        EXPECT_EQ(SectionSweep::SliderFromPosition(c.position, -2.0, 3.0), c.slider) << c.position;
    struct TBack
    {
        int slider;
        double position;
    };
    const TBack back[] = {{0, -2.0}, {-7, -2.0}, {1000, 3.0}, {1200, 3.0}, {500, 0.5}, {1, -1.995}};
    for (const TBack& b : back)
        EXPECT_DOUBLE_EQ(SectionSweep::PositionFromSlider(b.slider, -2.0, 3.0), b.position)
            << b.slider;
    // An empty extent: both ways at its one value.
    EXPECT_EQ(SectionSweep::SliderFromPosition(1.0, 1.0, 1.0), 0);
    EXPECT_EQ(SectionSweep::PositionFromSlider(600, 1.0, 1.0), 1.0);
}

TEST(SectionSweepTest, PeriodsAndStepsFollowTheSpeed)
{
    struct TCase
    {
        int speed;
        int period;
        double step; // over an extent of 11
        int frame;
    };
    const TCase cases[] = {{0, 1050, 11.0 / 550, 525}, {1, 950, 11.0 / 500, 475},
                           {5, 550, 11.0 / 300, 275},  {9, 150, 11.0 / 100, 75},
                           {10, 50, 11.0 / 50, 25},    {14, 50, 11.0 / 50, 25},
                           {-3, 1050, 11.0 / 550, 525}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.speed);
        EXPECT_EQ(SectionSweep::TimerPeriod(c.speed), c.period);
        EXPECT_DOUBLE_EQ(SectionSweep::Step(1.0, 12.0, c.speed), c.step);
        EXPECT_EQ(SectionSweep::FrameMilliseconds(c.speed), c.frame);
    }
}

TEST(SectionSweepTest, ARunningSweepStopsAtTheEndOrStartsAgainWithRepeat)
{
    // Speed 10 over 0 .. 5: steps of 0.1.
    double next = -1.0;
    ASSERT_TRUE(SectionSweep::Next(2.0, 0.0, 5.0, 10, false, next));
    EXPECT_DOUBLE_EQ(next, 2.1);
    EXPECT_FALSE(SectionSweep::Next(4.95, 0.0, 5.0, 10, false, next)) << "went past the end";
    ASSERT_TRUE(SectionSweep::Next(4.95, 0.0, 5.0, 10, true, next));
    EXPECT_EQ(next, 0.0);
    // Walking the whole sweep without repeat ends at the last position not beyond the end.
    double position = 0.0;
    int steps = 0;
    while (SectionSweep::Next(position, 0.0, 5.0, 10, false, next) && steps < 1000)
    {
        position = next;
        ++steps;
    }
    EXPECT_LE(position, 5.0);
    EXPECT_GT(position, 4.8);
    EXPECT_LT(steps, 60);
    // No extent: no sweep at all, with or without repeat.
    EXPECT_FALSE(SectionSweep::Next(1.0, 1.0, 1.0, 10, true, next));
}

TEST(SectionSweepTest, ARecordedSweepHoldsLowTheStepsAndHighInOrder)
{
    // Speed 10 over 0 .. 1: the 50th step lands on 1, which comes twice.
    const std::vector<double> landing = SectionSweep::RecordedPositions(0.0, 1.0, 10);
    ASSERT_EQ(landing.size(), 52u);
    for (std::size_t k = 0; k + 1 < landing.size(); ++k)
        EXPECT_NEAR(landing[k], 0.02 * static_cast<double>(k), 1e-12) << k;
    EXPECT_EQ(landing[50], 1.0);
    EXPECT_EQ(landing[51], 1.0);
    // Every speed's step divides the extent: low, 50 x (11 - speed) steps, high once more,
    // whatever the rounding of the sums.
    for (int speed = 0; speed <= 10; ++speed)
    {
        const std::vector<double> all = SectionSweep::RecordedPositions(0.3, 1.7, speed);
        ASSERT_EQ(all.size(), static_cast<std::size_t>(50 * (11 - speed) + 2)) << speed;
        EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
        EXPECT_EQ(all.front(), 0.3);
        EXPECT_EQ(all[all.size() - 2], 1.7);
        EXPECT_EQ(all.back(), 1.7);
    }
    // No extent: low alone (the recording must end).
    EXPECT_EQ(SectionSweep::RecordedPositions(2.0, 2.0, 5), std::vector<double>{2.0});

    CPlot3DDoc doc;
    EXPECT_EQ(doc.GetSectionPart().GetSectionSweepCount(), 0);
    EXPECT_EQ(doc.GetSectionPart().GetSectionSweepDuration(), 1.0);
    doc.GetSectionPart().AddSectionSweepPosition(9.0);
    SectionSweep::RecordSweep(doc, -1.0, 1.0, 10);
    ASSERT_EQ(doc.GetSectionPart().GetSectionSweepCount(), 52);
    EXPECT_EQ(doc.GetSectionPart().GetSectionSweepPosition(0), -1.0);
    EXPECT_NEAR(doc.GetSectionPart().GetSectionSweepPosition(1), -0.96, 1e-12);
    EXPECT_EQ(doc.GetSectionPart().GetSectionSweepPosition(51), 1.0);
    EXPECT_EQ(doc.GetSectionPart().GetSectionSweepPosition(52), 0.0);
    EXPECT_EQ(doc.GetSectionPart().GetSectionSweepPosition(-1), 0.0);
    EXPECT_DOUBLE_EQ(doc.GetSectionPart().GetSectionSweepDuration(), 0.025);
    doc.GetSectionPart().ResetSectionSweep();
    EXPECT_EQ(doc.GetSectionPart().GetSectionSweepCount(), 0);
    EXPECT_EQ(doc.GetSectionPart().GetSectionSweepDuration(), 1.0);
}

} // namespace
