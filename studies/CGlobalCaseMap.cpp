// The global case map: repulsion energy, point placement and the build of a map.
#include "studies/CGlobalCaseMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
/// A start point's search gives up after this many counted energy evaluations.
constexpr int kMaxPlaceEvaluations = 10000;

double ClampUnit(double value)
{
    return std::clamp(value, 0.0, 1.0);
}
} // namespace

double RoundWholeValue(double value)
{
    const double rounded = std::floor(value + 0.5);
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    // Written as a negation so that NaN, which fails every comparison, lands here too and becomes
    // 0. Halves go up: 2.5 gives 3 and -2.5 gives -2.
    if (!(rounded >= kLow))
        return std::isnan(rounded) ? 0.0 : kLow;
    if (rounded > kHigh)
        return kHigh;
    return static_cast<double>(static_cast<std::int32_t>(rounded));
}

int CMapRandom::Next()
{
    // Relies on unsigned 32-bit wrap-around, which is what makes the sequence the same everywhere.
    // Seed 1 gives the state 1103527590, whose upper bits yield 16838 as the first value.
    m_state = m_state * 1103515245u + 12345u;
    return static_cast<int>((m_state / 65536u) % 32768u);
}

CGlobalCaseMap::CGlobalCaseMap(bool withAxialPoints) : m_bWithAxialPoints(withAxialPoints) {}

void CGlobalCaseMap::Clear()
{
    m_nDimension = 0;
    m_lower.clear();
    m_upper.clear();
    m_integerFlags.clear();
    m_stored.clear();
    m_storedUnit.clear();
    m_output.clear();
}

void CGlobalCaseMap::SetDimension(int n)
{
    Clear();
    // Dimension 0 with empty bounds stays behind, a state BuildGlobalCaseMap answers with 0.
    if (n <= 0)
        return;
    m_nDimension = n;
    m_lower.assign(static_cast<std::size_t>(n), 0.0);
    m_upper.assign(static_cast<std::size_t>(n), 0.0);
    m_integerFlags.assign(static_cast<std::size_t>(n), 0);
}

void CGlobalCaseMap::SetBounds(int i, double lower, double upper)
{
    if (i < 0 || i >= m_nDimension || m_lower.empty())
        return;
    m_lower[static_cast<std::size_t>(i)] = lower;
    m_upper[static_cast<std::size_t>(i)] = upper;
}

void CGlobalCaseMap::SetIntegerFlag(int i, int flag)
{
    if (i < 0 || i >= static_cast<int>(m_integerFlags.size()))
        return;
    m_integerFlags[static_cast<std::size_t>(i)] = flag;
}

double CGlobalCaseMap::RoundIfWhole(int i, double value) const
{
    // The index is not checked; BuildGlobalCaseMap makes sure beforehand that there is one flag
    // per dimension.
    return m_integerFlags[static_cast<std::size_t>(i)] ? RoundWholeValue(value) : value;
}

std::vector<double> CGlobalCaseMap::ToParameterValues(const std::vector<double>& unit) const
{
    std::vector<double> values(unit.size());
    for (int i = 0; i < m_nDimension; ++i)
    {
        const auto k = static_cast<std::size_t>(i);
        // With bounds 10 and 20, unit 0.25 gives 12.5, or 13 when the parameter is whole-valued.
        values[k] = RoundIfWhole(i, m_lower[k] + (m_upper[k] - m_lower[k]) * unit[k]);
    }
    return values;
}

double CGlobalCaseMap::MapEnergy(const double* x) const
{
    ++m_nEnergyEvaluations;
    const int n = m_nDimension;
    double distanceSum = 0.0;
    double pointTerms = 0.0;
    for (const std::vector<double>& s : m_storedUnit)
    {
        double squared = 0.0;
        for (int k = 0; k < n; ++k)
        {
            const double d = s[static_cast<std::size_t>(k)] - x[k];
            squared += d * d;
            // Counted per coordinate, not per distance: a point far from a stored one still pays
            // when it shares nearly the same value of one parameter. New points therefore tend to
            // bring new values for each parameter.
            pointTerms += 1.0 / (d * d);
        }
        distanceSum += std::sqrt(squared);
    }
    // Falls as the stored points get farther away in total. Without stored points the sum is 0 and
    // the energy infinite everywhere, so a search needs at least one; BuildGlobalCaseMap seeds two
    // before it places any.
    const double spread = static_cast<double>(n * n) / distanceSum;
    double faces = 0.0;
    for (int k = 0; k < n; ++k)
    {
        // Same as 1 / (2x)^2, the mirror image of the upper face's term. At x = 0.5 the two faces
        // add 1 each; at 0.25 the lower one adds 4 and the upper about 0.44.
        faces += 0.25 / (x[k] * x[k]);
        const double upper = 2.0 - 2.0 * x[k];
        faces += 1.0 / (upper * upper);
    }
    double own = 0.0;
    for (int i = 0; i < n; ++i)
    {
        for (int j = i + 1; j < n; ++j)
        {
            const double d = x[i] - x[j];
            // Pushes the coordinates of one point apart from each other, which keeps it off the
            // cube's diagonals where two of them are equal.
            own += 1.0 / (d * d);
        }
    }
    return spread + pointTerms + faces + own;
}

int CGlobalCaseMap::PlaceMapPoint(double* point)
{
    const int n = m_nDimension;
    const auto size = static_cast<std::size_t>(n);
    std::vector<double> x(size);
    std::vector<double> step(size, 0.01);
    for (std::size_t k = 0; k < size; ++k)
        point[k] = x[k] = m_random.Next() / 32767.0;
    // `point` is the base, the best position accepted so far, with energy fBase; `x` is the trial
    // that explores around it, with fCurrent as the best energy of the current round.
    double fBase = MapEnergy(point);
    double fCurrent = fBase;
    int counter = 1;
    // Evaluates x; false when the evaluation limit was reached before it.
    double f = fCurrent;
    const auto evaluate = [&]() -> bool
    {
        // The energy is computed before the limit is tested, so the evaluation that hits the limit
        // is thrown away and `point` keeps the last base.
        f = MapEnergy(x.data());
        if (counter >= kMaxPlaceEvaluations)
            return false;
        ++counter;
        return true;
    };
    for (;;)
    {
        for (std::size_t k = 0; k < size; ++k)
        {
            const double t = x[k];
            // Each coordinate tries a step up, then a step down, and returns to its old value when
            // neither lowers the energy. An improvement is kept at once, so later coordinates
            // build on it.
            x[k] = ClampUnit(t + step[k]);
            if (!evaluate())
                return 0;
            if (f < fCurrent)
            {
                fCurrent = f;
                continue;
            }
            x[k] = ClampUnit(t - step[k]);
            if (!evaluate())
                return 0;
            if (f < fCurrent)
                fCurrent = f;
            else
                x[k] = t;
        }
        if (fCurrent < fBase)
        {
            for (std::size_t k = 0; k < size; ++k)
            {
                const double old = point[k];
                point[k] = x[k];
                // Having improved, the search leaps the same distance again: a base moving from
                // 0.30 to 0.31 puts the next trial at 0.32. The leap may be worse than the base;
                // the next round explores around it and is still judged against fBase.
                x[k] = ClampUnit(x[k] + (x[k] - old));
            }
            fBase = fCurrent;
            fCurrent = MapEnergy(x.data());
            continue;
        }
        double stepSquares = 0.0;
        for (const double s : step)
            stepSquares += s * s;
        if (stepSquares < 1e-8 && std::fabs(fBase - f) < 1e-4)
            return 1;
        for (double& s : step)
            if (s > 1e-4)
                s *= 0.5;
        // The trial may come from a failed leap, so the next round starts again from the base,
        // with the base's energy.
        std::copy(point, point + n, x.begin());
        fCurrent = fBase;
    }
}

int CGlobalCaseMap::BuildGlobalCaseMap(int count)
{
    m_output.clear();
    // Taken before the seeds below are added, so they do not reduce the number of points this
    // build places.
    const int storedBefore = static_cast<int>(m_stored.size());
    if (storedBefore >= count || m_lower.empty() || m_upper.empty() ||
        static_cast<int>(m_integerFlags.size()) != m_nDimension)
        return 0;
    const int n = m_nDimension;
    const auto size = static_cast<std::size_t>(n);

    int produced = 0;
    if (m_bWithAxialPoints)
    {
        std::vector<double> centre(size);
        for (std::size_t k = 0; k < size; ++k)
            centre[k] = m_lower[k] + (m_upper[k] - m_lower[k]) * 0.5;
        const auto axial = [&](std::size_t i, double bound)
        {
            std::vector<double> point = centre;
            point[i] = bound;
            for (int k = 0; k < n; ++k)
                point[static_cast<std::size_t>(k)] =
                    RoundIfWhole(k, point[static_cast<std::size_t>(k)]);
            // Axial points go to the output only; they are not stored and so do not repel the
            // points placed later.
            m_output.push_back(std::move(point));
        };
        for (std::size_t i = 0; i < size && produced < count; ++i)
        {
            axial(i, m_lower[i]);
            // The count can run out between the two bounds: with two parameters and a count of 3,
            // the second parameter gets its lower bound only.
            if (produced + 1 < count)
            {
                axial(i, m_upper[i]);
                produced += 2;
            }
            else
            {
                produced += 1;
            }
        }
    }

    if (m_stored.empty())
    {
        // Two fixed points on the diagonal give the first search something to be repelled by. They
        // are not part of the output.
        for (const double seed : {0.25, 0.75})
        {
            std::vector<double> unit(size, seed);
            std::vector<double> values(size);
            for (std::size_t k = 0; k < size; ++k)
                values[k] = m_lower[k] + (m_upper[k] - m_lower[k]) * seed;
            m_storedUnit.push_back(std::move(unit));
            m_stored.push_back(std::move(values));
        }
    }

    const int toPlace = count - produced - storedBefore;
    std::vector<double> unit(size);
    for (int i = 0; i < toPlace; ++i)
    {
        (void)PlaceMapPoint(unit.data());
        std::vector<double> values = ToParameterValues(unit);
        // The unrounded unit point is what repels later ones; rounding affects only the parameter
        // values. A point whose search gave up is used like any other.
        m_storedUnit.push_back(unit);
        m_stored.push_back(values);
        m_output.push_back(std::move(values));
    }
    return 1;
}
