// SIMPLE iterations of the steady laminar flow with its energy equation.
#include "external/solver/TFlowSolver.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace solver
{
namespace
{

double Hybrid(double d, double fIn)
{
    return std::max({fIn, d + 0.5 * fIn, 0.0});
}

/// The flow of a fan curve (flow, rise) where its rise equals `rise`, held to the curve's ends:
/// at the shut-off point when the rise is above that point's, at free delivery when below.
double CurveFlow(const std::vector<std::pair<double, double>>& points, double rise,
                 const std::pair<double, double>& shutOff,
                 const std::pair<double, double>& freeFlow)
{
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        const auto& [q0, p0] = points[i - 1];
        const auto& [q1, p1] = points[i];
        if ((rise - p0) * (rise - p1) <= 0.0 && p0 != p1)
            return q0 + (q1 - q0) * (rise - p0) / (p1 - p0);
    }
    return rise >= shutOff.second ? shutOff.first : freeFlow.first;
}

/// The false time step of a buoyant flow is also held to this share of the time the buoyant
/// velocity takes across the block: the swing of warm air rising and cool air sinking that
/// spans the block, however coarse its cells.
constexpr double kBuoyantTimeShare = 0.25;

/// The false time step of a steady run adapts to how the flow's residuals went over this many
/// iterations: it grows by kFalseTimeGrowth each iteration while they fell below
/// kSteadyProgress of what they were, and halves while they rose above kRisen times it (a
/// residual near the last places of single precision comes and goes by less).
constexpr std::size_t kProgressWindow = 10;
constexpr double kSteadyProgress = 0.9;
constexpr double kFalseTimeGrowth = 1.05;
constexpr double kRisen = 2.0;

/// The least share of relaxVelocity by which an inner fan's flow moves towards its curve.
constexpr double kSmallestFanShare = 1.0 / 64.0;

/// The share of its residual a linear solve leaves in an outer iteration of a flow (the
/// momentum's, and the energy's with them), and the energy's in one of the heat alone.
constexpr double kCoupledSolveReduction = 1e-2;
constexpr double kHeatSolveReduction = 1e-3;
/// The pressure correction's follows the flow's mass residual (relative to the early ones):
/// this share of it, within the bounds. Far from the answer the next iteration's momentum
/// moves the flow again, and digits beyond the loose bound are lost: a buoyant box packed
/// towards a block takes as many outer iterations to the precision, its early ones about half
/// the pressure steps. Near the answer the tight bound keeps the pressure from creeping on
/// after the residuals say that the run has settled.
constexpr double kPressureReductionShare = 0.1;
constexpr double kTightestPressureReduction = 1e-3;
constexpr double kLoosestPressureReduction = 1e-2;

/// An equation whose residual is below this share of the precision is settled.
constexpr double kSettledShare = 0.1;

/// Residuals are measured against the largest of the first iterations' ones.
constexpr int kScaleIterations = 5;

double Relative(double value, double& scale, int iteration)
{
    if (iteration <= kScaleIterations)
        scale = std::max(scale, value);
    return scale > 0.0 ? value / scale : 0.0;
}

} // namespace

template <typename Real>
TFlowSolver<Real>::TFlowSolver(const TBlockModel& model)
    : m_model(model), m_geometry(model), m_patches(model), m_plates(model), m_energy(model),
      m_turbulence(model, m_geometry)
{
    if (m_turbulence.Active())
        m_energy.SetTurbulence(&m_turbulence.EddyConductivity(), &m_turbulence.WallConductivity());
    const std::array<int, 3>& n = m_geometry.n;
    m_fluid.resize(model.CellCount());
    for (std::size_t c = 0; c < m_fluid.size(); ++c)
        m_fluid[c] = model.MaterialOf(c).fluid ? 1 : 0;
    m_t = m_energy.Start();
    m_temperatureSum = model.StartTemperatures();
    for (int a = 0; a < 3; ++a)
        if (n[a] > 0)
            m_extent = std::max(m_extent, model.lines[a].back() - model.lines[a].front());
    m_p.assign(model.CellCount(), Real(0));
    m_pressureSum.assign(model.CellCount(), 0.0);
    m_pc.assign(model.CellCount(), Real(0));
    for (int a = 0; a < 3; ++a)
    {
        m_u[a].assign(FaceCount(n, a), Real(0));
        m_velocitySum[a].assign(FaceCount(n, a), 0.0);
        m_d[a].assign(FaceCount(n, a), 0.0);
        m_flows.mass[a].assign(FaceCount(n, a), 0.0);
        m_momentum[a].Resize(n[0] + (a == 0), n[1] + (a == 1), n[2] + (a == 2));
    }
    m_pressure.Resize(n[0], n[1], n[2]);
    m_mass = CellMassSources(model, m_geometry);
    // A fan inside the block spreads its flow over its fluid faces.
    for (int a = 0; a < 3; ++a)
        m_fanU[a].assign(FaceCount(n, a), std::numeric_limits<double>::quiet_NaN());
    for (const TInnerFan& fan : model.innerFans)
    {
        const int a = fan.axis;
        std::vector<std::size_t> faces;
        if (a < 0 || a > 2 || fan.line <= 0 || fan.line >= n[a])
        {
            m_innerFanFaces.emplace_back();
            m_innerFanArea.push_back(0.0);
            m_innerFanFlow.push_back(fan.flow);
            continue;
        }
        double area = 0.0;
        std::array<int, 3> lo = fan.cells.lo, hi = fan.cells.hi;
        lo[a] = fan.line;
        hi[a] = fan.line + 1;
        for (int k = std::max(lo[2], 0); k < std::min(hi[2], n[2] + (a == 2)); ++k)
            for (int j = std::max(lo[1], 0); j < std::min(hi[1], n[1] + (a == 1)); ++j)
                for (int i = std::max(lo[0], 0); i < std::min(hi[0], n[0] + (a == 0)); ++i)
                {
                    std::array<int, 3> below{i, j, k};
                    below[a] -= 1;
                    if (!Fluid(i, j, k) || !Fluid(below[0], below[1], below[2]))
                        continue;
                    faces.push_back(FaceIndex(n, a, i, j, k));
                    area += m_geometry.Area(a, i, j, k);
                }
        m_innerFanFaces.push_back(std::move(faces));
        m_innerFanArea.push_back(area);
        m_innerFanFlow.push_back(fan.flow);
        DriveInnerFan(m_innerFanFlow.size() - 1);
    }
    m_innerFanShare.assign(m_innerFanFlow.size(), 1.0);
    m_innerFanStep.assign(m_innerFanFlow.size(), 0.0);
    SetUpSpreadFans();
    // The area of each patch's fluid faces: a fan's flow is spread over it.
    m_patchArea = FluidPatchAreas(model, m_geometry, m_patches);
    for (const TPatch& patch : model.patches)
        m_patchFlow.push_back(patch.value);
}

template <typename Real> void TFlowSolver<Real>::SetUpSpreadFans()
{
    const std::array<int, 3>& n = m_geometry.n;
    for (const TInnerFan& fan : m_model.innerFans)
    {
        const int a = fan.axis;
        std::vector<std::pair<std::size_t, double>> faces;
        const int first = std::max(fan.firstLine, 0);
        const int last = a >= 0 && a < 3 ? std::min(fan.lastLine, n[a]) : first;
        const double length = last > first ? m_model.lines[a][last] - m_model.lines[a][first] : 0;
        if (length > 0.0)
        {
            // Faces between two fluid cells from the box's first line to its last; each
            // takes the part of its control volume that lies in the box.
            std::array<int, 3> lo = fan.cells.lo, hi = fan.cells.hi;
            lo[a] = std::max(first, 1);
            hi[a] = std::min(last, n[a] - 1) + 1;
            for (int k = std::max(lo[2], 0); k < std::min(hi[2], n[2] + (a == 2)); ++k)
                for (int j = std::max(lo[1], 0); j < std::min(hi[1], n[1] + (a == 1)); ++j)
                    for (int i = std::max(lo[0], 0); i < std::min(hi[0], n[0] + (a == 0)); ++i)
                    {
                        std::array<int, 3> below{i, j, k};
                        below[a] -= 1;
                        if (!Fluid(i, j, k) || !Fluid(below[0], below[1], below[2]))
                            continue;
                        const int line = a == 0 ? i : (a == 1 ? j : k);
                        const double inside =
                            (line > first ? 0.5 * m_geometry.width[a][line - 1] : 0.0) +
                            (line < last ? 0.5 * m_geometry.width[a][line] : 0.0);
                        faces.emplace_back(FaceIndex(n, a, i, j, k),
                                           inside * m_geometry.Area(a, i, j, k));
                    }
        }
        m_spreadFaces.push_back(std::move(faces));
        m_spreadLength.push_back(length);
        m_spreadGradient.push_back(0.0);
    }
}

template <typename Real> void TFlowSolver<Real>::SpreadFans()
{
    for (int a = 0; a < 3; ++a)
        std::fill(m_spreadForce[a].begin(), m_spreadForce[a].end(), 0.0);
    for (std::size_t fan = 0; fan < m_spreadFaces.size(); ++fan)
    {
        const int a = m_model.innerFans[fan].axis;
        if (m_spreadFaces[fan].empty())
            continue;
        if (m_spreadForce[a].empty())
            m_spreadForce[a].assign(FaceCount(m_geometry.n, a), 0.0);
        for (const auto& [face, volume] : m_spreadFaces[fan])
            m_spreadForce[a][face] += m_spreadGradient[fan] * volume;
    }
}

template <typename Real> void TFlowSolver<Real>::DriveInnerFan(std::size_t fan)
{
    const int a = m_model.innerFans[fan].axis;
    if (m_innerFanArea[fan] <= 0.0)
        return;
    for (std::size_t f : m_innerFanFaces[fan])
        m_fanU[a][f] = m_innerFanFlow[fan] / m_innerFanArea[fan];
}

template <typename Real>
void TFlowSolver<Real>::SetFixed(std::array<std::vector<double>, 3> velocities,
                                 std::vector<double> pressures, std::vector<double> temperatures)
{
    // The held values stand in the fields at once: the neighbours' equations see them.
    for (int a = 0; a < 3; ++a)
        for (std::size_t f = 0; f < velocities[a].size() && f < m_u[a].size(); ++f)
            if (!std::isnan(velocities[a][f]))
            {
                m_u[a][f] = static_cast<Real>(velocities[a][f]);
                m_velocitySum[a][f] = velocities[a][f];
            }
    for (std::size_t c = 0; c < pressures.size() && c < m_p.size(); ++c)
        if (!std::isnan(pressures[c]))
        {
            m_p[c] = static_cast<Real>(pressures[c]);
            m_pressureSum[c] = pressures[c];
        }
    for (std::size_t c = 0; c < temperatures.size() && c < m_t.size(); ++c)
        if (!std::isnan(temperatures[c]))
        {
            m_t[c] = static_cast<Real>(temperatures[c]);
            m_temperatureSum[c] = temperatures[c];
        }
    m_fixedU = std::move(velocities);
    m_fixedP = std::move(pressures);
    m_energy.SetFixed(std::move(temperatures));
    UpdateFlows();
}

template <typename Real> std::vector<double> TFlowSolver<Real>::State() const
{
    std::vector<double> state{static_cast<double>(m_iteration), m_massScale};
    state.insert(state.end(), m_momentumScale.begin(), m_momentumScale.end());
    state.insert(state.end(), m_patchFlow.begin(), m_patchFlow.end());
    state.insert(state.end(), m_innerFanFlow.begin(), m_innerFanFlow.end());
    state.push_back(m_falseTimeGrowth);
    return state;
}

template <typename Real>
bool TFlowSolver<Real>::Fits(const std::vector<double>& temperatures,
                             const std::vector<double>& pressures,
                             const std::array<std::vector<double>, 3>& velocities) const
{
    const bool flow = !pressures.empty();
    if (temperatures.size() != m_t.size() || (flow && pressures.size() != m_p.size()))
        return false;
    for (int a = 0; a < 3; ++a)
        if (flow && velocities[a].size() != m_u[a].size())
            return false;
    return true;
}

template <typename Real>
bool TFlowSolver<Real>::Restore(const std::vector<double>& temperatures,
                                const std::vector<double>& pressures,
                                const std::array<std::vector<double>, 3>& velocities,
                                const std::vector<double>& state,
                                const std::vector<double>& turbulence)
{
    if (!Fits(temperatures, pressures, velocities))
        return false;
    const bool flow = !pressures.empty();
    auto take = [](std::vector<Real>& into, const std::vector<double>& from,
                   const std::vector<double>& held)
    {
        for (std::size_t i = 0; i < into.size(); ++i)
            if (i >= held.size() || std::isnan(held[i]))
                into[i] = static_cast<Real>(from[i]);
    };
    take(m_t, temperatures, m_energy.Fixed());
    const std::vector<double>& held = m_energy.Fixed();
    for (std::size_t c = 0; c < m_t.size(); ++c)
        m_temperatureSum[c] = c < held.size() && !std::isnan(held[c]) ? held[c] : temperatures[c];
    if (flow)
    {
        take(m_p, pressures, m_fixedP);
        for (std::size_t c = 0; c < m_p.size(); ++c)
            m_pressureSum[c] =
                c < m_fixedP.size() && !std::isnan(m_fixedP[c]) ? m_fixedP[c] : pressures[c];
        for (int a = 0; a < 3; ++a)
        {
            take(m_u[a], velocities[a], m_fixedU[a]);
            for (std::size_t f = 0; f < m_u[a].size(); ++f)
                m_velocitySum[a][f] = f < m_fixedU[a].size() && !std::isnan(m_fixedU[a][f])
                                          ? m_fixedU[a][f]
                                          : velocities[a][f];
        }
    }
    // A state of another case (other patches) or a damaged one is left: the residuals then
    // take their scales afresh. One kept before the false time step adapted lacks its growth
    // (the last value): the run goes on from the plain step.
    const std::size_t size = 5 + m_patchFlow.size() + m_innerFanFlow.size();
    const bool stateFits =
        (state.size() == size || state.size() == size + 1) &&
        std::all_of(state.begin(), state.end(), [](double v) { return std::isfinite(v); }) &&
        state[0] >= 0.0 && state[0] <= 1e9;
    if (stateFits)
    {
        m_falseTimeGrowth = state.size() > size
                                ? std::clamp(state[size], 1.0, std::max(falseTimeGrowthLimit, 1.0))
                                : 1.0;
        m_flowResiduals.clear();
        m_iteration = static_cast<int>(state[0]);
        m_massScale = state[1];
        std::copy(state.begin() + 2, state.begin() + 5, m_momentumScale.begin());
        const auto inner = state.begin() + 5 + static_cast<std::ptrdiff_t>(m_patchFlow.size());
        std::copy(state.begin() + 5, inner, m_patchFlow.begin());
        std::copy(inner, state.begin() + static_cast<std::ptrdiff_t>(size), m_innerFanFlow.begin());
        for (std::size_t fan = 0; fan < m_innerFanFlow.size(); ++fan)
            DriveInnerFan(fan);
    }
    UpdateFlows();
    if (flow && !turbulence.empty())
        (void)m_turbulence.Restore(turbulence);
    return true;
}

template <typename Real>
bool TFlowSolver<Real>::SolidPlate(int axis, const std::array<int, 3>& face) const
{
    const int plate = m_plates.At(axis, face[0], face[1], face[2]);
    return plate >= 0 && !m_model.plates[plate].porous;
}

template <typename Real>
inline double TFlowSolver<Real>::EdgeFaceVelocity(int a, std::size_t row,
                                                  const std::array<int, 3>& lo,
                                                  const std::array<int, 3>& hi,
                                                  const std::array<std::vector<double>, 3>& u)
{
    // A face on the block's edge: a fan's fixed flow, an opening's flow driven by the
    // pressure difference to the surroundings, or a wall.
    const bool high = hi[a] == m_geometry.n[a];
    const std::array<int, 3> c = high ? lo : hi;
    const int patchIndex =
        m_patches.At(static_cast<EFace>(2 * a + (high ? 1 : 0)), c[0], c[1], c[2]);
    const TPatch* patch = patchIndex >= 0 ? &m_model.patches[patchIndex] : nullptr;
    const double area = m_geometry.Area(a, c[0], c[1], c[2]);
    const std::size_t cell = m_model.Index(c[0], c[1], c[2]);
    const TMaterial& fluid = m_model.MaterialOf(cell);
    double value = 0.0;
    if (patch && patch->kind == EPatchKind::FixedFlow && m_patchArea[patchIndex] > 0)
        value = (high ? -1.0 : 1.0) * m_patchFlow[patchIndex] / m_patchArea[patchIndex];
    else if (patch && patch->kind == EPatchKind::Opening)
    {
        // One dynamic head is lost through an opening, either way, and what a vent's
        // resistance adds.
        const double uOld = u[a][row];
        const double loss = 1.0 + (patch->loss > 0.0 ? patch->loss : 0.0);
        const double aP = 0.5 * loss * fluid.density * std::abs(uOld) * area +
                          std::max(patch->linear, 0.0) * area +
                          fluid.viscosity * area / (0.5 * m_geometry.width[a][c[a]]);
        m_d[a][row] = area / aP;
        value = (high ? 1.0 : -1.0) * m_d[a][row] * m_pressureSum[cell];
    }
    return value;
}

template <typename Real>
inline void TFlowSolver<Real>::BoundaryShear(int bAxis, int side, const std::array<int, 3>& hi,
                                             double muArea, double fIn, double& sumNb,
                                             double& netOut) const
{
    const int patchIndex = m_patches.At(static_cast<EFace>(2 * bAxis + side), hi[0], hi[1], hi[2]);
    const EPatchKind kind =
        patchIndex >= 0 ? m_model.patches[patchIndex].kind : EPatchKind::Temperature;
    if (kind == EPatchKind::Symmetry)
        return;
    if (kind == EPatchKind::Opening)
    {
        // No shear; what flows out carries its momentum along, what flows in brings none.
        netOut += std::max(-fIn, 0.0);
        return;
    }
    // A wall (or a fan's inflow, which has no such component).
    const double wall = Hybrid(muArea / (0.5 * m_geometry.width[bAxis][hi[bAxis]]), fIn);
    sumNb += wall;
    netOut -= fIn;
}

template <typename Real>
void TFlowSolver<Real>::AssembleMomentum(int a, const std::array<std::vector<double>, 3>& u)
{
    const std::array<int, 3>& n = m_geometry.n;
    TStencil<Real>& s = m_momentum[a];
    std::vector<double>& source = m_momentumSource[a];
    source.resize(s.Size());
    // A fixed row keeps its value in double as well.
    const auto fix = [&](std::size_t row, double value)
    {
        s.Fix(row, static_cast<Real>(value));
        source[row] = value;
    };
    const double alpha = relaxVelocity;
    for (int k = 0; k < s.nz; ++k)
        for (int j = 0; j < s.ny; ++j)
            for (int i = 0; i < s.nx; ++i)
            {
                const std::array<int, 3> f{i, j, k};
                const std::size_t row = s.Index(i, j, k);
                std::array<int, 3> lo = f, hi = f;
                lo[a] -= 1;
                const bool fluidLo = Fluid(lo[0], lo[1], lo[2]);
                const bool fluidHi = Fluid(hi[0], hi[1], hi[2]);
                m_d[a][row] = 0.0;
                if (row < m_fixedU[a].size() && !std::isnan(m_fixedU[a][row]))
                {
                    fix(row, m_fixedU[a][row]);
                    continue;
                }
                if (!std::isnan(m_fanU[a][row]))
                {
                    fix(row, m_fanU[a][row]);
                    continue;
                }
                const int plate = m_plates.At(a, i, j, k);
                if (plate >= 0 && !m_model.plates[plate].porous)
                {
                    fix(row, 0.0); // no flow through a solid plate
                    continue;
                }
                if (fluidLo != fluidHi && (f[a] == 0 || f[a] == n[a]))
                {
                    fix(row, EdgeFaceVelocity(a, row, lo, hi, u));
                    continue;
                }
                if (!fluidLo || !fluidHi)
                {
                    fix(row, 0.0);
                    continue;
                }
                const std::size_t pLo = m_model.Index(lo[0], lo[1], lo[2]);
                const std::size_t pHi = m_model.Index(hi[0], hi[1], hi[2]);
                const TMaterial& mLo = m_model.MaterialOf(pLo);
                const TMaterial& mHi = m_model.MaterialOf(pHi);
                const double rho = 0.5 * (mLo.density + mHi.density);
                // The effective viscosities of the cells (laminar and eddy), and the one
                // that couples the control volume to a wall beside it.
                const std::vector<double>& muCell = m_turbulence.Viscosity();
                const double muWall =
                    0.5 * (m_turbulence.WallViscosity()[pLo] + m_turbulence.WallViscosity()[pHi]);
                const double beta = 0.5 * (mLo.expansion + mHi.expansion);
                const double wLo = m_geometry.width[a][lo[a]], wHi = m_geometry.width[a][hi[a]];
                const double delta = 0.5 * (wLo + wHi);
                const double area = m_geometry.Area(a, hi[0], hi[1], hi[2]);
                const double volume = delta * area;

                double sumNb = 0.0, netOut = 0.0, b = 0.0;
                double nb[6] = {0, 0, 0, 0, 0, 0};
                // Along the component: the control volume's faces are the cell centres.
                for (int side = 0; side < 2; ++side)
                {
                    std::array<int, 3> o = f;
                    o[a] += side ? 1 : -1;
                    const std::size_t other = s.Index(o[0], o[1], o[2]);
                    const double mass = rho * 0.5 * (u[a][row] + u[a][other]) * area;
                    const double fIn = side ? -mass : mass;
                    const double d = muCell[side ? pHi : pLo] * area / (side ? wHi : wLo);
                    nb[2 * a + side] = Hybrid(d, fIn);
                    sumNb += nb[2 * a + side];
                    netOut -= fIn;
                }
                // Across the other two axes: the faces lie on the grid lines, half on each
                // of the two cells the control volume spans.
                for (int bAxis = 0; bAxis < 3; ++bAxis)
                {
                    if (bAxis == a)
                        continue;
                    const int cAxis = 3 - a - bAxis;
                    const double faceArea = delta * m_geometry.width[cAxis][f[cAxis]];
                    for (int side = 0; side < 2; ++side)
                    {
                        std::array<int, 3> lineLo = lo, lineHi = hi; // faces of the b velocity
                        lineLo[bAxis] += side;
                        lineHi[bAxis] += side;
                        const std::array<int, 3>& nbAxis = n;
                        const double vLo =
                            u[bAxis][FaceIndex(nbAxis, bAxis, lineLo[0], lineLo[1], lineLo[2])];
                        const double vHi =
                            u[bAxis][FaceIndex(nbAxis, bAxis, lineHi[0], lineHi[1], lineHi[2])];
                        const double mass = rho * (0.5 * wLo * vLo + 0.5 * wHi * vHi) *
                                            m_geometry.width[cAxis][f[cAxis]];
                        const double fIn = side ? -mass : mass;
                        std::array<int, 3> o = f;
                        o[bAxis] += side ? 1 : -1;
                        std::array<int, 3> oLo = o;
                        oLo[a] -= 1;
                        const bool inside = o[bAxis] >= 0 && o[bAxis] < n[bAxis];
                        if (inside && !(Fluid(oLo[0], oLo[1], oLo[2]) && Fluid(o[0], o[1], o[2])))
                        {
                            // The neighbour lies in a solid: the wall is the cells' common
                            // face, half a cell away, not the neighbour's centre.
                            sumNb += Hybrid(
                                muWall * faceArea / (0.5 * m_geometry.width[bAxis][f[bAxis]]), fIn);
                            netOut -= fIn;
                            continue;
                        }
                        if (inside)
                        {
                            // A plate on the face (beside one or both of the cells) is a
                            // wall there, half a cell away.
                            const double plated =
                                0.5 * (SolidPlate(bAxis, lineLo) + SolidPlate(bAxis, lineHi));
                            if (plated > 0.0)
                                sumNb += plated * muWall * faceArea /
                                         (0.5 * m_geometry.width[bAxis][f[bAxis]]);
                            const double distance = std::abs(m_geometry.centre[bAxis][o[bAxis]] -
                                                             m_geometry.centre[bAxis][f[bAxis]]);
                            const double mu =
                                0.25 * (muCell[pLo] + muCell[pHi] +
                                        muCell[m_model.Index(oLo[0], oLo[1], oLo[2])] +
                                        muCell[m_model.Index(o[0], o[1], o[2])]);
                            const double coupling =
                                (1.0 - plated) * Hybrid(mu * faceArea / distance, fIn);
                            nb[2 * bAxis + side] = coupling;
                            sumNb += coupling;
                            netOut -= fIn;
                            continue;
                        }
                        BoundaryShear(bAxis, side, hi, muWall * faceArea, fIn, sumNb, netOut);
                    }
                }
                // A wall's coupling stays in sumNb only: the wall's velocity is 0. A net
                // inflow during the iterations must not weaken the centre coefficient.
                double aP = sumNb + std::max(netOut, 0.0);
                b += (m_pressureSum[pLo] - m_pressureSum[pHi]) * area;
                const double tFace = 0.5 * (m_temperatureSum[pLo] + m_temperatureSum[pHi]);
                b -= rho * beta * (tFace - m_model.referenceTemperature) * m_model.gravity[a] *
                     volume;
                if (!m_spreadForce[a].empty())
                    b += m_spreadForce[a][row]; // a fan's rise spread over its box
                for (const TPorousBox& porous : m_model.porous)
                {
                    const int inside = (porous.cells.Contains(lo[0], lo[1], lo[2]) ? 1 : 0) +
                                       (porous.cells.Contains(hi[0], hi[1], hi[2]) ? 1 : 0);
                    if (inside)
                        aP += 0.5 * inside *
                              (porous.linear[a] +
                               porous.quadratic[a] * 0.5 * rho * std::abs(u[a][row])) *
                              volume;
                }
                if (plate >= 0)
                    aP += (0.5 * m_model.plates[plate].loss * rho * std::abs(u[a][row]) +
                           m_model.plates[plate].linear) *
                          area;
                if (m_timeStep > 0.0 && !m_stepVelocity[a].empty())
                {
                    // A transient run's time step: the inertia towards the step's start.
                    const double inertia = rho * volume / m_timeStep;
                    aP += inertia;
                    b += inertia * m_stepVelocity[a][row];
                }
                const double physical = aP; // what multiplies the velocity at the end
                if (m_falseVelocity > 0.0)
                {
                    // The false time step's inertia, towards the last iterate: it vanishes
                    // where the iterations settle, so the steady solution stays as it is.
                    const int bAxis = (a + 1) % 3, cAxis = (a + 2) % 3;
                    const double h = std::min({delta, m_geometry.width[bAxis][f[bAxis]],
                                               m_geometry.width[cAxis][f[cAxis]]});
                    const double inertia =
                        rho * volume *
                        ((m_falseVelocity + std::abs(static_cast<double>(u[a][row]))) /
                             (falseTimeCourant * h) +
                         m_falseVelocity / (kBuoyantTimeShare * m_extent));
                    aP += inertia;
                }
                // The false inertia and the under-relaxation add to the centre what they add to
                // the source times the last iterate, so that both vanish where the iterations
                // settle. The solve's centre is rounded to the precision, and the source takes
                // the same rounded value: the part of the rounding the two left apart would
                // stay in the residual and come and go with the smallest change of the flow,
                // and the cells' mass balances would never settle below it.
                const double relaxed = static_cast<double>(static_cast<Real>(aP / alpha));
                b += (relaxed - physical) * u[a][row];
                m_d[a][row] = area / relaxed;
                s.SetRow(row, relaxed, nb, b);
                source[row] = b;
            }
}

template <typename Real> double TFlowSolver<Real>::CorrectPressure()
{
    const std::array<int, 3>& n = m_geometry.n;
    TStencil<Real>& s = m_pressure;
    double imbalance = 0.0;
    bool anchored = false;
    std::size_t firstFluid = s.Size();
    for (int k = 0; k < n[2]; ++k)
        for (int j = 0; j < n[1]; ++j)
            for (int i = 0; i < n[0]; ++i)
            {
                const std::size_t p = m_model.Index(i, j, k);
                if (!m_fluid[p])
                {
                    s.Fix(p, Real(0));
                    continue;
                }
                if (p < m_fixedP.size() && !std::isnan(m_fixedP[p]))
                {
                    // A held pressure fixes the level, as the surroundings do.
                    s.Fix(p, Real(0));
                    anchored = true;
                    continue;
                }
                firstFluid = std::min(firstFluid, p);
                const std::array<int, 3> c{i, j, k};
                double aP = 0.0, b = 0.0;
                double nb[6] = {0, 0, 0, 0, 0, 0};
                const double rho = m_model.MaterialOf(p).density;
                for (int a = 0; a < 3; ++a)
                {
                    const double area = m_geometry.Area(a, i, j, k);
                    for (int side = 0; side < 2; ++side)
                    {
                        std::array<int, 3> face = c;
                        face[a] += side;
                        const std::size_t fi = FaceIndex(n, a, face[0], face[1], face[2]);
                        const double mass = rho * m_velocitySum[a][fi] * area;
                        b += side ? -mass : mass;
                        const double coupling = rho * m_d[a][fi] * area;
                        std::array<int, 3> o = c;
                        o[a] += side ? 1 : -1;
                        if (Fluid(o[0], o[1], o[2]))
                            nb[2 * a + side] = coupling;
                        else if (coupling > 0.0)
                            anchored = true; // an opening: the surroundings' pressure is fixed
                        aP += coupling;
                    }
                }
                b += m_mass.Net(p); // what a flow source puts in must flow out
                imbalance += std::abs(b);
                s.SetRow(p, aP > 0.0 ? aP : 1.0, nb, b);
            }
    // A closed block fixes the pressure only up to a constant: tie one cell to its old value.
    if (!anchored && firstFluid < s.Size())
        s.aP[firstFluid] *= Real(2);
    std::fill(m_pc.begin(), m_pc.end(), Real(0));
    const double residual = Relative(imbalance, m_massScale, m_iteration);
    if (!Settled(residual))
    {
        m_pressureSolver.Setup(s);
        const double reduction = std::clamp(kPressureReductionShare * residual,
                                            kTightestPressureReduction, kLoosestPressureReduction);
        m_solves[1] = m_pressureSolver.Solve(m_pc, reduction, 200);
    }

    for (int a = 0; a < 3; ++a)
    {
        const TStencil<Real>& mom = m_momentum[a];
        for (int k = 0; k < mom.nz; ++k)
            for (int j = 0; j < mom.ny; ++j)
                for (int i = 0; i < mom.nx; ++i)
                {
                    const std::size_t fi = mom.Index(i, j, k);
                    if (m_d[a][fi] == 0.0)
                        continue;
                    std::array<int, 3> lo{i, j, k}, hi{i, j, k};
                    lo[a] -= 1;
                    const double pLo =
                        Fluid(lo[0], lo[1], lo[2])
                            ? static_cast<double>(m_pc[m_model.Index(lo[0], lo[1], lo[2])])
                            : 0.0;
                    const double pHi =
                        Fluid(hi[0], hi[1], hi[2])
                            ? static_cast<double>(m_pc[m_model.Index(hi[0], hi[1], hi[2])])
                            : 0.0;
                    m_velocitySum[a][fi] += m_d[a][fi] * (pLo - pHi);
                    m_u[a][fi] = static_cast<Real>(m_velocitySum[a][fi]);
                }
    }
    for (std::size_t p = 0; p < m_p.size(); ++p)
        if (m_fluid[p])
        {
            m_pressureSum[p] += relaxPressure * m_pc[p];
            m_p[p] = static_cast<Real>(m_pressureSum[p]);
        }
    return imbalance;
}

template <typename Real> void TFlowSolver<Real>::UpdateFlows()
{
    for (int a = 0; a < 3; ++a)
    {
        const TStencil<Real>& mom = m_momentum[a];
        for (int k = 0; k < mom.nz; ++k)
            for (int j = 0; j < mom.ny; ++j)
                for (int i = 0; i < mom.nx; ++i)
                {
                    std::array<int, 3> lo{i, j, k}, hi{i, j, k};
                    lo[a] -= 1;
                    const bool fLo = Fluid(lo[0], lo[1], lo[2]), fHi = Fluid(hi[0], hi[1], hi[2]);
                    const std::size_t fi = mom.Index(i, j, k);
                    if (!fLo && !fHi)
                    {
                        m_flows.mass[a][fi] = 0.0;
                        continue;
                    }
                    const std::array<int, 3>& c = fHi ? hi : lo;
                    const double rho =
                        fLo && fHi
                            ? 0.5 *
                                  (m_model.MaterialOf(m_model.Index(lo[0], lo[1], lo[2])).density +
                                   m_model.MaterialOf(m_model.Index(hi[0], hi[1], hi[2])).density)
                            : m_model.MaterialOf(m_model.Index(c[0], c[1], c[2])).density;
                    m_flows.mass[a][fi] =
                        rho * m_velocitySum[a][fi] * m_geometry.Area(a, c[0], c[1], c[2]);
                }
    }
}

template <typename Real> double TFlowSolver<Real>::UpdateFans()
{
    const std::array<int, 3>& n = m_geometry.n;
    double change = 0.0;
    for (const TFanCurve& curve : m_model.fanCurves)
    {
        if (curve.patch >= m_model.patches.size() || curve.points.size() < 2)
            continue;
        const TPatch& patch = m_model.patches[curve.patch];
        // The mean pressure inside the patch: what an intake fan works up to from the
        // surroundings' 0, and an exhaust fan down from.
        const int axis = FaceAxis(patch.face);
        const int layer = FaceIsHigh(patch.face) ? n[axis] - 1 : 0;
        double sum = 0.0, area = 0.0;
        const int b = (axis + 1) % 3, c2 = (axis + 2) % 3;
        for (int s1 = std::max(0, patch.cells.lo[b]); s1 < std::min(n[b], patch.cells.hi[b]); ++s1)
            for (int s2 = std::max(0, patch.cells.lo[c2]); s2 < std::min(n[c2], patch.cells.hi[c2]);
                 ++s2)
            {
                std::array<int, 3> c{};
                c[axis] = layer;
                c[b] = s1;
                c[c2] = s2;
                if (!Fluid(c[0], c[1], c[2]) ||
                    m_patches.At(patch.face, c[0], c[1], c[2]) != static_cast<int>(curve.patch))
                    continue;
                const double a = m_geometry.Area(axis, c[0], c[1], c[2]);
                sum += a * m_pressureSum[m_model.Index(c[0], c[1], c[2])];
                area += a;
            }
        if (area <= 0.0)
            continue;
        const auto& points = curve.points;
        const bool intake = points.back().first > 0.0;
        const double rise = (intake ? 1.0 : -1.0) * sum / area;
        // The curve's rise falls as the flow grows away from 0: find where it equals `rise`,
        // held to the curve's ends.
        const double target = CurveFlow(points, rise, intake ? points.front() : points.back(),
                                        intake ? points.back() : points.front());
        double& flow = m_patchFlow[curve.patch];
        const double step = relaxVelocity * (target - flow);
        flow += step;
        const double range = std::abs(points.back().first - points.front().first);
        change = std::max(change, range > 0.0 ? std::abs(step) / range : 0.0);
    }
    // A fan inside the block works against the pressure difference across its faces.
    bool spread = false;
    for (std::size_t fan = 0; fan < m_innerFanFlow.size(); ++fan)
    {
        const TInnerFan& model = m_model.innerFans[fan];
        const auto& points = model.curve;
        const bool fillsBox = !m_spreadFaces[fan].empty();
        if ((points.size() < 2 && !fillsBox) || m_innerFanArea[fan] <= 0.0)
            continue;
        const int a = model.axis;
        double difference = 0.0;
        std::array<int, 3> from = model.cells.lo, to = model.cells.hi;
        from[a] = model.line; // the cells on the fan's high side, once across its plane
        to[a] = model.line + 1;
        for (int k = std::max(from[2], 0); k < std::min(to[2], n[2]); ++k)
            for (int j = std::max(from[1], 0); j < std::min(to[1], n[1]); ++j)
                for (int i = std::max(from[0], 0); i < std::min(to[0], n[0]); ++i)
                {
                    const std::array<int, 3> hi{i, j, k};
                    std::array<int, 3> lo = hi;
                    lo[a] -= 1;
                    if (!Fluid(hi[0], hi[1], hi[2]) || !Fluid(lo[0], lo[1], lo[2]))
                        continue;
                    difference += m_geometry.Area(a, hi[0], hi[1], hi[2]) *
                                  (m_pressureSum[m_model.Index(hi[0], hi[1], hi[2])] -
                                   m_pressureSum[m_model.Index(lo[0], lo[1], lo[2])]);
                }
        // A fan that fills a box: the force along the box takes over the jump at its plane
        // until its whole rise is spread over the box.
        const double jump = difference / m_innerFanArea[fan];
        double forced = 0.0;
        if (fillsBox)
        {
            forced = m_spreadGradient[fan] * m_spreadLength[fan];
            m_spreadGradient[fan] += relaxVelocity * jump / m_spreadLength[fan];
            spread = true;
        }
        if (points.size() < 2)
            continue;
        const double sign = model.flow < 0.0 ? -1.0 : 1.0;
        const double rise = sign * (jump + forced);
        const double target = sign * CurveFlow(points, rise, points.front(), points.back());
        double& share = m_innerFanShare[fan];
        double step = relaxVelocity * share * (target - m_innerFanFlow[fan]);
        if (step * m_innerFanStep[fan] < 0.0 && share > kSmallestFanShare)
        {
            share *= 0.5;
            step *= 0.5;
        }
        m_innerFanStep[fan] = step;
        m_innerFanFlow[fan] += step;
        DriveInnerFan(fan);
        const double range = std::abs(points.back().first - points.front().first);
        change = std::max(change, range > 0.0 ? std::abs(step) / range : 0.0);
    }
    if (spread)
        SpreadFans();
    return std::max(change, UpdateTemperatureFans());
}

template <typename Real> double TFlowSolver<Real>::UpdateTemperatureFans()
{
    const std::array<int, 3>& n = m_geometry.n;
    double change = 0.0;
    for (const TFanTemperatureTable& table : m_model.fanTables)
    {
        // The fluid cells beside the fan: inside a patch, or on both sides of an inner fan.
        TCellBox cells;
        int axis = 0;
        double* flow = nullptr;
        if (table.inner && table.fan < m_innerFanFlow.size())
        {
            const TInnerFan& fan = m_model.innerFans[table.fan];
            axis = fan.axis;
            cells = fan.cells;
            cells.lo[axis] = fan.line - 1;
            cells.hi[axis] = fan.line + 1;
            flow = &m_innerFanFlow[table.fan];
        }
        else if (!table.inner && table.fan < m_patchFlow.size())
        {
            const TPatch& patch = m_model.patches[table.fan];
            axis = FaceAxis(patch.face);
            cells = patch.cells;
            cells.lo[axis] = FaceIsHigh(patch.face) ? n[axis] - 1 : 0;
            cells.hi[axis] = cells.lo[axis] + 1;
            flow = &m_patchFlow[table.fan];
        }
        if (!flow || table.flow.points.empty())
            continue;
        double sum = 0.0, volume = 0.0;
        for (int k = std::max(cells.lo[2], 0); k < std::min(cells.hi[2], n[2]); ++k)
            for (int j = std::max(cells.lo[1], 0); j < std::min(cells.hi[1], n[1]); ++j)
                for (int i = std::max(cells.lo[0], 0); i < std::min(cells.hi[0], n[0]); ++i)
                    if (Fluid(i, j, k))
                    {
                        sum += m_geometry.Volume(i, j, k) * m_t[m_model.Index(i, j, k)];
                        volume += m_geometry.Volume(i, j, k);
                    }
        if (volume <= 0.0)
            continue;
        const double target = table.sign * table.flow.At(sum / volume);
        const double step = relaxVelocity * (target - *flow);
        *flow += step;
        if (table.inner)
            DriveInnerFan(table.fan);
        double lo = table.flow.points.front().second, hi = lo;
        for (const auto& point : table.flow.points)
        {
            lo = std::min(lo, point.second);
            hi = std::max(hi, point.second);
        }
        const double range = hi - lo > 0.0 ? hi - lo : std::max(std::abs(hi), 1e-30);
        change = std::max(change, std::abs(step) / range);
    }
    return change;
}

template <typename Real> double TFlowSolver<Real>::FalseTimeVelocity() const
{
    // With the temperatures held or the flow alone, the buoyancy does not move between the
    // iterations: the under-relaxation alone settles the flow.
    if (!(falseTimeCourant > 0.0) || !solveFlow || !solveHeat || m_t.empty())
        return 0.0;
    const double g = std::sqrt(m_model.gravity[0] * m_model.gravity[0] +
                               m_model.gravity[1] * m_model.gravity[1] +
                               m_model.gravity[2] * m_model.gravity[2]);
    double beta = 0.0;
    for (std::size_t c = 0; c < m_fluid.size(); ++c)
        if (m_fluid[c])
            beta = std::max(beta, m_model.MaterialOf(c).expansion);
    const auto [lo, hi] = std::minmax_element(m_t.begin(), m_t.end());
    const double span = static_cast<double>(*hi) - static_cast<double>(*lo);
    const double squared = g * beta * span * m_extent;
    return squared > 0.0 && std::isfinite(squared) ? std::sqrt(squared) : 0.0;
}

template <typename Real> void TFlowSolver<Real>::AdaptFalseTime(const TResiduals& residuals)
{
    // The false time step damps the swing of the temperatures and a buoyant flow while both
    // still move; the steady state does not depend on it. Once the flow's residuals fall
    // steadily the swing is damped, and a step that stays that short only slows the flow's
    // own settling (a weak flow, as radiation leaves, takes many short steps to settle). So
    // the step grows while they fall and is cut back as soon as they rise. A transient run's
    // inner iterations keep the plain step: their residuals start afresh every time step.
    if (m_timeStep > 0.0 || m_falseVelocity <= 0.0 || m_iteration <= kScaleIterations)
    {
        m_flowResiduals.clear();
        return;
    }
    m_flowResiduals.push_back(std::max(
        {residuals.mass, residuals.momentum[0], residuals.momentum[1], residuals.momentum[2]}));
    if (m_flowResiduals.size() > kProgressWindow + 1)
        m_flowResiduals.erase(m_flowResiduals.begin());
    if (m_flowResiduals.size() <= kProgressWindow)
        return;
    const double now = m_flowResiduals.back(), before = m_flowResiduals.front();
    if (now < kSteadyProgress * before)
        m_falseTimeGrowth =
            std::min(m_falseTimeGrowth * kFalseTimeGrowth, std::max(falseTimeGrowthLimit, 1.0));
    else if (now > kRisen * before)
        m_falseTimeGrowth = std::max(1.0, 0.5 * m_falseTimeGrowth);
}

template <typename Real> bool TFlowSolver<Real>::Settled(double residual) const
{
    // The residuals' scales are taken in the first iterations: none is settled before.
    return m_iteration > kScaleIterations && residual < kSettledShare * precision;
}

template <typename Real> void TFlowSolver<Real>::BeginTimeStep(double step)
{
    m_timeStep = step;
    if (!(step > 0.0))
    {
        m_energy.SetTimeStep({});
        return;
    }
    if (m_capacity.empty())
        m_capacity = m_energy.Capacities();
    if (solveFlow)
        m_stepVelocity = m_velocitySum;
    TTimeStepTerm term;
    term.step = step;
    term.capacity = m_capacity;
    term.previous = m_temperatureSum;
    m_energy.SetTimeStep(std::move(term));
}

template <typename Real> void TFlowSolver<Real>::SetTime(double time)
{
    m_energy.SetTime(time);
    for (const TFanTemperatureTable& table : m_model.fanTimeTables)
    {
        if (table.flow.points.empty())
            continue;
        const double flow = table.sign * table.flow.At(time);
        if (table.inner && table.fan < m_innerFanFlow.size())
        {
            m_innerFanFlow[table.fan] = flow;
            DriveInnerFan(table.fan);
        }
        else if (!table.inner && table.fan < m_patchFlow.size())
            m_patchFlow[table.fan] = flow;
    }
}

template <typename Real> TResiduals TFlowSolver<Real>::Iterate()
{
    ++m_iteration;
    TResiduals residuals;
    m_solves = {};
    // A longer false time step is a slower false velocity.
    m_falseVelocity = FalseTimeVelocity() / (m_timeStep > 0.0 ? 1.0 : m_falseTimeGrowth);
    if (solveFlow)
    {
        const double fanChange = m_iteration > 1 ? UpdateFans() : 0.0;
        const std::array<std::vector<double>, 3> u = m_velocitySum;
        for (int a = 0; a < 3; ++a)
        {
            if (m_geometry.n[a] <= 0)
                continue;
            AssembleMomentum(a, u);
            // The solve finds the change of the velocities from the residual of the double
            // ones: single precision then rounds the change, not the velocities, whose last
            // place would otherwise be the floor of the residuals.
            TStencil<Real>& s = m_momentum[a];
            std::vector<double>& velocity = m_velocitySum[a];
            const double sum = ResidualInto(s, s, m_momentumSource[a], velocity);
            residuals.momentum[a] = Relative(sum, m_momentumScale[a], m_iteration);
            if (!Settled(residuals.momentum[a]))
            {
                std::vector<Real> change(velocity.size(), Real(0));
                m_momentumSolver[a].Setup(s);
                m_solves[2 + a] = m_momentumSolver[a].Solve(change, kCoupledSolveReduction, 50);
                for (std::size_t f = 0; f < velocity.size(); ++f)
                {
                    velocity[f] += change[f];
                    m_u[a][f] = static_cast<Real>(velocity[f]);
                }
            }
        }
        residuals.mass = std::max(Relative(CorrectPressure(), m_massScale, m_iteration), fanChange);
        UpdateFlows();
        if (m_turbulence.Active())
            m_turbulence.Update(m_velocitySum, m_flows, m_fixedP);
        AdaptFalseTime(residuals);
    }
    if (solveHeat)
    {
        const std::vector<double> before = m_temperatureSum;
        // With the flow, each iteration's energy solve answers a flow that the next one moves
        // again: as the momentum's, it only needs to take off the bulk of its residual. Alone,
        // the heat's iterations settle as fast as its solves go.
        m_solves[0] = m_energy.SolveChange(m_temperatureSum,
                                           solveFlow ? kCoupledSolveReduction : kHeatSolveReduction,
                                           solveFlow ? &m_flows : nullptr);
        double change = 0.0, lo = m_t.empty() ? 0.0 : m_temperatureSum[0], hi = lo;
        for (std::size_t c = 0; c < m_t.size(); ++c)
        {
            m_t[c] = static_cast<Real>(m_temperatureSum[c]);
            change = std::max(change, std::abs(m_temperatureSum[c] - before[c]));
            lo = std::min(lo, m_temperatureSum[c]);
            hi = std::max(hi, m_temperatureSum[c]);
        }
        // Changes count against the field's span, but a field of (nearly) one temperature
        // has no span to speak of: there the measure is a millikelvin, or what the precision
        // resolves at these temperatures (a few units in the last place of single precision
        // come and go each iteration), or rounding noise would keep the run from settling.
        constexpr double kSmallestSpan = 1e-3;
        constexpr double kResolvedSteps = 1e4;
        const double resolved = kResolvedSteps * std::numeric_limits<Real>::epsilon() *
                                std::max(std::abs(lo), std::abs(hi));
        residuals.temperature = change / std::max({hi - lo, kSmallestSpan, resolved});
    }
    return residuals;
}

template <typename Real> int TFlowSolver<Real>::Run(double precision, int maxIterations)
{
    this->precision = precision;
    int iteration = 0;
    while (iteration < maxIterations)
    {
        const TResiduals r = Iterate();
        ++iteration;
        const double worst =
            std::max({r.mass, r.momentum[0], r.momentum[1], r.momentum[2], r.temperature});
        if (iteration > kScaleIterations && worst < precision)
            break;
    }
    if (solveHeat)
    {
        m_energy.SolveChange(m_temperatureSum, sizeof(Real) == 8 ? 1e-12 : 1e-6,
                             solveFlow ? &m_flows : nullptr, true);
        for (std::size_t c = 0; c < m_t.size(); ++c)
            m_t[c] = static_cast<Real>(m_temperatureSum[c]);
    }
    return iteration;
}

template class TFlowSolver<float>;
template class TFlowSolver<double>;

} // namespace solver
