/*
 * Follows a velocity field from a seed by adaptive steps along the normalised flow. BeginTrace
 * checks the seed and fills the cursor; each Advance then has Step choose a position, refreshes
 * direction and colour in UpdateDirection, and turns the frame. Velocity sampling goes through
 * DirectionAt, which finds the cell, leaves the interpolation weights in the cursor and blends the
 * corner values. ColourValueAt and ComputeVorticity reuse that cell, so they must run after
 * UpdateDirection and before the next Step moves it. Domain and velocity fields must be set before
 * tracing. The block caches belong to the integrator and are shared by its cursors.
 */
#include "viewer/fields/CStreamIntegrator.h"

#include "viewer/fields/CBoundaryDetector.h"
#include "viewer/fields/CGrid.h"
#include "viewer/fields/CScalarField.h"
#include "viewer/fields/CScalarFieldBlock.h"
#include "viewer/fields/GridLineSearch.h"
#include "viewer/fields/TMatrix4x4.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace
{

constexpr double kUnitThreshold = 1.1920928955078125e-7; // 2^-23
constexpr double kTinyWidth = 2.220446049250313e-16;     // 2^-52

const TMatrix3x3 kIdentity3 = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

double Length3(const double v[3])
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

} // namespace

void TraceCursor::ResetCell()
{
    // Both slots must be emptied: MoveCell looks at the slot not in use as well, and a leftover
    // grid there would bring back corner values read from earlier fields.
    for (TCellValues& slot : cell.slots)
    {
        slot.grid = nullptr;
        for (int& index : slot.cell)
            index = -1;
        slot.hasValues = false;
    }
    cell.current = 0;
    // The lowest double stands for no point, so the next comparison with a sampled point fails and
    // the weights are worked out afresh.
    for (double& w : cell.weightsPoint)
        w = -1.7976931348623157e308;
}

void TraceCursor::ResetColourCache()
{
    // ColourValueAt compares this with the grid of a located cell, which is not null, so a null
    // here forces the corners to be read again.
    colourGrid = nullptr;
    for (int a = 0; a < 3; ++a)
        colourCell[a] = -1;
}

void CStreamIntegrator::Init()
{
    // The domain box and tolerances are not touched here; they are set by SetDomain.
    m_minimumSpeed = 1e-10;
    m_root = nullptr;
    m_boundary = nullptr;
    m_components = nullptr;
    for (int a = 0; a < 3; ++a)
    {
        m_velocity[a] = nullptr;
        m_velocityBlock[a] = nullptr;
    }
    m_colourVariable = nullptr;
    m_colourField = nullptr;
    m_colourBlock = nullptr;
}

void CStreamIntegrator::SetDomain(const CGrid* root)
{
    m_root = root;
    // A null root keeps the earlier box and tolerances, but MoveCell then locates nothing, so a
    // freshly reset cursor cannot start a trace.
    if (!root)
        return;
    for (int a = 0; a < 3; ++a)
    {
        m_domainMin[a] = root->GetBoxMin()[a];
        m_domainMax[a] = root->GetBoxMax()[a];
        // The tolerance scales with the box, so accuracy does not depend on the model's units: an
        // axis 10 long gets 1e-7. Step uses it as the allowed error, Advance as the least movement
        // that counts.
        m_tolerance[a] = 1e-8 * (m_domainMax[a] - m_domainMin[a]);
    }
}

void CStreamIntegrator::SetDetectors(const IBoundaryDetector* boundary,
                                     const IComponentDetector* components)
{
    m_boundary = boundary;
    m_components = components;
}

void CStreamIntegrator::SetVelocityFields(const CScalarField* x, const CScalarField* y,
                                          const CScalarField* z)
{
    m_velocity[0] = x;
    m_velocity[1] = y;
    m_velocity[2] = z;
    // The cached blocks belong to the previous fields. MoveCell checks only a block's grid, so an
    // old block on the same grid would pass as current. Corner values already copied into a cursor
    // are not affected, which is why BeginTrace resets the cell.
    for (auto& block : m_velocityBlock)
        block = nullptr;
}

void CStreamIntegrator::SetColourVariable(const CSVarDescriptor* variable,
                                          const CScalarField* field)
{
    if (variable == m_colourVariable)
        return;
    m_colourVariable = variable;
    m_colourField = variable ? field : nullptr;
    // ColourValueAt recognises a cached block by its grid alone, so it must be dropped with the
    // variable. The corners cached in cursors carry no variable either: each needs
    // ResetColourCache after a change.
    m_colourBlock = nullptr;
}

double CStreamIntegrator::GetTenthExtent() const
{
    double extent = 0.0;
    // The largest side counts: a box of 10 by 4 by 2 gives 1.0 here and 0.5 from
    // GetTwentiethExtent.
    for (int a = 0; a < 3; ++a)
        extent = std::max(extent, m_domainMax[a] - m_domainMin[a]);
    return 0.1 * extent;
}

double CStreamIntegrator::GetTwentiethExtent() const
{
    return 0.5 * GetTenthExtent();
}

inline bool CStreamIntegrator::LocateCell(const double point[3], TraceCursor::TCell& cell) const
{
    const TraceCursor::TCellValues& c = cell.Get();
    // Both bounds are inclusive, so a point on a shared face stays in the cell already in use and
    // costs no search. A cell known to lack values answers false here without looking for its
    // blocks again.
    if (c.grid && point[0] >= c.lower[0] && point[0] <= c.upper[0] && point[1] >= c.lower[1] &&
        point[1] <= c.upper[1] && point[2] >= c.lower[2] && point[2] <= c.upper[2])
        return c.hasValues;
    return MoveCell(point, cell);
}

bool CStreamIntegrator::MoveCell(const double point[3], TraceCursor::TCell& cell) const
{
    if (!m_root)
        return false;
    // One set of weights serves both slots. A point on a common face has upper weight 1 in one
    // cell and lower weight 1 in the next, so keeping the weights across a change of cell would
    // blend the wrong corners.
    for (double& w : cell.weightsPoint)
        w = -1.7976931348623157e308;
    // These references are bound before current changes, so last remains the cell being left and
    // other the one being entered, whatever Get returns afterwards.
    const TraceCursor::TCellValues& last = cell.Get();
    TraceCursor::TCellValues& other = cell.slots[1 - cell.current];
    if (last.grid && other.grid && point[0] >= other.lower[0] && point[0] <= other.upper[0] &&
        point[1] >= other.lower[1] && point[1] <= other.upper[1] && point[2] >= other.lower[2] &&
        point[2] <= other.upper[2])
    {
        cell.current = 1 - cell.current;
        return other.hasValues;
    }
    // The new cell takes the other slot; the one left stays as the cell before.
    TraceCursor::TCellValues& fresh = other;
    cell.current = 1 - cell.current;
    // With no previous cell there is no hint to search from, as after ResetCell or a failed
    // location, and the search starts at the root.
    bool relocate = last.grid == nullptr;
    if (!relocate)
    {
        fresh.grid = last.grid;
        for (int a = 0; a < 3; ++a)
        {
            // The point usually leaves the cell across one face: the other axes keep their
            // index.
            fresh.cell[a] = point[a] >= last.lower[a] && point[a] <= last.upper[a]
                                ? last.cell[a]
                                : FindCellFromHint(point[a], last.cell[a], last.grid->GetAxis(a));
            if (fresh.cell[a] < 0 || fresh.cell[a] >= last.grid->GetCellCount(a))
                relocate = true;
        }
        // A child grid covering this cell holds finer data, so the neighbour on the same grid is
        // not good enough. An index outside the grid likewise sends the search back to the root.
        if (!relocate && last.grid->FindChildByCell(fresh.cell[0], fresh.cell[1], fresh.cell[2]))
            relocate = true;
    }
    if (relocate)
    {
        // The root finds the finest grid holding the point, whichever grid left it.
        CGridLocation location;
        location.Reset();
        if (!m_root->LocatePoint(point, location, false))
        {
            // The failed slot is already the current one. Without a grid it matches no point, so
            // the next lookup goes to the root.
            fresh.grid = nullptr;
            fresh.hasValues = false;
            return false;
        }
        fresh.grid = location.GetGrid();
        for (int a = 0; a < 3; ++a)
            fresh.cell[a] = location.GetCell(a);
    }
    const CGrid& grid = *fresh.grid;
    for (int a = 0; a < 3; ++a)
    {
        fresh.lower[a] = grid.GetAxis(a)[fresh.cell[a]];
        fresh.upper[a] = grid.GetAxis(a)[fresh.cell[a] + 1];
        const double width = fresh.upper[a] - fresh.lower[a];
        // Zero marks a cell too thin to divide by; the weight code tests for exactly this value
        // and uses 0.5 on both sides.
        fresh.inverseWidth[a] = std::fabs(width) < kTinyWidth ? 0.0 : 1.0 / width;
    }
    // The bounds are stored even if a component turns out to have no block, so further points in
    // this cell are refused quickly by the bounds test.
    fresh.hasValues = true;
    for (int c = 0; c < 3; ++c)
    {
        if (!m_velocity[c])
        {
            fresh.hasValues = false;
            continue;
        }
        // Neighbouring cells usually share a grid, so the block is looked up only when the grid
        // differs from that of the cached one. Grids are compared by address.
        if (!m_velocityBlock[c] || &m_velocityBlock[c]->GetGrid() != &grid)
            m_velocityBlock[c] = m_velocity[c]->FindBlock(&grid);
        const CScalarFieldBlock* block = m_velocityBlock[c];
        if (!block)
        {
            fresh.hasValues = false;
            continue;
        }
        // The eight corners from the lower one by the block's strides.
        const TArray3D<double>& values = block->GetValues();
        const double* base = &values.At(fresh.cell[0], fresh.cell[1], fresh.cell[2]);
        const std::ptrdiff_t si = values.GetStride(0);
        const std::ptrdiff_t sj = values.GetStride(1);
        const std::ptrdiff_t sk = values.GetStride(2);
        double* corners = fresh.corners[c];
        // Corner number is i + 2j + 4k, so corner 5 is upper x, lower y, upper z. DirectionAt,
        // ComputeVorticity and ColourValueAt rely on this order.
        corners[0] = base[0];
        corners[1] = base[si];
        corners[2] = base[sj];
        corners[3] = base[si + sj];
        corners[4] = base[sk];
        corners[5] = base[si + sk];
        corners[6] = base[sj + sk];
        corners[7] = base[si + sj + sk];
    }
    return fresh.hasValues;
}

inline void CStreamIntegrator::ComputeCellWeights(const double point[3], TraceCursor::TCell& cell)
{
    // After DirectionAt at the same point the weights already fit, and the colour lookup costs no
    // further work here.
    if (point[0] == cell.weightsPoint[0] && point[1] == cell.weightsPoint[1] &&
        point[2] == cell.weightsPoint[2])
        return;
    const TraceCursor::TCellValues& c = cell.Get();
    for (int a = 0; a < 3; ++a)
    {
        // A cell narrower than 2^-52 along the axis has no inverse width: both weights 0.5.
        const double lower =
            c.inverseWidth[a] == 0.0 ? 0.5 : (c.upper[a] - point[a]) * c.inverseWidth[a];
        cell.weights[2 * a] = lower;
        cell.weights[2 * a + 1] = 1.0 - lower;
        cell.weightsPoint[a] = point[a];
    }
}

bool CStreamIntegrator::DirectionAt(const double point[3], TraceCursor::TCell& cell,
                                    bool backward, double out[3]) const
{
    const TraceCursor::TCellValues* c = &cell.Get();
    double p[3];
    if (c->grid && point[0] >= c->lower[0] && point[0] <= c->upper[0] && point[1] >= c->lower[1] &&
        point[1] <= c->upper[1] && point[2] >= c->lower[2] && point[2] <= c->upper[2])
    {
        // Inside the cell, so inside the domain box: clamping would leave it alone.
        if (!c->hasValues)
            return false;
        for (int a = 0; a < 3; ++a)
            p[a] = point[a];
    }
    else
    {
        // Runge-Kutta stages may overshoot the domain. They are sampled at the nearest point of
        // the box: with an upper limit of 10, a stage at 10.2 takes the velocity at 10. The
        // caller's point is left unchanged.
        for (int a = 0; a < 3; ++a)
            p[a] = std::clamp(point[a], m_domainMin[a], m_domainMax[a]);
        if (!LocateCell(p, cell))
            return false;
        c = &cell.Get();
    }
    // The weights as ComputeCellWeights gives them, kept at hand for the blend.
    double w[6];
    if (p[0] == cell.weightsPoint[0] && p[1] == cell.weightsPoint[1] &&
        p[2] == cell.weightsPoint[2])
    {
        for (int i = 0; i < 6; ++i)
            w[i] = cell.weights[i];
    }
    else
    {
        for (int a = 0; a < 3; ++a)
        {
            w[2 * a] = c->inverseWidth[a] == 0.0 ? 0.5 : (c->upper[a] - p[a]) * c->inverseWidth[a];
            w[2 * a + 1] = 1.0 - w[2 * a];
            cell.weightsPoint[a] = p[a];
        }
        for (int i = 0; i < 6; ++i)
            cell.weights[i] = w[i];
    }
    // The trilinear blend of each component, with the corner weights shared by the three.
    const double wxy[4] = {w[0] * w[2], w[1] * w[2], w[0] * w[3], w[1] * w[3]};
    // The first four corners lie on the lower z face and the last four on the upper. The eight
    // weights add up to 1 apart from rounding, so a uniform velocity is reproduced.
    const double corner[8] = {wxy[0] * w[4], wxy[1] * w[4], wxy[2] * w[4], wxy[3] * w[4],
                              wxy[0] * w[5], wxy[1] * w[5], wxy[2] * w[5], wxy[3] * w[5]};
    for (int k = 0; k < 3; ++k)
    {
        const double* v = c->corners[k];
        out[k] = ((v[0] * corner[0] + v[1] * corner[1]) + (v[2] * corner[2] + v[3] * corner[3])) +
                 ((v[4] * corner[4] + v[5] * corner[5]) + (v[6] * corner[6] + v[7] * corner[7]));
    }
    // A missing value (not a number) gives a length that is not finite.
    const double length = Length3(out);
    if (!std::isfinite(length))
        return false;
    // A velocity of (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). Shorter vectors than the
    // threshold keep their length, which lets UpdateDirection compare them with the minimum speed
    // and avoids dividing by almost zero.
    if (length > kUnitThreshold)
    {
        const double scale = (backward ? -1.0 : 1.0) / length;
        for (int k = 0; k < 3; ++k)
            out[k] *= scale;
    }
    else if (backward)
        for (int k = 0; k < 3; ++k)
            out[k] = -out[k];
    return true;
}

bool CStreamIntegrator::RungeKutta(const double p[3], const double k1[3], double h,
                                   TraceCursor::TCell& cell, bool backward, double out[3]) const
{
    double k2[3];
    double k3[3];
    double k4[3];
    double q[3];
    // Classical fourth-order scheme with k1 supplied by the caller, which must have sampled it at
    // p with the same backward flag. A stage without a velocity fails the whole step and leaves
    // out unwritten, while the cursor's cell may already have moved.
    for (int a = 0; a < 3; ++a)
        q[a] = p[a] + 0.5 * h * k1[a];
    if (!DirectionAt(q, cell, backward, k2))
        return false;
    for (int a = 0; a < 3; ++a)
        q[a] = p[a] + 0.5 * h * k2[a];
    if (!DirectionAt(q, cell, backward, k3))
        return false;
    for (int a = 0; a < 3; ++a)
        q[a] = p[a] + h * k3[a];
    if (!DirectionAt(q, cell, backward, k4))
        return false;
    for (int a = 0; a < 3; ++a)
        out[a] = p[a] + h / 6.0 * (k1[a] + k4[a]) + h / 3.0 * (k2[a] + k3[a]);
    return true;
}

bool CStreamIntegrator::RungeKuttaPair(const double p[3], const double k1[3], const double y1[3],
                                       double h, TraceCursor::TCell& cell, bool backward,
                                       double y2[3], double big[3]) const
{
    // a: the stages of the step of h from y1; b: stages two to four of the step of 2 h from
    // p, whose first is k1.
    const double h2 = 2.0 * h;
    double a[4][3];
    double b[3][3];
    double qa[3];
    double qb[3];
    // The long step's half point is p + h k1, since h2 is 2 h. y1 must come from RungeKutta with
    // the same p, k1 and h, otherwise y2 and big would not end at the same arc length and their
    // difference would not measure the error.
    for (int i = 0; i < 3; ++i)
        qb[i] = p[i] + 0.5 * h2 * k1[i];
    if (!DirectionAt(y1, cell, backward, a[0]) || !DirectionAt(qb, cell, backward, b[0]))
        return false;
    for (int i = 0; i < 3; ++i)
    {
        qa[i] = y1[i] + 0.5 * h * a[0][i];
        qb[i] = p[i] + 0.5 * h2 * b[0][i];
    }
    if (!DirectionAt(qa, cell, backward, a[1]) || !DirectionAt(qb, cell, backward, b[1]))
        return false;
    for (int i = 0; i < 3; ++i)
    {
        qa[i] = y1[i] + 0.5 * h * a[1][i];
        qb[i] = p[i] + h2 * b[1][i];
    }
    if (!DirectionAt(qa, cell, backward, a[2]) || !DirectionAt(qb, cell, backward, b[2]))
        return false;
    for (int i = 0; i < 3; ++i)
        qa[i] = y1[i] + h * a[2][i];
    if (!DirectionAt(qa, cell, backward, a[3]))
        return false;
    for (int i = 0; i < 3; ++i)
    {
        y2[i] = y1[i] + h / 6.0 * (a[0][i] + a[3][i]) + h / 3.0 * (a[1][i] + a[2][i]);
        big[i] = p[i] + h2 / 6.0 * (k1[i] + b[2][i]) + h2 / 3.0 * (b[0][i] + b[1][i]);
    }
    return true;
}

bool CStreamIntegrator::Step(const double position[3], TraceCursor::TCell& cell, double& h,
                             double newPosition[3], double& distance, bool backward) const
{
    double d0[3];
    // The direction at the start does not depend on h, so it is sampled once and reused by every
    // attempt in the loop.
    if (!DirectionAt(position, cell, backward, d0))
        return false;
    const double largest = std::max({std::fabs(d0[0]), std::fabs(d0[1]), std::fabs(d0[2])});
    // A zero direction leads nowhere and would make the division below meaningless.
    if (!(largest > 0))
        return false;
    // For a unit direction the largest component lies between about 0.577 and 1, so the limit
    // stays between 1 and 1.74 times its base value. Slower, unnormalised flow gets a larger limit
    // because each unit of h moves the point less.
    const double hmin = (backward ? 1e-7 : 1e-11) / largest;
    for (;;)
    {
        double y1[3];
        if (!RungeKutta(position, d0, h, cell, backward, y1))
        {
            // The velocity has no value somewhere along the step: shorten it, so that the
            // trace ends close to where the values end.
            h *= 0.1;
            if (h < hmin)
                return false;
            continue;
        }
        double t = 0.0;
        if (m_boundary && m_boundary->DetectBoundary(position, y1, t))
        {
            // A hit on the first half step saves the seven samples of the error estimate. t = 0.5
            // multiplies h by 0.175, and t = 0 by 0.01, so that h shrinks without becoming zero.
            h *= std::clamp(0.35 * t, 0.01, 100.0);
        }
        else
        {
            double y2[3];
            double big[3];
            if (!RungeKuttaPair(position, d0, y1, h, cell, backward, y2, big))
            {
                h *= 0.1;
                if (h < hmin)
                    return false;
                continue;
            }
            // The largest double means no hit, so without one the boundary has no say in the
            // minimum below.
            double a = DBL_MAX;
            double b = DBL_MAX;
            if (m_boundary && m_boundary->DetectBoundary(position, y2, t))
                a = 0.35 * (t + 1.0);
            if (m_boundary && m_boundary->DetectBoundary(position, big, t))
                b = 0.7 * t;
            double ratio = 0.0;
            // The worst axis decides. The same arc length was covered in two steps and in one, and
            // their difference is counted in tolerances, so a ratio of 1 is just acceptable.
            for (int axis = 0; axis < 3; ++axis)
                ratio = std::max(ratio, std::fabs(big[axis] - y2[axis]) / m_tolerance[axis]);
            // This is the ratio to the power -1/5, because the error of one fourth-order step
            // grows with the fifth power of its length. A ratio of 32 gives 0.5, and 1/32 gives 2.
            // No difference at all puts no limit on the step.
            const double e = ratio == 0 ? std::numeric_limits<double>::infinity()
                                        : std::exp2(-0.2 * std::log2(ratio));
            const double factor = std::min({a, b, e});
            // One attempt does not shrink h below a hundredth, even if the estimate asks for less
            // or is not a number.
            if (std::isnan(factor) || factor < 0.01)
                h *= 0.01;
            else if (factor >= 1.0)
            {
                // The result of the two short steps is kept, being the more accurate. The distance
                // is therefore 2 h, taken before h grows for the next call; growth is capped at a
                // hundredfold.
                for (int axis = 0; axis < 3; ++axis)
                    newPosition[axis] = y2[axis];
                distance = 2.0 * h;
                h *= std::min(factor, 100.0);
                return true;
            }
            else if (e < a && e < b)
            {
                // The error decides. The blended velocity's slope jumps at cell faces, and
                // across a face the error falls more slowly than the fifth power of the step
                // that e assumes: retried at e times the step, the error lands just above the
                // tolerance again and creeps down to it over tens of attempts. A margin
                // brings it below in one or two.
                h *= std::max(0.01, 0.9 * e);
            }
            else
                h *= factor;
        }
        // Below the limit the trace ends here. newPosition and distance are then not written, so
        // callers must check the result first.
        if (h < hmin)
            return false;
    }
}

void CStreamIntegrator::ComputeVorticity(const TraceCursor::TCell& cell, double out[3])
{
    // dv[c][a]: the change of component c across the cell along axis a, per unit length, on
    // the two faces bilinearly interpolated at the weights of the other axes. The corners
    // differing in bit a pair up; each pair's weight is that of the other two axes.
    const double* w = cell.weights;
    // Within each product the lower-numbered axis varies fastest, matching the order of the corner
    // pairs below: wyz[1] is upper y with lower z and goes with corners 2 and 3.
    const double wyz[4] = {w[2] * w[4], w[3] * w[4], w[2] * w[5], w[3] * w[5]};
    const double wxz[4] = {w[0] * w[4], w[1] * w[4], w[0] * w[5], w[1] * w[5]};
    const double wxy[4] = {w[0] * w[2], w[1] * w[2], w[0] * w[3], w[1] * w[3]};
    const TraceCursor::TCellValues& values = cell.Get();
    double width[3];
    for (int a = 0; a < 3; ++a)
        width[a] = values.upper[a] - values.lower[a];
    double dv[3][3];
    for (int c = 0; c < 3; ++c)
    {
        const double* v = values.corners[c];
        const double across[3] = {wyz[0] * (v[1] - v[0]) + wyz[1] * (v[3] - v[2]) +
                                      wyz[2] * (v[5] - v[4]) + wyz[3] * (v[7] - v[6]),
                                  wxz[0] * (v[2] - v[0]) + wxz[1] * (v[3] - v[1]) +
                                      wxz[2] * (v[6] - v[4]) + wxz[3] * (v[7] - v[5]),
                                  wxy[0] * (v[4] - v[0]) + wxy[1] * (v[5] - v[1]) +
                                      wxy[2] * (v[6] - v[2]) + wxy[3] * (v[7] - v[3])};
        // If component 0 rises by 2 from the lower to the upper y face of a cell 0.5 wide,
        // dv[0][1] is 4 and contributes -4 to out[2]. An axis without width contributes no slope.
        for (int a = 0; a < 3; ++a)
            dv[c][a] = width[a] > 0 ? across[a] / width[a] : 0.0;
    }
    out[0] = dv[2][1] - dv[1][2];
    out[1] = dv[0][2] - dv[2][0];
    out[2] = dv[1][0] - dv[0][1];
}

void CStreamIntegrator::UpdateFrame(const double vorticity[3], const double previous[3],
                                    const double next[3], double distance, TMatrix3x3& frame)
{
    const double n[3] = {previous[1] * next[2] - previous[2] * next[1],
                         previous[2] * next[0] - previous[0] * next[2],
                         previous[0] * next[1] - previous[1] * next[0]};
    const double sine = Length3(n);
    TMatrix3x3 r1 = kIdentity3;
    // For unit directions the length of the cross product is the sine of the angle between them.
    // Near zero it gives no usable axis, so the bend is left out.
    if (sine >= 1e-12)
    {
        const double cosine =
            previous[0] * next[0] + previous[1] * next[1] + previous[2] * next[2];
        // Using both sine and cosine covers angles up to half a turn, which the sine alone could
        // not tell apart. From x to y the sine is 1 and the cosine 0, a quarter turn about z.
        RotationMatrixAxisAngle(r1, std::atan2(sine, cosine), n);
    }
    const double spin = vorticity[0] * previous[0] + vorticity[1] * previous[1] +
                        vorticity[2] * previous[2];
    TMatrix3x3 r2;
    // The angle is in radians: a streamwise vorticity of 4 over a distance of 0.1 gives 0.2.
    RotationMatrixAxisAngle(r2, 0.5 * spin * distance, previous);
    TMatrix3x3 turn;
    MultiplyMatrix3(turn, r1, r2);
    TMatrix3x3 result;
    MultiplyMatrix3(result, turn, frame);
    // The product is built in a separate matrix because frame is still one of its operands. Turns
    // accumulate from step to step, so the order of the multiplications matters.
    frame = result;
}

double CStreamIntegrator::ColourValueAt(const double point[3], TraceCursor& cursor) const
{
    if (!m_colourField || !cursor.cell.Get().grid)
        return 0.0;
    const TraceCursor::TCellValues& cell = cursor.cell.Get();
    // Several points in one cell share the corner reads. The key is grid and cell index only, so
    // it does not notice a change of variable.
    if (cursor.colourGrid != cell.grid || cursor.colourCell[0] != cell.cell[0] ||
        cursor.colourCell[1] != cell.cell[1] || cursor.colourCell[2] != cell.cell[2])
    {
        if (!m_colourBlock || &m_colourBlock->GetGrid() != cell.grid)
            m_colourBlock = m_colourField->FindBlock(cell.grid);
        // Without a block the value is 0 and the cached corners stay valid for the cell they were
        // read from.
        if (!m_colourBlock)
            return 0.0;
        // Bits 0, 1 and 2 of the corner number are the x, y and z offsets: corner 6 is (0, 1, 1).
        // This is the same order as the velocity corners.
        for (int corner = 0; corner < 8; ++corner)
            cursor.colourCorners[corner] =
                m_colourBlock->At(cell.cell[0] + (corner & 1), cell.cell[1] + ((corner >> 1) & 1),
                                  cell.cell[2] + ((corner >> 2) & 1));
        cursor.colourGrid = cell.grid;
        for (int a = 0; a < 3; ++a)
            cursor.colourCell[a] = cell.cell[a];
    }
    ComputeCellWeights(point, cursor.cell);
    return TrilinearBlend(cursor.colourCorners, cursor.cell.weights);
}

bool CStreamIntegrator::UpdateDirection(TraceCursor& cursor) const
{
    double direction[3];
    // The direction is sampled along the flow even in a backward trace, so the cursor's direction
    // points downstream in both cases.
    if (!DirectionAt(cursor.position, cursor.cell, false, direction))
    {
        cursor.alive = false;
        return false;
    }
    // DirectionAt has normalised all but the slowest velocities, so this is about 1 in ordinary
    // flow and not the flow's own speed. Only the vectors left unnormalised can fall below the
    // minimum.
    cursor.speed = Length3(direction);
    if (cursor.speed < m_minimumSpeed)
    {
        cursor.alive = false;
        return false;
    }
    for (int a = 0; a < 3; ++a)
        cursor.direction[a] = direction[a] / cursor.speed;
    cursor.alive = true;
    double p[3];
    // DirectionAt sampled the clamped position, and the same clamping here makes the colour lookup
    // use the same point and its stored weights.
    for (int a = 0; a < 3; ++a)
        p[a] = std::clamp(cursor.position[a], m_domainMin[a], m_domainMax[a]);
    cursor.colourValue = ColourValueAt(p, cursor);
    return true;
}

bool CStreamIntegrator::BeginTrace(TraceCursor& cursor, const double seed[3]) const
{
    // Position and distance are set before the checks, so a rejected cursor still holds its seed
    // and is not alive.
    for (int a = 0; a < 3; ++a)
        cursor.position[a] = seed[a];
    cursor.distance = 0.0;
    cursor.alive = false;
    for (int a = 0; a < 3; ++a)
        if (!(seed[a] >= m_domainMin[a] && seed[a] <= m_domainMax[a]))
            return false;
    if (m_components && m_components->IsInsideComponent(seed))
        return false;
    cursor.ResetCell();
    // The first attempt uses a length of 1 in the model's units; Step adapts it, and the cursor
    // carries the adapted value into the next Advance.
    cursor.h = 1.0;
    cursor.frame = kIdentity3;
    for (double& w : cursor.vorticity)
        w = 0.0;
    if (!UpdateDirection(cursor))
        return false;
    // The weights still belong to the seed at this moment. Taken later, after the stages of a
    // step, the curl would be that of some other point.
    ComputeVorticity(cursor.cell, cursor.vorticity);
    return true;
}

bool CStreamIntegrator::Advance(TraceCursor& cursor, bool backward) const
{
    if (!cursor.alive)
        return false;
    // The vorticity at the current cell: the cursor's, worked out when it got there.
    const double vorticity[3] = {cursor.vorticity[0], cursor.vorticity[1], cursor.vorticity[2]};
    double next[3];
    double distance = 0.0;
    if (!Step(cursor.position, cursor.cell, cursor.h, next, distance, backward))
    {
        cursor.alive = false;
        return false;
    }
    bool moved = false;
    // Moving by the tolerance along a single axis is enough. Less than that on all three counts as
    // standing still, and ends a trace that would otherwise creep on without progress.
    for (int a = 0; a < 3; ++a)
        moved = moved || std::fabs(next[a] - cursor.position[a]) >= m_tolerance[a];
    if (!moved)
    {
        cursor.alive = false;
        return false;
    }
    for (int a = 0; a < 3; ++a)
        cursor.position[a] = next[a];
    cursor.distance += distance;
    // UpdateDirection overwrites the direction, so the old one is saved for the turn of the frame.
    const double previous[3] = {cursor.direction[0], cursor.direction[1], cursor.direction[2]};
    // If this fails, position and distance already include the step, while frame and vorticity
    // remain those of the point before.
    if (!UpdateDirection(cursor))
        return false;
    UpdateFrame(vorticity, previous, cursor.direction, distance, cursor.frame);
    ComputeVorticity(cursor.cell, cursor.vorticity);
    return true;
}
