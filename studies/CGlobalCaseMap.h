// CGlobalCaseMap: the space-filling points of an optimisation study's first cases. Each new
// point minimises a repulsion energy against the points placed before it (a pattern search
// from a random start in the unit cube); optionally the map begins with the axial points (the
// box's centre with one parameter at a bound). Whole-valued parameters are rounded.
#pragma once

#include <cstdint>
#include <vector>

/// A whole value: floor(v + 0.5) as a 32-bit integer (halves round up); values beyond the
/// 32-bit range stay at its ends.
double RoundWholeValue(double value);

/// The pseudo-random sequence of the map's start points: values 0 to 32767, the same sequence
/// for the same seed on every platform.
class CMapRandom
{
public:
    explicit CMapRandom(std::uint32_t seed = 1) : m_state(seed) {}
    void Seed(std::uint32_t seed) { m_state = seed; }
    /// The next value, 0 to 32767.
    int Next();

private:
    std::uint32_t m_state;
};

class CGlobalCaseMap
{
public:
    explicit CGlobalCaseMap(bool withAxialPoints);

    /// Forgets bounds and points, then makes room for `n` parameters (bounds undefined until
    /// set) with n integer flags of 0.
    void SetDimension(int n);
    int GetDimension() const { return m_nDimension; }
    /// Nothing for a parameter outside the dimension.
    void SetBounds(int i, double lower, double upper);
    /// Nonzero: parameter i takes whole values. Nothing outside the dimension.
    void SetIntegerFlag(int i, int flag);
    /// Seeds the start points' generator.
    void SetSeed(std::uint32_t seed) { m_random.Seed(seed); }

    /// Replaces the output by `count` points less the points stored before: the axial points
    /// first when asked for, then space-filling ones. 0 (no output) when as many points are
    /// stored already, without bounds, or when the integer flags do not match the dimension.
    int BuildGlobalCaseMap(int count);
    int GetOutputCount() const { return static_cast<int>(m_output.size()); }
    /// Value of parameter `j` of output point `i` (both valid), in parameter units.
    double GetValue(int i, int j) const { return m_output[i][j]; }
    /// The points that repel new ones, in unit coordinates.
    const std::vector<std::vector<double>>& GetStoredUnitPoints() const { return m_storedUnit; }

    /// Searches one new unit point into `point` (n values): 1 when the search converged, 0
    /// when it gave up at its evaluation limit (the last base point is written anyway).
    int PlaceMapPoint(double* point);
    /// The repulsion energy of a unit point against the stored unit points, the cube's faces
    /// and its own coordinates; a zero distance gives an infinite term.
    double MapEnergy(const double* x) const;

    /// Forgets everything: dimension 0.
    void Clear();

    /// How often MapEnergy ran on this builder, for measuring a build against its energy.
    long long GetEnergyEvaluationCount() const { return m_nEnergyEvaluations; }

private:
    /// Parameter values of a unit point; whole-valued ones rounded.
    std::vector<double> ToParameterValues(const std::vector<double>& unit) const;
    double RoundIfWhole(int i, double value) const;

    int m_nDimension = 0;
    std::vector<double> m_lower;
    std::vector<double> m_upper;
    std::vector<int> m_integerFlags;
    std::vector<std::vector<double>> m_stored;
    std::vector<std::vector<double>> m_storedUnit;
    std::vector<std::vector<double>> m_output;
    bool m_bWithAxialPoints;
    CMapRandom m_random;
    /// A statistic, not part of the map's state: counted by the const energy.
    mutable long long m_nEnergyEvaluations = 0;
};
