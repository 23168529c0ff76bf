// The eddy viscosity of the algebraic and the Spalart-Allmaras models, and the law of the
// wall at the cells next to walls.
#include "external/solver/TTurbulenceModel.h"

#include "external/solver/TFlowSources.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace solver
{
namespace
{

constexpr double kKarman = 0.41;
/// The log law's additive constant: u+ = ln(y+) / kappa + B.
constexpr double kLogB = 5.2;
/// Where the viscous sublayer gives way to the log layer.
constexpr double kSublayer = 11.06;

// Spalart and Allmaras' constants.
constexpr double kCb1 = 0.1355, kCb2 = 0.622, kSigma = 2.0 / 3.0, kCv1 = 7.1;
constexpr double kCw2 = 0.3, kCw3 = 2.0, kCt3 = 1.2, kCt4 = 0.5;
const double kCw1 = kCb1 / (kKarman * kKarman) + (1.0 + kCb2) / kSigma;

/// How much of a new eddy viscosity the effective viscosity takes each update: the momentum
/// and the eddy viscosity would otherwise push each other about.
constexpr double kRelaxViscosity = 0.7;
/// The under-relaxation of the transport equation.
constexpr double kRelaxTransport = 0.7;

/// A length scale of the eddies entering through an opening: this share of its size.
constexpr double kInflowLengthShare = 0.07;

double TransportCoupling(double d, double fIn) { return std::max({fIn, d + 0.5 * fIn, 0.0}); }

/// The thermal law of the wall: T+ at y+ for the molecular Prandtl number `pr`, after Kader's
/// blend of the conduction sublayer's Pr y+ and the logarithmic layer's profile.
double TPlus(double yPlus, double pr)
{
    const double beta = std::pow(3.85 * std::cbrt(pr) - 1.3, 2.0) + 2.12 * std::log(pr);
    const double gamma = 0.01 * std::pow(pr * yPlus, 4.0) / (1.0 + 5.0 * pr * pr * pr * yPlus);
    const double log = 2.12 * std::log(1.0 + yPlus) + beta;
    return pr * yPlus * std::exp(-gamma) + (gamma > 0.0 ? log * std::exp(-1.0 / gamma) : 0.0);
}

} // namespace

double SpaldingYPlus(double uPlus)
{
    const double ku = kKarman * uPlus;
    return uPlus + std::exp(-kKarman * kLogB) *
                       (std::exp(ku) - 1.0 - ku - 0.5 * ku * ku - ku * ku * ku / 6.0);
}

namespace
{

/// dy+/du+ of Spalding's law: the effective viscosity over the laminar one.
double SpaldingSlope(double uPlus)
{
    const double ku = kKarman * uPlus;
    return 1.0 + kKarman * std::exp(-kKarman * kLogB) * (std::exp(ku) - 1.0 - ku - 0.5 * ku * ku);
}

} // namespace

double SpaldingUPlus(double reynolds)
{
    if (!(reynolds > 0.0))
        return 0.0;
    // u+ y+(u+) is convex and rising: Newton's steps from above the root come down to it
    // without overshooting; u+ <= sqrt(Re) since y+ >= u+.
    double u = std::min(std::sqrt(reynolds), 60.0);
    for (int i = 0; i < 60; ++i)
    {
        const double y = SpaldingYPlus(u);
        const double g = u * y - reynolds;
        const double slope = y + u * SpaldingSlope(u);
        const double next = std::max(u - g / slope, 0.5 * u);
        if (std::abs(next - u) <= 1e-12 * u)
        {
            u = next;
            break;
        }
        u = next;
    }
    return u;
}

template <typename Real>
TTurbulenceModel<Real>::TTurbulenceModel(const TBlockModel& model, const TBlockGeometry& geometry)
    : m_model(model), m_geometry(geometry), m_settings(model.turbulence), m_walls(model),
      m_patches(model), m_plates(model)
{
    const std::size_t count = model.CellCount();
    m_fluid.resize(count);
    m_nu.assign(count, 0.0);
    m_viscosity.assign(count, 0.0);
    for (std::size_t c = 0; c < count; ++c)
    {
        const TMaterial& material = model.MaterialOf(c);
        m_fluid[c] = material.fluid ? 1 : 0;
        m_nu[c] = material.density > 0.0 ? material.viscosity / material.density : 0.0;
        m_viscosity[c] = material.viscosity;
    }
    m_wallViscosity = m_viscosity;
    m_eddy.assign(count, 0.0);
    m_eddyConductivity.assign(count, 0.0);
    m_eddyConductivityTarget.assign(count, 0.0);
    m_wallConductivity.assign(count, 0.0);
    for (std::size_t c = 0; c < count; ++c)
        m_wallConductivity[c] = model.MaterialOf(c).conductivity[0].At(model.ambient);
    m_frictionVelocity.assign(count, 0.0);
    for (int a = 0; a < 3; ++a)
        m_u[a].assign(count, 0.0);
    if (!Active())
        return;
    if (m_settings.model == ETurbulenceModel::SpalartAllmaras)
    {
        const std::array<int, 3>& n = geometry.n;
        m_system.Resize(n[0], n[1], n[2]);
        // The start: the level of the entering fluid everywhere (an intensity has no velocity
        // to go with yet: a few times the laminar viscosity).
        m_nuTilde.assign(count, 0.0);
        for (std::size_t c = 0; c < count; ++c)
            if (m_fluid[c])
                m_nuTilde[c] = m_settings.levelIsIntensity ? 3.0 * m_nu[c]
                                                           : std::max(m_settings.level, 0.0);
    }
    // The size of each patch: the length scale of the eddies entering through it.
    for (double area : FluidPatchAreas(model, geometry, m_patches))
        m_patchSize.push_back(std::sqrt(area));
    // What the flow sources bring, spread over their fluid cells as the flow spreads it.
    const TCellMassSources mass = CellMassSources(model, geometry);
    if (mass.Empty())
        return;
    m_sourceIn.assign(count, 0.0);
    m_sourceOut = mass.out;
    m_sourceLevel.assign(count, 0.0);
    m_sourceSize.assign(count, 0.0);
    for (const TMassSource& source : model.massSources)
    {
        if (!(source.mass > 0.0))
            continue;
        const TCellShares cells = VolumeSourceCells(model, geometry, source.cells);
        double fluid = 0.0;
        for (const auto& [cell, share] : cells)
            if (m_fluid[cell])
                fluid += share;
        if (fluid <= 0.0)
            continue;
        double volume = 0.0;
        const TCellBox& box = source.cells;
        for (int k = std::max(box.lo[2], 0); k < std::min(box.hi[2], geometry.n[2]); ++k)
            for (int j = std::max(box.lo[1], 0); j < std::min(box.hi[1], geometry.n[1]); ++j)
                for (int i = std::max(box.lo[0], 0); i < std::min(box.hi[0], geometry.n[0]); ++i)
                    volume += geometry.Volume(i, j, k);
        const double level = std::isnan(source.turbulence) ? m_settings.level : source.turbulence;
        for (const auto& [cell, share] : cells)
        {
            if (!m_fluid[cell])
                continue;
            const double part = source.mass * share / fluid;
            m_sourceIn[cell] += part;
            m_sourceLevel[cell] += part * level;
            m_sourceSize[cell] += part * std::cbrt(volume);
        }
    }
    for (std::size_t c = 0; c < count; ++c)
        if (m_sourceIn[c] > 0.0)
        {
            m_sourceLevel[c] /= m_sourceIn[c];
            m_sourceSize[c] /= m_sourceIn[c];
        }
}

template <typename Real> bool TTurbulenceModel<Real>::Restore(const std::vector<double>& transported)
{
    if (transported.size() != m_nuTilde.size() || m_nuTilde.empty())
        return false;
    for (std::size_t c = 0; c < transported.size(); ++c)
        if (m_fluid[c] && std::isfinite(transported[c]))
        {
            const TMaterial& material = m_model.MaterialOf(c);
            m_nuTilde[c] = std::max(transported[c], 0.0);
            m_eddy[c] = EddyOf(c);
            m_viscosity[c] = material.viscosity + material.density * m_eddy[c];
        }
    return true;
}

template <typename Real> double TTurbulenceModel<Real>::EddyOf(std::size_t c) const
{
    const double chi = m_nu[c] > 0.0 ? m_nuTilde[c] / m_nu[c] : 0.0;
    return m_nuTilde[c] * chi * chi * chi / (chi * chi * chi + kCv1 * kCv1 * kCv1);
}

template <typename Real>
double TTurbulenceModel<Real>::InflowEddyViscosity(double level, double speed, double size) const
{
    if (std::isnan(level))
        level = m_settings.level;
    if (!(level >= 0.0) || !std::isfinite(level))
        return 0.0;
    if (!m_settings.levelIsIntensity)
        return level;
    // An intensity I with eddies of length l: nu_t = sqrt(3/2) I |U| l.
    return std::sqrt(1.5) * level * speed * kInflowLengthShare * size;
}

template <typename Real>
void TTurbulenceModel<Real>::CellVelocities(const std::array<std::vector<double>, 3>& velocity)
{
    const std::array<int, 3>& n = m_geometry.n;
    for (int a = 0; a < 3; ++a)
        for (int k = 0; k < n[2]; ++k)
            for (int j = 0; j < n[1]; ++j)
                for (int i = 0; i < n[0]; ++i)
                {
                    std::array<int, 3> hi{i, j, k};
                    hi[a] += 1;
                    m_u[a][m_model.Index(i, j, k)] =
                        0.5 * (velocity[a][FaceIndex(n, a, i, j, k)] +
                               velocity[a][FaceIndex(n, a, hi[0], hi[1], hi[2])]);
                }
}

template <typename Real> void TTurbulenceModel<Real>::WallLaw()
{
    const bool law = m_settings.wallFunctions || m_settings.model == ETurbulenceModel::Algebraic;
    const std::vector<char>& next = m_walls.NextToWall();
    const std::vector<double>& y = m_walls.FirstCellDistance();
    double lo = std::numeric_limits<double>::infinity(), hi = 0.0;
    for (std::size_t c = 0; c < m_fluid.size(); ++c)
    {
        if (!m_fluid[c] || !next[c] || !(m_nu[c] > 0.0))
            continue;
        const TMaterial& material = m_model.MaterialOf(c);
        const double speed =
            std::sqrt(m_u[0][c] * m_u[0][c] + m_u[1][c] * m_u[1][c] + m_u[2][c] * m_u[2][c]);
        const double uPlus = SpaldingUPlus(speed * y[c] / m_nu[c]);
        const double uTau = uPlus > 0.0 ? speed / uPlus : 0.0;
        const double yPlus = uTau * y[c] / m_nu[c];
        m_frictionVelocity[c] = uTau;
        lo = std::min(lo, yPlus);
        hi = std::max(hi, yPlus);
        const double k = material.conductivity[0].At(m_model.ambient);
        if (!law || !(yPlus > 0.0))
        {
            m_wallViscosity[c] = material.viscosity;
            m_wallConductivity[c] = k;
            continue;
        }
        // The wall's shear rho u_tau^2 over the velocity difference across y: mu y+ / u+.
        m_wallViscosity[c] = material.viscosity * yPlus / uPlus;
        const double pr = k > 0.0 ? material.viscosity * material.heatCapacity / k : 0.7;
        m_wallConductivity[c] =
            material.density * material.heatCapacity * uTau * y[c] /
            std::max(TPlus(yPlus, pr), 1e-9);
    }
    m_yPlus = hi > 0.0 || std::isfinite(lo) ? std::pair{std::isfinite(lo) ? lo : 0.0, hi}
                                           : std::pair{0.0, 0.0};
}

template <typename Real>
double TTurbulenceModel<Real>::EddyConductivity(std::size_t c, double eddy, double reynolds) const
{
    const TMaterial& material = m_model.MaterialOf(c);
    double conductivity = material.heatCapacity * material.density * eddy /
                          std::max(m_settings.prandtl, 1e-6);
    // Near a wall the heat the eddies carry follows the thermal law of the wall, whose
    // conduction sublayer reaches further out than the viscous one: the law's slope at the
    // cell's y+ bounds what the turbulent Prandtl number gives there.
    const double k = material.conductivity[0].At(m_model.ambient);
    const double uPlus = SpaldingUPlus(reynolds);
    const double yPlus = uPlus > 0.0 ? reynolds / uPlus : 0.0;
    if (k > 0.0 && yPlus > 0.0)
    {
        const double pr = material.viscosity * material.heatCapacity / k;
        const double slope =
            (TPlus(1.001 * yPlus, pr) - TPlus(0.999 * yPlus, pr)) / (0.002 * yPlus);
        if (slope > 0.0)
            conductivity = std::min(conductivity, std::max(k * (pr / slope - 1.0), 0.0));
    }
    return conductivity;
}

template <typename Real> void TTurbulenceModel<Real>::Algebraic()
{
    const std::vector<double>& d = m_walls.Distance();
    // Far from the walls the eddies do not grow with the distance as the law of the wall
    // has them: their size is bounded by a share of the largest distance to a wall, where
    // flows from opposite walls meet.
    double largest = 0.0;
    for (std::size_t c = 0; c < m_fluid.size(); ++c)
        if (m_fluid[c])
            largest = std::max(largest, d[c]);
    const double bound = m_settings.lengthShare > 0.0 ? m_settings.lengthShare * largest
                                                      : std::numeric_limits<double>::infinity();
    for (std::size_t c = 0; c < m_fluid.size(); ++c)
    {
        if (!m_fluid[c] || !(m_nu[c] > 0.0))
            continue;
        const double speed =
            std::sqrt(m_u[0][c] * m_u[0][c] + m_u[1][c] * m_u[1][c] + m_u[2][c] * m_u[2][c]);
        const double reynolds = speed * std::min(d[c], bound) / m_nu[c];
        const double uPlus = SpaldingUPlus(reynolds);
        m_eddy[c] = m_nu[c] * (SpaldingSlope(uPlus) - 1.0);
        m_eddyConductivityTarget[c] = EddyConductivity(c, m_eddy[c], reynolds);
    }
}

template <typename Real>
TSolveStats TTurbulenceModel<Real>::SpalartAllmaras(const TFaceFlows& flows,
                                                    const std::vector<double>& held)
{
    const std::array<int, 3>& n = m_geometry.n;
    const std::vector<double>& d = m_walls.Distance();
    const std::vector<char>& next = m_walls.NextToWall();
    const std::vector<double>& yFirst = m_walls.FirstCellDistance();
    const bool law = m_settings.wallFunctions;
    TStencil<Real>& s = m_system;
    const auto isFluid = [&](const std::array<int, 3>& c)
    {
        for (int a = 0; a < 3; ++a)
            if (c[a] < 0 || c[a] >= n[a])
                return false;
        return m_fluid[m_model.Index(c[0], c[1], c[2])] != 0;
    };
    for (int k = 0; k < n[2]; ++k)
        for (int j = 0; j < n[1]; ++j)
            for (int i = 0; i < n[0]; ++i)
            {
                const std::array<int, 3> c{i, j, k};
                const std::size_t p = m_model.Index(i, j, k);
                if (!m_fluid[p] || (p < held.size() && !std::isnan(held[p])))
                {
                    s.Fix(p, static_cast<Real>(m_fluid[p] ? m_nuTilde[p] : 0.0));
                    continue;
                }
                const TMaterial& material = m_model.MaterialOf(p);
                const double rho = material.density, nu = m_nu[p];
                const double volume = m_geometry.Volume(i, j, k);
                // The log law's value in a first cell beyond the viscous sublayer.
                if (law && next[p] && m_frictionVelocity[p] * yFirst[p] / nu > kSublayer)
                {
                    m_nuTilde[p] = kKarman * m_frictionVelocity[p] * yFirst[p];
                    s.Fix(p, static_cast<Real>(m_nuTilde[p]));
                    continue;
                }
                // Velocity gradients and the gradient of the transported variable: central
                // differences, a wall taking the value 0 at its face, an open or symmetric
                // face the cell's own.
                std::array<std::array<double, 3>, 3> grad{}; // grad[component][axis]
                std::array<double, 3> gradNu{0, 0, 0};
                double aP = 0.0, b = 0.0, netOut = 0.0;
                double nb[6] = {0, 0, 0, 0, 0, 0};
                for (int a = 0; a < 3; ++a)
                {
                    const double area = m_geometry.Area(a, i, j, k);
                    std::array<double, 3> value[2];
                    double nuValue[2] = {m_nuTilde[p], m_nuTilde[p]};
                    double position[2];
                    for (int side = 0; side < 2; ++side)
                    {
                        std::array<int, 3> o = c;
                        o[a] += side ? 1 : -1;
                        std::array<int, 3> face = c;
                        face[a] += side;
                        const double facePosition = m_model.lines[a][face[a]];
                        const double mass = flows.mass[a][FaceIndex(n, a, face[0], face[1], face[2])];
                        const double fIn = side ? -mass : mass;
                        const int plate = m_plates.At(a, face[0], face[1], face[2]);
                        const bool inside = o[a] >= 0 && o[a] < n[a];
                        const bool wall = inside ? (!isFluid(o) ||
                                                    (plate >= 0 && !m_model.plates[plate].porous))
                                                 : false;
                        const double half = 0.5 * m_geometry.width[a][c[a]];
                        if (inside && !wall)
                        {
                            const std::size_t q = m_model.Index(o[0], o[1], o[2]);
                            for (int u = 0; u < 3; ++u)
                                value[side][u] = m_u[u][q];
                            nuValue[side] = m_nuTilde[q];
                            position[side] = m_geometry.centre[a][o[a]];
                            const double distance = std::abs(position[side] - m_geometry.centre[a][c[a]]);
                            const double nuFace = 0.5 * (nu + m_nu[q]) + 0.5 * (m_nuTilde[p] + m_nuTilde[q]);
                            const double diffusion = rho * nuFace / kSigma * area / distance;
                            const double coupling = TransportCoupling(diffusion, fIn);
                            nb[2 * a + side] = coupling;
                            aP += coupling;
                            netOut -= fIn;
                            continue;
                        }
                        position[side] = facePosition;
                        if (wall)
                        {
                            value[side] = {0.0, 0.0, 0.0};
                            nuValue[side] = 0.0;
                            aP += rho * nu / kSigma * area / half;
                            continue;
                        }
                        const int patchIndex = m_patches.At(static_cast<EFace>(2 * a + side), i, j, k);
                        const TPatch* patch = patchIndex >= 0 ? &m_model.patches[patchIndex] : nullptr;
                        for (int u = 0; u < 3; ++u)
                            value[side][u] = m_u[u][p];
                        if (patch && patch->kind == EPatchKind::Symmetry)
                        {
                            value[side][a] = 0.0;
                            continue;
                        }
                        if (patch && (patch->kind == EPatchKind::Opening ||
                                      patch->kind == EPatchKind::FixedFlow))
                        {
                            // What flows in brings the patch's level; what flows out takes
                            // the cell's.
                            if (fIn > 0.0)
                            {
                                const double speed = fIn / (rho * area);
                                const double inflow = InflowEddyViscosity(
                                    patch->turbulence, speed, m_patchSize[patchIndex]);
                                aP += fIn;
                                b += fIn * inflow;
                                nuValue[side] = inflow;
                            }
                            else
                                aP -= fIn;
                            continue;
                        }
                        // A wall patch (or the block's bare face).
                        value[side] = {0.0, 0.0, 0.0};
                        nuValue[side] = 0.0;
                        aP += rho * nu / kSigma * area / half;
                    }
                    const double span = position[1] - position[0];
                    for (int u = 0; u < 3; ++u)
                        grad[u][a] = (value[1][u] - value[0][u]) / span;
                    gradNu[a] = (nuValue[1] - nuValue[0]) / span;
                }
                // A flow source brings its fluid's level, as an inflow through a face does;
                // what a source takes out leaves with the cell's own, as through a face. Mass
                // that the iterations leave unbalanced must not weaken the centre.
                if (!m_sourceIn.empty())
                {
                    const double in = m_sourceIn[p], out = m_sourceOut[p];
                    if (in > 0.0)
                    {
                        const double speed =
                            std::sqrt(m_u[0][p] * m_u[0][p] + m_u[1][p] * m_u[1][p] +
                                      m_u[2][p] * m_u[2][p]);
                        aP += in;
                        b += in * InflowEddyViscosity(m_sourceLevel[p], speed, m_sourceSize[p]);
                    }
                    netOut -= in - out;
                }
                aP += std::max(netOut, 0.0);
                const double vorticity = std::sqrt(
                    (grad[2][1] - grad[1][2]) * (grad[2][1] - grad[1][2]) +
                    (grad[0][2] - grad[2][0]) * (grad[0][2] - grad[2][0]) +
                    (grad[1][0] - grad[0][1]) * (grad[1][0] - grad[0][1]));
                const double nut = std::max(m_nuTilde[p], 0.0);
                const double chi = nu > 0.0 ? nut / nu : 0.0;
                const double fv1 = chi * chi * chi / (chi * chi * chi + kCv1 * kCv1 * kCv1);
                const double fv2 = 1.0 - chi / (1.0 + chi * fv1);
                const double kd2 = kKarman * kKarman * d[p] * d[p];
                const double sTilde = std::max(vorticity + nut / kd2 * fv2, 0.3 * vorticity);
                const double r = sTilde > 0.0 ? std::min(nut / (sTilde * kd2), 10.0) : 10.0;
                const double g = r + kCw2 * (std::pow(r, 6) - r);
                const double fw = g * std::pow((1.0 + std::pow(kCw3, 6)) / (std::pow(g, 6) + std::pow(kCw3, 6)),
                                               1.0 / 6.0);
                const double ft2 = kCt3 * std::exp(-kCt4 * chi * chi);
                // Production explicit where it adds, the rest (destruction, and production the
                // trip term turns negative) implicit: the variable cannot fall below 0.
                const double production = kCb1 * (1.0 - ft2) * sTilde; // times nu~
                const double destruction =
                    (kCw1 * fw - kCb1 / (kKarman * kKarman) * ft2) * nut / (d[p] * d[p]);
                double rate = destruction; // times nu~, into the centre
                if (production >= 0.0)
                    b += rho * volume * production * nut;
                else
                    rate -= production;
                if (rate > 0.0)
                    aP += rho * volume * rate;
                else
                    b -= rho * volume * rate * nut;
                b += rho * volume * kCb2 / kSigma *
                     (gradNu[0] * gradNu[0] + gradNu[1] * gradNu[1] + gradNu[2] * gradNu[2]);
                if (!(aP > 0.0))
                {
                    s.Fix(p, static_cast<Real>(m_nuTilde[p]));
                    continue;
                }
                const double relaxed = aP / kRelaxTransport;
                b += (relaxed - aP) * m_nuTilde[p];
                s.SetRow(p, relaxed, nb, b);
            }
    std::vector<Real> x(m_nuTilde.begin(), m_nuTilde.end());
    m_solver.Setup(s);
    const TSolveStats stats = m_solver.Solve(x, 1e-3, 100);
    for (std::size_t c = 0; c < x.size(); ++c)
        if (m_fluid[c])
        {
            const double value = static_cast<double>(x[c]);
            m_nuTilde[c] = std::isfinite(value) ? std::max(value, 0.0) : m_nuTilde[c];
            m_eddy[c] = EddyOf(c);
            const double speed = std::sqrt(m_u[0][c] * m_u[0][c] + m_u[1][c] * m_u[1][c] +
                                           m_u[2][c] * m_u[2][c]);
            m_eddyConductivityTarget[c] =
                EddyConductivity(c, m_eddy[c], m_nu[c] > 0.0 ? speed * d[c] / m_nu[c] : 0.0);
        }
    return stats;
}

template <typename Real> void TTurbulenceModel<Real>::Effective()
{
    const double share = m_first ? 1.0 : kRelaxViscosity;
    m_first = false;
    for (std::size_t c = 0; c < m_fluid.size(); ++c)
    {
        if (!m_fluid[c])
            continue;
        const TMaterial& material = m_model.MaterialOf(c);
        const double target = material.viscosity + material.density * m_eddy[c];
        m_viscosity[c] += share * (target - m_viscosity[c]);
        m_eddyConductivity[c] += share * (m_eddyConductivityTarget[c] - m_eddyConductivity[c]);
    }
}

template <typename Real>
TSolveStats TTurbulenceModel<Real>::Update(const std::array<std::vector<double>, 3>& velocity,
                                           const TFaceFlows& flows,
                                           const std::vector<double>& held)
{
    TSolveStats stats;
    if (!Active())
        return stats;
    CellVelocities(velocity);
    WallLaw();
    if (m_settings.model == ETurbulenceModel::Algebraic)
        Algebraic();
    else
        stats = SpalartAllmaras(flows, held);
    Effective();
    return stats;
}

template class TTurbulenceModel<float>;
template class TTurbulenceModel<double>;

} // namespace solver
