// The restart (field) file: the solved fields of every block, for a later run to start from.
// Ours: little-endian, "SolvRst" and a version, then per block its cell counts and the arrays
// (temperature and pressure per cell, each velocity component per face normal to it), each
// with its length; from version 2 on, one more array per block: the solver's state beyond
// the fields (iterations made, residual scales, fans' flows), so that a restarted run goes on
// as the interrupted one would have. Version 4 adds per block the transported variable of
// a Spalart-Allmaras flow, per cell, and a flag saying whether a transient run's clock
// follows the blocks. Files of versions 1 to 3 are still read (version 1 without the state,
// none of them with the turbulence). Reading checks every length against the cell counts and
// the bytes left before it allocates, and the blocks against the grid the run has.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace solver
{

/// The solved fields of one block (also what the run hands the result writers).
struct TBlockFields
{
    std::array<int, 3> cells{0, 0, 0};
    std::vector<double> temperature; ///< per cell, x fastest
    std::vector<double> pressure;    ///< per cell
    std::array<std::vector<double>, 3> velocity; ///< per face normal to the axis
    /// The block solver's state beyond the fields (its own layout); empty: start afresh.
    std::vector<double> state;
    /// Per cell, the transported variable of a Spalart-Allmaras flow (m2/s); empty: none
    /// (a laminar flow, the algebraic model, or a file written before it was kept).
    std::vector<double> turbulence;
};

/// Where a transient run stood when its restart file was written.
struct TRestartClock
{
    bool transient = false;
    double time = 0.0; ///< model time, s
    std::int32_t step = 0; ///< time steps made
};

class CRestartFile
{
public:
    /// Version 3 adds the clock of a transient run after the blocks; version 4, written
    /// when a block has turbulence to keep, that turbulence and the clock behind a flag.
    static constexpr std::int32_t kVersion = 2;
    static constexpr std::int32_t kTransientVersion = 3;
    static constexpr std::int32_t kTurbulenceVersion = 4;
    /// More state values than a block solver keeps: a longer state is damage.
    static constexpr std::int32_t kMaxState = 1 << 16;

    /// A block with turbulence makes a version 4 file; else a transient clock makes a
    /// version 3 file, none (or a steady one) a version 2 file.
    static std::string Encode(const std::vector<TBlockFields>& blocks,
                              const TRestartClock& clock = {});
    /// The blocks of `bytes` (and the clock into `clock`, when given); throws
    /// CSolverInputError naming `name` when they are not a restart file of this version, or
    /// are damaged.
    static std::vector<TBlockFields> Decode(const std::string& name, std::string_view bytes,
                                            TRestartClock* clock = nullptr);
    /// Reads the file at `path`; throws CSolverInputError when it cannot be read, is
    /// damaged, or its blocks are not those of `cells` (the run's blocks' cell counts).
    static std::vector<TBlockFields> Read(const std::string& path,
                                           const std::vector<std::array<int, 3>>& cells,
                                           TRestartClock* clock = nullptr);
    /// Writes the file by a replacement; false with the system's reason in `cause`.
    [[nodiscard]] static bool Write(const std::string& path,
                                    const std::vector<TBlockFields>& blocks, std::string& cause,
                                    const TRestartClock& clock = {});
};

} // namespace solver
