// The optimiser's pattern search on its thread, driven by scripted evaluators on the test's
// thread as the case runs drive it: minima of one and two variables (one whole-valued), trials
// clamped at the bounds, failed cases retried with half the step, the evaluation limit, the
// study finishing the thread while it waits or computes, and two studies searching at once
// without waking each other. Every wait is bounded.
#include "studies/COptCenter.h"

#include "studies/PatternSearchThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <limits>
#include <optional>

namespace
{
using namespace std::chrono_literals;

constexpr double kLargestDouble = std::numeric_limits<double>::max();
/// Far beyond any hand-over; a search that needs longer is stuck.
constexpr auto kPatience = 10s;

/// A case's answer: its total, or none when the case produced no usable result.
using Objective = std::function<std::optional<double>(const std::vector<double>&)>;

struct TTrial
{
    std::vector<double> point;
    std::optional<double> value;
};

struct TSearchRun
{
    std::vector<TTrial> trials;
    bool finished = false;

    /// The valid trial with the smallest value.
    const TTrial* Best() const
    {
        const TTrial* best = nullptr;
        for (const TTrial& trial : trials)
            if (trial.value && (!best || *trial.value < *best->value))
                best = &trial;
        return best;
    }
};

/// Settings as the study makes them, starting in the middle unless told otherwise.
std::unique_ptr<PatternSearchSettings> SettingsFor(const std::vector<std::pair<double, double>>& box,
                                                   double precision,
                                                   std::vector<double> start = {})
{
    std::vector<double> bounds;
    for (std::size_t i = 0; i < box.size(); ++i)
    {
        bounds.push_back(box[i].first);
        bounds.push_back(box[i].second);
        if (start.size() < box.size())
            start.push_back((box[i].first + box[i].second) / 2);
    }
    return MakePatternSearchSettings(start, bounds, precision);
}

/// Answers the study's requests with the objective until the search finishes or `answers`
/// requests were answered; then ends the thread.
TSearchRun Drive(COptCenter& study, const Objective& objective, int answers = 100000)
{
    TSearchRun run;
    for (int i = 0; i < answers; ++i)
    {
        if (!study.WaitForSearchRequest(kPatience))
        {
            ADD_FAILURE() << "the search thread asked nothing";
            break;
        }
        if (study.IsSearchFinished())
        {
            run.finished = true;
            break;
        }
        const std::vector<double>& buffer = study.GetEvaluationBuffer();
        TTrial trial{{buffer.begin(), buffer.begin() + study.GetDimension()}, std::nullopt};
        trial.value = objective(trial.point);
        run.trials.push_back(trial);
        study.AnswerSearchRequest(trial.value.value_or(-1e9), trial.value.has_value());
    }
    study.StopPatternSearch();
    return run;
}

/// Runs `action` and fails the whole program when it does not return in time: a thread that
/// never ends would otherwise hang the test run.
void WithinPatience(const char* what, const std::function<void()>& action)
{
    auto done = std::async(std::launch::async, action);
    if (done.wait_for(kPatience) != std::future_status::ready)
    {
        std::fprintf(stderr, "%s did not end in time\n", what);
        std::fflush(stderr);
        std::_Exit(1);
    }
    done.get();
}

TEST(PatternSearchThreadTest, QuadraticOfOneVariableReachesItsMinimum)
{
    for (const double minimum : {3.3, 0.2, 9.9, 5.0})
    {
        SCOPED_TRACE(minimum);
        COptCenter study;
        study.PrepareSearch({0});
        auto settings = SettingsFor({{0.0, 10.0}}, 0.001);
        const double minimumStep = settings->minimumStep;
        ASSERT_TRUE(study.LaunchPatternSearch(std::move(settings)));
        const TSearchRun run = Drive(study, [&](const std::vector<double>& x)
                                     { return (x[0] - minimum) * (x[0] - minimum); });
        EXPECT_TRUE(run.finished);
        ASSERT_NE(run.Best(), nullptr);
        EXPECT_LE(std::fabs(run.Best()->point[0] - minimum), minimumStep);
        EXPECT_LT(run.trials.size(), 1000u);
        // The first trial is the start point.
        EXPECT_EQ(run.trials.front().point, std::vector<double>{5.0});
    }
}

TEST(PatternSearchThreadTest, TwoVariablesOneWholeValued)
{
    COptCenter study;
    study.PrepareSearch({0, 1});
    auto settings = SettingsFor({{-2.0, 2.0}, {0.0, 10.0}}, 0.001);
    const double minimumStep = settings->minimumStep;
    ASSERT_TRUE(study.LaunchPatternSearch(std::move(settings)));
    const TSearchRun run = Drive(study,
                                 [](const std::vector<double>& x)
                                 {
                                     return (x[0] - 1.3) * (x[0] - 1.3) +
                                            0.5 * (x[1] - 7.4) * (x[1] - 7.4) +
                                            0.1 * x[0] * x[1];
                                 });
    EXPECT_TRUE(run.finished);
    for (const TTrial& trial : run.trials)
        EXPECT_EQ(trial.point[1], std::floor(trial.point[1])) << trial.point[1];
    ASSERT_NE(run.Best(), nullptr);
    // At k = 7 the best x is 1.3 - 0.35 = 0.95.
    EXPECT_EQ(run.Best()->point[1], 7.0);
    EXPECT_LE(std::fabs(run.Best()->point[0] - 0.95), 2 * minimumStep);
}

TEST(PatternSearchThreadTest, TrialsAreClampedAtTheBounds)
{
    struct Case
    {
        const char* what;
        double slope;
        double bound;
    };
    const Case cases[] = {{"falling to the upper bound", -1.0, 4.0},
                          {"rising from the lower bound", 1.0, -1.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        COptCenter study;
        study.PrepareSearch({0, 0});
        // Start near a corner: the first steps reach well beyond the bounds.
        ASSERT_TRUE(study.LaunchPatternSearch(SettingsFor({{-1.0, 4.0}, {0.0, 1.0}}, 0.01, {3.5, 0.5})));
        const TSearchRun run = Drive(study, [&](const std::vector<double>& x)
                                     { return c.slope * x[0] + (x[1] - 0.5) * (x[1] - 0.5); });
        EXPECT_TRUE(run.finished);
        for (const TTrial& trial : run.trials)
        {
            EXPECT_GE(trial.point[0], -1.0);
            EXPECT_LE(trial.point[0], 4.0);
            EXPECT_GE(trial.point[1], 0.0);
            EXPECT_LE(trial.point[1], 1.0);
        }
        ASSERT_NE(run.Best(), nullptr);
        EXPECT_EQ(run.Best()->point[0], c.bound);
    }
}

TEST(PatternSearchThreadTest, FailedCasesAreRetriedWithHalfTheStep)
{
    COptCenter study;
    study.PrepareSearch({0});
    ASSERT_TRUE(study.LaunchPatternSearch(SettingsFor({{0.0, 10.0}}, 0.001)));
    // Around 7.5 the cases fail; their answers must never count, however good the value
    // written with them (Drive writes -1e9).
    const TSearchRun run = Drive(study,
                                 [](const std::vector<double>& x) -> std::optional<double>
                                 {
                                     if (x[0] > 7.0 && x[0] < 8.0)
                                         return std::nullopt;
                                     return (x[0] - 3.0) * (x[0] - 3.0);
                                 });
    EXPECT_TRUE(run.finished);
    ASSERT_GE(run.trials.size(), 3u);
    // Start 5, step 2.5: the forward trial 7.5 fails, and is retried at 5 + 1.25.
    EXPECT_EQ(run.trials[0].point[0], 5.0);
    EXPECT_EQ(run.trials[1].point[0], 7.5);
    EXPECT_FALSE(run.trials[1].value.has_value());
    EXPECT_EQ(run.trials[2].point[0], 6.25);
    ASSERT_NE(run.Best(), nullptr);
    EXPECT_LE(std::fabs(run.Best()->point[0] - 3.0), 0.01);
    EXPECT_EQ(study.GetEvaluationBuffer().size(), 0u);
}

TEST(PatternSearchThreadTest, EndsAtTheEvaluationLimit)
{
    struct Case
    {
        const char* what;
        int limit;
        bool reached;
        Objective objective;
    };
    int calls = 0;
    const Case cases[] = {
        // Every case better than the one before: the search never settles.
        {"always improving", 1000, true,
         [&](const std::vector<double>&) { return -static_cast<double>(++calls); }},
        {"a small limit", 7, true,
         [](const std::vector<double>& x) { return std::sin(x[0]) * x[1]; }},
        // Failed cases shrink the steps until the search gives up by itself.
        {"every case fails", 1000, false,
         [](const std::vector<double>&) -> std::optional<double> { return std::nullopt; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        COptCenter study;
        study.PrepareSearch({0, 0});
        auto settings = SettingsFor({{0.0, 10.0}, {1.0, 3.0}}, 1e-9);
        settings->maxEvaluations = c.limit;
        ASSERT_TRUE(study.LaunchPatternSearch(std::move(settings)));
        const TSearchRun run = Drive(study, c.objective);
        EXPECT_TRUE(run.finished);
        if (c.reached)
        {
            EXPECT_EQ(static_cast<int>(run.trials.size()), c.limit);
        }
        else
        {
            EXPECT_LT(static_cast<int>(run.trials.size()), c.limit);
        }
    }
}

TEST(PatternSearchThreadTest, WholeValuedParametersFinishWithoutImprovement)
{
    COptCenter study;
    study.PrepareSearch({1, 1});
    ASSERT_TRUE(study.LaunchPatternSearch(SettingsFor({{0.0, 4.0}, {0.0, 4.0}}, 0.01)));
    // Flat: the first sweep improves nothing and every value equals the start's.
    const TSearchRun run = Drive(study, [](const std::vector<double>&) { return 1.0; });
    EXPECT_TRUE(run.finished);
    // The start and two trials per parameter.
    EXPECT_EQ(run.trials.size(), 5u);
}

TEST(PatternSearchThreadTest, FinishEndsTheThreadWhereverItIs)
{
    struct Case
    {
        const char* what;
        int answersBefore;
        bool waitForRequest;
    };
    const Case cases[] = {
        {"before its first request is read", 0, false},
        {"waiting for the first answer", 0, true},
        {"waiting after some answers", 5, true},
        {"computing after an answer", 5, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        COptCenter study;
        study.PrepareSearch({0});
        ASSERT_TRUE(study.LaunchPatternSearch(SettingsFor({{0.0, 10.0}}, 1e-6)));
        for (int i = 0; i < c.answersBefore; ++i)
        {
            ASSERT_TRUE(study.WaitForSearchRequest(kPatience));
            const double x = study.GetEvaluationBuffer()[0];
            study.AnswerSearchRequest(std::cos(x), true);
        }
        if (c.waitForRequest)
        {
            ASSERT_TRUE(study.WaitForSearchRequest(kPatience));
        }
        WithinPatience("finishing the search", [&] { study.StopPatternSearch(); });
        EXPECT_FALSE(study.IsSearchThreadRunning());
        EXPECT_TRUE(study.IsSearchFinished());
        EXPECT_EQ(study.GetSearchSettings(), nullptr);
        EXPECT_TRUE(study.GetEvaluationBuffer().empty());
        // Nothing is left to wait for.
        EXPECT_FALSE(study.WaitForSearchRequest(10ms));
    }
    // A study destroyed while its search waits ends the thread too.
    WithinPatience("destroying a searching study",
                   []
                   {
                       COptCenter study;
                       study.PrepareSearch({0});
                       ASSERT_TRUE(study.LaunchPatternSearch(SettingsFor({{0.0, 1.0}}, 0.01)));
                       ASSERT_TRUE(study.WaitForSearchRequest(kPatience));
                   });
}

TEST(PatternSearchThreadTest, TwoStudiesNeverWakeEachOther)
{
    COptCenter first;
    COptCenter second;
    first.PrepareSearch({0});
    second.PrepareSearch({0});
    ASSERT_TRUE(first.LaunchPatternSearch(SettingsFor({{0.0, 10.0}}, 0.001)));
    ASSERT_TRUE(second.LaunchPatternSearch(SettingsFor({{0.0, 10.0}}, 0.001)));
    // The second study's first request stays unanswered while the first searches to the end.
    ASSERT_TRUE(second.WaitForSearchRequest(kPatience));
    const TSearchRun run = Drive(first, [](const std::vector<double>& x)
                                 { return (x[0] - 2.0) * (x[0] - 2.0); });
    EXPECT_TRUE(run.finished);
    EXPECT_FALSE(second.WaitForSearchRequest(20ms));
    EXPECT_FALSE(second.IsSearchFinished());
    EXPECT_EQ(second.GetEvaluationBuffer()[0], 5.0);

    // Now both at once, each answered on its own thread with its own objective.
    second.StopPatternSearch();
    first.PrepareSearch({0});
    second.PrepareSearch({0});
    ASSERT_TRUE(first.LaunchPatternSearch(SettingsFor({{0.0, 10.0}}, 0.001)));
    ASSERT_TRUE(second.LaunchPatternSearch(SettingsFor({{0.0, 10.0}}, 0.001)));
    TSearchRun runs[2];
    WithinPatience("two searches at once",
                   [&]
                   {
                       auto other = std::async(std::launch::async,
                                               [&]
                                               {
                                                   return Drive(second,
                                                                [](const std::vector<double>& x)
                                                                { return std::fabs(x[0] - 8.0); });
                                               });
                       runs[0] = Drive(first, [](const std::vector<double>& x)
                                       { return std::fabs(x[0] - 1.0); });
                       runs[1] = other.get();
                   });
    ASSERT_NE(runs[0].Best(), nullptr);
    ASSERT_NE(runs[1].Best(), nullptr);
    EXPECT_NEAR(runs[0].Best()->point[0], 1.0, 0.01);
    EXPECT_NEAR(runs[1].Best()->point[0], 8.0, 0.01);
}

TEST(PatternSearchThreadTest, StartFromTheIndependentDefinitions)
{
    ObjRefHolder<CCmdParameter> width(new CCmdParameter);
    width->values = {0.02, 0.01, 0.05};
    ObjRefHolder<CCmdParameter> fins(new CCmdParameter);
    fins->values = {4, 12};
    ObjRefHolder<CCmdParameter> empty(new CCmdParameter);
    struct Case
    {
        const char* what;
        bool fromBuffer;
        std::vector<double> start;
        std::vector<double> steps;
    };
    const Case cases[] = {
        {"from the middle", false, {0.03, 8.0}, {0.01, 2.0}},
        {"from the buffer", true, {0.045, 5.0}, {0.5 * 0.035, 3.5}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        COptCenter study;
        study.SetOptimizationPrecision(0.1);
        EXPECT_EQ(study.StartSearchThread(false), 0);
        COptCaseInstance* rows[2] = {study.InsertCaseDefinition(-1, nullptr),
                                     study.InsertCaseDefinition(-1, nullptr)};
        rows[0]->SetParameter(width.Get());
        rows[1]->SetParameter(fins.Get());
        study.GetIndependentDefinitions() = {rows[0], rows[1]};
        study.PrepareSearch({0, 1});
        study.GetEvaluationBuffer() = {0.045, 5.0, 0.0};
        ASSERT_EQ(study.StartSearchThread(c.fromBuffer), 1);
        const PatternSearchSettings* settings = study.GetSearchSettings();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->parameterCount, 2);
        EXPECT_EQ(settings->maxEvaluations, 1000);
        EXPECT_EQ(settings->bounds, (std::vector<double>{0.01, 0.05, 4.0, 12.0}));
        ASSERT_EQ(settings->startPoint.size(), 2u);
        EXPECT_DOUBLE_EQ(settings->startPoint[0], c.start[0]);
        EXPECT_EQ(settings->startPoint[1], c.start[1]);
        EXPECT_DOUBLE_EQ(settings->initialSteps[0], c.steps[0]);
        EXPECT_EQ(settings->initialSteps[1], c.steps[1]);
        EXPECT_DOUBLE_EQ(settings->minimumStep, 0.04 * 0.1);
        EXPECT_EQ(settings->functionTolerance, 0.1);
        // With start 0 the settings are only freed.
        EXPECT_FALSE(study.StartPatternSearch(false, false));
        EXPECT_EQ(study.GetSearchSettings(), nullptr);
        EXPECT_FALSE(study.IsSearchThreadRunning());
    }
    // A parameter without values keeps the search's initial bounds.
    COptCenter study;
    COptCaseInstance* row = study.InsertCaseDefinition(-1, nullptr);
    row->SetParameter(empty.Get());
    study.GetIndependentDefinitions() = {row};
    study.PrepareSearch({0});
    ASSERT_EQ(study.StartSearchThread(false), 1);
    EXPECT_EQ(study.GetSearchSettings()->bounds,
              (std::vector<double>{kLargestDouble, std::numeric_limits<double>::min()}));
    study.StopPatternSearch();
}

TEST(PatternSearchThreadTest, RefusesSettingsThatDoNotFit)
{
    COptCenter study;
    EXPECT_FALSE(study.LaunchPatternSearch(nullptr));
    study.PrepareSearch({0, 0});
    EXPECT_FALSE(study.LaunchPatternSearch(SettingsFor({{0.0, 1.0}}, 0.01)));
    auto bad = SettingsFor({{0.0, 1.0}, {0.0, 1.0}}, 0.01);
    bad->bounds.pop_back();
    EXPECT_FALSE(study.LaunchPatternSearch(std::move(bad)));
    ASSERT_TRUE(study.LaunchPatternSearch(SettingsFor({{0.0, 1.0}, {0.0, 1.0}}, 0.01)));
    // One search at a time.
    EXPECT_FALSE(study.LaunchPatternSearch(SettingsFor({{0.0, 1.0}, {0.0, 1.0}}, 0.01)));
    study.StopPatternSearch();
}
} // namespace
