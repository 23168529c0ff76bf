// The optimiser's pattern search: a Hooke-Jeeves search over the study's independent
// parameters that runs on a worker thread. It cannot evaluate the objective itself: every
// trial point goes to the main thread through the study's hand-over, which runs a solver case
// and answers with the case's total.
#pragma once

#include <memory>
#include <vector>

class COptCenter;

/// What one search is started with; held by the study for the life of its search.
struct PatternSearchSettings
{
    /// n, the number of independent parameters.
    int parameterCount = 0;
    /// n values.
    std::vector<double> startPoint;
    /// (min, max) of each parameter, 2n values.
    std::vector<double> bounds;
    int maxEvaluations = 1000;
    /// Steps below it are not tried; the search ends when every real step is below it.
    double minimumStep = 0.0;
    double functionTolerance = 0.0;
    /// n values.
    std::vector<double> initialSteps;
};

/// Settings for a search from `start` within `bounds` ((min, max) of each parameter): 1000
/// evaluations, each initial step half the larger distance from the start to a bound, the
/// minimum step the smallest range times `precision`, the function tolerance `precision`.
std::unique_ptr<PatternSearchSettings> MakePatternSearchSettings(const std::vector<double>& start,
                                                                 const std::vector<double>& bounds,
                                                                 double precision);

/// The thread procedure: searches with the study's settings and whole-value flags, asking the
/// study for every evaluation, until it converges, reaches the evaluation limit or the study
/// cancels it; then tells the study it has finished. Returns 0.
unsigned int PatternSearchThread(COptCenter* study);
