// The Hooke-Jeeves pattern search of the optimiser: exploratory sweeps with forward and
// backward trials, pattern moves, step reduction and the finishing rule. Failed cases come
// back as the largest double and are retried with half the step.
#include "studies/PatternSearchThread.h"

#include "studies/CGlobalCaseMap.h"
#include "studies/COptCenter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Minimises a study's total by moving one parameter at a time, then leaping along the direction
// that helped. Run drives the loop: a sweep of Trials, then PatternMove if the sweep beat the
// base, otherwise a convergence test and smaller steps. Both helpers go through Evaluate, which
// hands m_x to the study and whose false return ends the whole search. m_base with m_fBase is the
// best point accepted so far, while m_x with m_fBest is the point being explored.
constexpr double kLargest = std::numeric_limits<double>::max();

class CPatternSearch
{
public:
    CPatternSearch(COptCenter& study, const PatternSearchSettings& settings,
                   const std::vector<int>& wholeFlags)
        : m_study(study), m_settings(settings), m_n(settings.parameterCount)
    {
        const auto n = static_cast<std::size_t>(m_n);
        m_whole.assign(n, 0);
        for (std::size_t i = 0; i < n && i < wholeFlags.size(); ++i)
            m_whole[i] = wholeFlags[i];
    }

    void Run();

private:
    bool IsWhole(std::size_t i) const { return m_whole[i] != 0; }
    double Clamp(std::size_t i, double value) const
    {
        const double low = m_settings.bounds[2 * i];
        const double high = m_settings.bounds[2 * i + 1];
        if (value > high)
            value = high;
        if (value < low)
            value = low;
        return value;
    }
    /// Evaluates m_x into `value`; false when the search must finish (the evaluation limit,
    /// or the study cancelled it).
    bool Evaluate(double& value);
    /// Forward or backward trials of parameter i from `saved`; false to finish.
    bool Trials(std::size_t i, double saved, double sign, double& value);
    /// Step 6 of the search: the pattern move from the explored point; false to finish.
    bool PatternMove();

    COptCenter& m_study;
    const PatternSearchSettings& m_settings;
    int m_n;
    std::vector<int> m_whole;
    std::vector<double> m_x;
    std::vector<double> m_base;
    std::vector<double> m_step;
    double m_fBase = kLargest;
    double m_fBest = kLargest;
    double m_fLast = kLargest;
    bool m_bValid = false;
    int m_nEvaluations = 0;
};

bool CPatternSearch::Evaluate(double& value)
{
    bool valid = false;
    if (!m_study.RequestSearchEvaluation(m_x, value, valid))
        return false;
    // A case without a usable result never counts as a value, whatever was written.
    if (!valid)
        value = kLargest;
    m_bValid = valid;
    m_fLast = value;
    if (m_nEvaluations == 0)
    {
        m_nEvaluations = 1;
        return true;
    }
    ++m_nEvaluations;
    // With a limit of 1000 the thousandth evaluation returns false, and the callers leave without
    // comparing its value.
    return m_nEvaluations < m_settings.maxEvaluations;
}

bool CPatternSearch::Trials(std::size_t i, double saved, double sign, double& value)
{
    double factor = 1.0;
    do
    {
        double trial = saved + sign * m_step[i] * factor;
        if (IsWhole(i))
            trial = RoundWholeValue(trial);
        m_x[i] = Clamp(i, trial);
        if (!Evaluate(value))
            return false;
        // Halving matters only after a failed case: with a step of 8 and a minimum of 1, failures
        // give trials at 8, 4, 2 and 1 before the loop ends.
        factor /= 2.0;
    } while (!m_bValid && m_step[i] * factor >= m_settings.minimumStep);
    // Running out of factors still returns true; value is then kLargest, which cannot beat
    // m_fBest.
    return true;
}

bool CPatternSearch::PatternMove()
{
    // Kept because the loop overwrites both members, and each retry must start from the same two
    // points.
    const std::vector<double> explored = m_x;
    const std::vector<double> base = m_base;
    const double fExplored = m_fBest;
    double factor = 1.0;
    do
    {
        m_x = explored;
        m_base = base;
        for (std::size_t i = 0; i < m_x.size(); ++i)
        {
            const double old = m_base[i];
            m_base[i] = m_x[i];
            // With an old base of 2 and an explored 3, the first try goes to 4 and a retry to 3.5,
            // before any clamping; the base becomes 3 either way.
            m_x[i] = m_x[i] + (m_x[i] - old) * factor;
            if (IsWhole(i))
            {
                m_x[i] = RoundWholeValue(m_x[i]);
                m_base[i] = RoundWholeValue(m_base[i]);
            }
            m_x[i] = Clamp(i, m_x[i]);
        }
        m_fBase = fExplored;
        // m_fBest takes the leap's value even when it is worse than m_fBase; the next sweep must
        // bring it below the base, or Run goes back there.
        if (!Evaluate(m_fBest))
            return false;
        factor /= 2.0;
    } while (!m_bValid && factor >= 0.001);
    return true;
}

void CPatternSearch::Run()
{
    const auto n = static_cast<std::size_t>(m_n);
    if (m_n <= 0 || m_settings.startPoint.size() < n || m_settings.bounds.size() < 2 * n ||
        m_settings.initialSteps.size() < n)
        return;
    m_base.assign(m_settings.startPoint.begin(), m_settings.startPoint.begin() + m_n);
    m_step.assign(m_settings.initialSteps.begin(), m_settings.initialSteps.begin() + m_n);
    for (std::size_t i = 0; i < n; ++i)
    {
        if (!IsWhole(i))
            continue;
        m_base[i] = RoundWholeValue(m_base[i]);
        m_step[i] = RoundWholeValue(m_step[i]);
        // A whole step that rounds to 0 would only try the same point again.
        if (m_step[i] == 0.0)
            m_step[i] = 1.0;
    }
    m_x = m_base;
    double value = kLargest;
    if (!Evaluate(value))
        return;
    m_fBase = m_fBest = value;

    for (;;)
    {
        // Exploratory sweep.
        for (std::size_t i = 0; i < n; ++i)
        {
            const double saved = m_x[i];
            if (!Trials(i, saved, +1.0, value))
                return;
            if (value < m_fBest)
            {
                m_fBest = value;
                continue;
            }
            if (!Trials(i, saved, -1.0, value))
                return;
            if (value < m_fBest)
                m_fBest = value;
            else
                m_x[i] = saved;
        }
        if (m_fBest < m_fBase)
        {
            if (!PatternMove())
                return;
            continue;
        }
        double largestRealStep = 0.0;
        for (std::size_t i = 0; i < n; ++i)
            if (!IsWhole(i))
                largestRealStep = std::max(largestRealStep, std::fabs(m_step[i]));
        // Whole parameters have no say in the step test, since their steps stay at 1 or more. The
        // last value must also lie near the base, so a failed last case against a usable base
        // keeps the search going.
        if (m_settings.minimumStep > largestRealStep &&
            m_settings.functionTolerance > std::fabs(m_fBase - m_fLast))
            return;
        for (std::size_t i = 0; i < n; ++i)
        {
            if (m_step[i] > m_settings.minimumStep)
                m_step[i] *= 0.25;
            // With a small minimum step, 8 becomes 2 and then 0.5, which is raised to 1 so that a
            // trial can still reach the next whole number.
            if (IsWhole(i))
                m_step[i] = std::max(1.0, RoundWholeValue(m_step[i]));
        }
        // Going back to the base drops a pattern move that the sweep could not turn into a gain.
        m_x = m_base;
        m_fBest = m_fBase;
    }
}
} // namespace

std::unique_ptr<PatternSearchSettings> MakePatternSearchSettings(const std::vector<double>& start,
                                                                 const std::vector<double>& bounds,
                                                                 double precision)
{
    auto settings = std::make_unique<PatternSearchSettings>();
    const std::size_t n = std::min(start.size(), bounds.size() / 2);
    settings->parameterCount = static_cast<int>(n);
    settings->maxEvaluations = 1000;
    settings->startPoint.assign(start.begin(), start.begin() + static_cast<std::ptrdiff_t>(n));
    settings->bounds.assign(bounds.begin(), bounds.begin() + static_cast<std::ptrdiff_t>(2 * n));
    double smallestRange = kLargest;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double low = bounds[2 * i];
        const double high = bounds[2 * i + 1];
        // A start of 2 within 0 to 10 gives 0.5 * max(2, 8) = 4.
        settings->initialSteps.push_back(0.5 * std::max(start[i] - low, high - start[i]));
        smallestRange = std::min(smallestRange, high - low);
    }
    // Ranges of 10 and 4 with a precision of 0.01 give 4 * 0.01 = 0.04 for all parameters.
    settings->minimumStep = smallestRange * precision;
    settings->functionTolerance = precision;
    return settings;
}

unsigned int PatternSearchThread(COptCenter* study)
{
    if (!study)
        return 0;
    const PatternSearchSettings* settings = study->GetSearchSettings();
    if (settings)
    {
        CPatternSearch search(*study, *settings, study->GetWholeFlags());
        search.Run();
    }
    // Reached even when there are no settings or Run rejects them, so the study still learns that
    // the thread is done.
    study->EndSearchThread();
    return 0;
}
