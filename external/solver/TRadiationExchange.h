// Surface-to-surface radiation of one block between grey diffuse rectangles: the surfaces of
// the solids and plates towards the fluid and the block's own faces, their view factors (the
// exact contour integral over the target, integrated over the source, times the share of rays
// that no solid cell or solid plate blocks; made reciprocal and corrected so that each
// surface's row sums to one, the block being a closed enclosure), and the radiosities of the
// temperatures of the cells behind them. Temperatures are absolute (kelvin).
#pragma once

#include "external/solver/SolverModel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace solver
{

/// An axis-aligned rectangle on the plane `plane` normal to `axis`, looking towards the high
/// side of the axis when `high` is set; `lo` and `hi` are its corners (equal on `axis`).
struct TRadiationRectangle
{
    int axis = 0;
    bool high = true;
    std::array<double, 3> lo{0, 0, 0}, hi{0, 0, 0};

    double Area() const;
    std::array<double, 3> Centre() const;
};

/// The view factor from `from` to `to` with no blocking: the contour integral over `to` at
/// `order` x `order` Gauss points of `from` (order 1 to 8).
double RectangleViewFactor(const TRadiationRectangle& from, const TRadiationRectangle& to,
                           int order);

/// The Gauss order the exchange takes for a pair of rectangles, by their size and distance.
int ViewFactorOrder(const TRadiationRectangle& from, const TRadiationRectangle& to);

/// Whether nothing solid lies on the segment from `a` to `b` in a block: no non-fluid cell and
/// no solid plate. Both points are inside the block, in fluid cells.
class TRayGrid
{
public:
    TRayGrid(const TBlockModel& model, const TFacePlates& plates);
    bool Clear(const std::array<double, 3>& a, const std::array<double, 3>& b) const;

private:
    int CellOf(int axis, double x) const;

    const TBlockModel& m_model;
    const TFacePlates& m_plates;
    std::array<int, 3> m_n{0, 0, 0};
    std::vector<char> m_solid;
};

/// The balance of a block face's wall that has a temperature of its own: per unit area, what
/// its air cell conducts to it, G_in (Tp - Ts), what it takes in by radiation, eps (G - sigma
/// Ts^4), and its flux f come to what its coefficient takes beyond it, h (Ts - Ta).
struct TWallBalance
{
    bool on = false;
    double heatTransfer = 0.0; ///< h, W/m2 K (0: none)
    double outside = 0.0;      ///< Ta, K
    double flux = 0.0;         ///< f, W/m2 into the block
    double halfWidth = 0.0;    ///< of its cells, normal to the face (m)
    /// Per cell of the surface: its temperature Ts (K) and G_in (W/m2 K) of the last update.
    std::vector<double> surface, inner;
};

/// Ts of such a wall, by Newton's method from above: (G_in + h) Ts + eps sigma Ts^4 = G_in Tp +
/// h Ta + eps G + f.
double WallSurfaceTemperature(double inner, double heatTransfer, double emissivity,
                              double cellTemperature, double outside, double irradiation,
                              double flux);

class TRadiationExchange
{
public:
    /// A surface: its rectangle and emissivity, the cells whose temperature it takes and that
    /// take its heat (cell index and share of its area), or a fixed temperature.
    struct TSurface
    {
        TRadiationRectangle rectangle;
        double area = 0.0;
        double emissivity = 0.0;
        std::vector<std::pair<std::size_t, double>> cells;
        double fixedTemperature = std::numeric_limits<double>::quiet_NaN();
        int linkId = 65535;
        bool blockFace = false; ///< one of the block's own faces
        /// A block face's wall of its own temperature: it gives off at that temperature, and
        /// its air cell takes the share G_in / (G_in + h) of what it takes in by radiation
        /// (the rest goes through the wall; the flux and the conduction to h are the energy
        /// equation's).
        TWallBalance wall;
    };

    /// Builds the surfaces of the block and their view factors (or reads the view factors
    /// from the settings' file when it holds those of the same surfaces and blocking, and
    /// writes them there otherwise).
    TRadiationExchange(const TBlockModel& model, const TBlockGeometry& geometry,
                       const TFacePlates& plates);

    std::size_t Count() const { return m_surfaces.size(); }
    const std::vector<TSurface>& Surfaces() const { return m_surfaces; }
    /// F(i, j) as corrected; 0 for a pair that does not see each other.
    double ViewFactor(std::size_t i, std::size_t j) const;
    /// Whether the view factors were read from the file rather than computed.
    bool ReadFromFile() const { return m_readFromFile; }

    /// Solves the radiosities for the cell temperatures `t` (the irradiation under-relaxed by
    /// the block's setting) and gives each cell's radiative heat input, linearised about `t`:
    /// heat - centre * (T - ambient). The vectors are sized to the block's cells.
    /// `conductivity` gives a cell's conductivity towards a wall along an axis (a turbulent
    /// flow's by its law of the wall); without it, its material's at `t`.
    void Update(const std::vector<double>& t, double ambient, std::vector<double>& heat,
                std::vector<double>& centre,
                const std::function<double(std::size_t, int)>& conductivity = {});
    /// Net heat (W) that surface i gives off by radiation at the last update.
    double SurfaceHeat(std::size_t i) const;
    /// The key of the surfaces and their blocking that a kept file of view factors must match.
    std::uint64_t GeometryKey() const { return m_key; }

    /// An entry of a row of the view factor matrix times the areas (symmetric).
    struct TEntry
    {
        std::uint32_t column;
        double value;
    };
    /// The pairs that see each other (each counted once).
    std::size_t PairCount() const { return m_column.size() / 2; }

    /// Which pairs of `surfaces` see each other by the plainest ray cast: 16 rays between
    /// every ordered pair, each tested against every obstacle box (x0, y0, z0, x1, y1, z1),
    /// no facing test, no analytic part. Rows `firstRow`, `firstRow + rowStep`, ... only.
    /// The baseline the exchange's view factors are measured against; returns the pairs seen.
    static std::size_t BruteForcePairs(const std::vector<TSurface>& surfaces,
                                       const std::vector<std::array<double, 6>>& boxes,
                                       std::size_t firstRow, std::size_t rowStep);

private:
    /// Cells [u0, u1) x [v0, v1) of the plane `line` of `axis`, facing its `high` side.
    struct TSurfaceRange
    {
        int axis = 0, line = 0;
        bool high = false;
        int u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    };
    void BuildSurfaces(const TBlockGeometry& geometry, const TFacePlates& plates);
    /// The surface over the range's faces with fluid in front, in as many rectangles as
    /// those faces take.
    void AddSurface(const TBlockGeometry& geometry, const TSurfaceRange& range, double emissivity,
                    double fixed, int linkId, bool heatInFront);
    void AddRectangle(const TBlockGeometry& geometry, const TSurfaceRange& range, double emissivity,
                      double fixed, int linkId, bool heatInFront);
    void ComputeViewFactors(const TFacePlates& plates);
    void CorrectRows();
    /// Packs the rows into m_rowStart, m_column and m_value and frees them.
    void Pack();
    bool ReadFile(const std::string& path);
    void WriteFile(const std::string& path) const;

    const TBlockModel& m_model;
    std::vector<TSurface> m_surfaces;
    std::vector<std::vector<TEntry>> m_exchange; ///< A_i F_ij per row, while building
    /// The rows packed for the sweeps: in single precision, which halves what a sweep reads;
    /// the matrix stays symmetric, so the exchange stays conservative.
    std::vector<std::size_t> m_rowStart;
    std::vector<std::uint32_t> m_column;
    std::vector<float> m_value;
    std::vector<double> m_radiosity, m_irradiation, m_emission;
    bool m_started = false;
    bool m_readFromFile = false;
    std::uint64_t m_key = 0;
};

/// The file of kept view factors: the geometry key, the surface count, then per row its
/// entries. Returns false (reading nothing) when the bytes are not such a file, the key or
/// the count differ, or an entry points outside the rows.
bool ReadViewFactorBytes(const std::string& bytes, std::uint64_t key, std::size_t count,
                         std::vector<std::vector<TRadiationExchange::TEntry>>& rows);
std::string ViewFactorBytes(std::uint64_t key,
                            const std::vector<std::vector<TRadiationExchange::TEntry>>& rows);

} // namespace solver
