// CStreamIntegrator: the document's tracing context. It follows the velocity of the current
// time step from a seed, one adaptive fourth-order Runge-Kutta step at a time along the unit
// flow direction (so the path is parameterised by arc length), stopping at walls, solids,
// stagnation and the domain's edge. Along the way it samples a colouring variable and turns a
// 3x3 frame with the path and the streamwise vorticity, for ribbons and rods. Each trace
// keeps its own state in a TraceCursor.
#pragma once

#include "foundation/TMatrix3x3.h"

class CGrid;
class CScalarField;
class CScalarFieldBlock;
class CSVarDescriptor;
class IBoundaryDetector;
class IComponentDetector;

/// The state of one trace, owned by the caller.
struct TraceCursor
{
    /// A cell and the velocity read at its corners.
    struct TCellValues
    {
        const CGrid* grid = nullptr;
        int cell[3] = {-1, -1, -1};
        double lower[3] = {0, 0, 0};
        double upper[3] = {0, 0, 0};
        /// 1 / (upper - lower) per axis; 0 for a cell narrower than 2^-52.
        double inverseWidth[3] = {0, 0, 0};
        /// Corner values of each velocity component, x fastest, then y, then z.
        double corners[3][8] = {};
        /// False when a velocity component has no block for the cell's grid.
        bool hasValues = false;
    };

    /// The cell of a position and what was read for it.
    struct TCell
    {
        /// The cell in use and the one used before it (no grid: none). The stages of a step
        /// that crosses a face go back and forth between two cells, which then take turns
        /// instead of reading their corners again.
        TCellValues slots[2];
        int current = 0;
        /// Per axis the weight of the lower and of the upper line, and the point they are for.
        double weights[6] = {1, 0, 1, 0, 1, 0};
        double weightsPoint[3] = {-1.7976931348623157e308, -1.7976931348623157e308,
                                  -1.7976931348623157e308};

        TCellValues& Get() { return slots[current]; }
        const TCellValues& Get() const { return slots[current]; }
    };

    bool alive = false;
    double position[3] = {0, 0, 0};
    double distance = 0.0;
    double speed = 0.0;
    double direction[3] = {0, 0, 0};
    TMatrix3x3 frame = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    double colourValue = 0.0;
    // Colour cell cache.
    const CGrid* colourGrid = nullptr;
    int colourCell[3] = {-1, -1, -1};
    double colourCorners[8] = {};
    TCell cell;
    double h = 1.0;
    double vorticity[3] = {0, 0, 0};

    /// Forgets the cell of the position.
    void ResetCell();
    /// Empties the colour cache.
    void ResetColourCache();
};

class CStreamIntegrator
{
public:
    CStreamIntegrator() { Init(); }

    /// Minimum speed 1e-10; no root, detectors, fields or caches.
    void Init();
    /// The root grid's box becomes the domain; tolerance per axis 1e-8 of its extent.
    void SetDomain(const CGrid* root);
    void SetDetectors(const IBoundaryDetector* boundary, const IComponentDetector* components);
    /// The three velocity component fields of the current step; clears the block caches.
    void SetVelocityFields(const CScalarField* x, const CScalarField* y, const CScalarField* z);
    /// Nothing when `variable` is the current one; else it and its field (none: no colour).
    void SetColourVariable(const CSVarDescriptor* variable, const CScalarField* field);
    const CSVarDescriptor* GetColourVariable() const { return m_colourVariable; }

    const CGrid* GetRoot() const { return m_root; }
    const double* GetDomainMin() const { return m_domainMin; }
    const double* GetDomainMax() const { return m_domainMax; }
    const double* GetTolerance() const { return m_tolerance; }
    double GetMinimumSpeed() const { return m_minimumSpeed; }
    /// 0.1 and 0.05 of the domain box's largest extent.
    double GetTenthExtent() const;
    double GetTwentiethExtent() const;

    /// Starts a trace at `seed` with a cursor whose cell and colour cache were reset. False,
    /// the cursor not alive, for a seed outside the domain box, inside solid material, or
    /// where the flow is below the minimum speed or has no value.
    bool BeginTrace(TraceCursor& cursor, const double seed[3]) const;
    /// One accepted step along the flow (against it when `backward`); false when the trace
    /// has ended (the cursor keeps its last accepted position and frame).
    bool Advance(TraceCursor& cursor, bool backward) const;

    /// Turns `frame` by the rotation taking `previous` onto `next` and by half the streamwise
    /// vorticity over `distance` about `previous`.
    static void UpdateFrame(const double vorticity[3], const double previous[3],
                            const double next[3], double distance, TMatrix3x3& frame);

    /// The (unit, unless shorter than 2^-23) flow direction at a point, negated when
    /// `backward`; false when the velocity has no value there (not located, a missing block,
    /// or not a number).
    bool DirectionAt(const double point[3], TraceCursor::TCell& cell, bool backward,
                     double out[3]) const;
    /// The adaptive step; false when no step with h at least hmin can be made.
    bool Step(const double position[3], TraceCursor::TCell& cell, double& h,
              double newPosition[3], double& distance, bool backward) const;
    /// The curl of the velocity in the cell at the cell's weights.
    static void ComputeVorticity(const TraceCursor::TCell& cell, double out[3]);

private:
    bool LocateCell(const double point[3], TraceCursor::TCell& cell) const;
    /// The cell of a point outside the cached one: searched from it, or located anew.
    bool MoveCell(const double point[3], TraceCursor::TCell& cell) const;
    static void ComputeCellWeights(const double point[3], TraceCursor::TCell& cell);
    bool UpdateDirection(TraceCursor& cursor) const;
    double ColourValueAt(const double point[3], TraceCursor& cursor) const;
    bool RungeKutta(const double p[3], const double k1[3], double h, TraceCursor::TCell& cell,
                    bool backward, double out[3]) const;
    /// The two steps of the error estimate: of h from `y1` into `y2` and of 2 h from `p`
    /// (first stage `k1`) into `big`. Their stages are taken in turn: the two chains do not
    /// depend on each other, so one's evaluation can overlap the other's.
    bool RungeKuttaPair(const double p[3], const double k1[3], const double y1[3], double h,
                        TraceCursor::TCell& cell, bool backward, double y2[3], double big[3]) const;

    double m_tolerance[3] = {0, 0, 0};
    double m_minimumSpeed = 1e-10;
    const CGrid* m_root = nullptr;
    const IBoundaryDetector* m_boundary = nullptr;
    const IComponentDetector* m_components = nullptr;
    double m_domainMin[3] = {0, 0, 0};
    double m_domainMax[3] = {0, 0, 0};
    const CScalarField* m_velocity[3] = {nullptr, nullptr, nullptr};
    // Block of the grid last used, per component (cache).
    mutable const CScalarFieldBlock* m_velocityBlock[3] = {nullptr, nullptr, nullptr};
    const CSVarDescriptor* m_colourVariable = nullptr;
    const CScalarField* m_colourField = nullptr;
    mutable const CScalarFieldBlock* m_colourBlock = nullptr;
};
