// The listing file: the run's outcome as plain text for the engineer: how it ended, the last
// residuals, per block the temperature range, per component its temperatures and power, and
// the energy balance: the heat the sources put in against the heat leaving through the
// boundary, by kind of boundary.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace solver
{

struct TListingBlock
{
    std::array<int, 3> cells{0, 0, 0};
    double minimum = 0.0, maximum = 0.0, mean = 0.0; ///< temperature
};

struct TListingComponent
{
    std::string name;
    double mean = 0.0, minimum = 0.0, maximum = 0.0, power = 0.0;
};

struct TListingBalance
{
    double sources = 0.0; ///< W
    /// W leaving per kind of boundary ("Fixed temperature", "Opening", ...), in a fixed order.
    std::vector<std::pair<std::string, double>> outflow;
};

/// The linear solves of a range of outer iterations, per equation (T, p, u, v, w): the mean
/// iterations, the worst residual reached (relative to each solve's start) and how many solves
/// stopped at their iteration limit.
struct TListingSolves
{
    int first = 0, last = 0; ///< outer iterations
    std::array<double, 5> iterations{0, 0, 0, 0, 0};
    std::array<double, 5> residual{0, 0, 0, 0, 0};
    std::array<int, 5> capped{0, 0, 0, 0, 0};
};

/// Which turbulence model ran, and the range of y+ of the cells next to walls.
struct TListingTurbulence
{
    std::string model; ///< as the console says it; empty in laminar flow
    bool hasWalls = false;
    double yPlusMinimum = 0.0, yPlusMaximum = 0.0;
};

/// What radiation and the devices did: the heat each component's surfaces give off by
/// radiation (net) and what the block faces take up, the coolers' heats at their faces'
/// temperatures, the melted share of each phase-change block, what each linked flow source
/// returns, supplies and adds, and the air passing each porous plate.
struct TListingDevices
{
    bool radiation = false;
    std::vector<std::pair<std::string, double>> radiated; ///< name, W
    double takenByFaces = 0.0; ///< W the block faces and openings take up
    struct TCooler
    {
        std::string name;
        double cold = 0.0, hot = 0.0;         ///< face temperatures
        double coldHeat = 0.0, hotHeat = 0.0; ///< W taken from the cold side, given to the hot
        double current = 0.0;                 ///< A
    };
    std::vector<TCooler> coolers;
    std::vector<std::pair<std::string, double>> melted; ///< name, share of the volume
    struct TLinkedSource
    {
        std::string name;
        double returned = 0.0, supplied = 0.0; ///< the return mean and the supply temperature
        double heat = 0.0;                     ///< W added (negative: taken)
    };
    std::vector<TLinkedSource> linkedSources;
    std::vector<std::pair<std::string, double>> plateFlows; ///< name, kg/s along the axis
    std::vector<std::pair<std::string, double>> gaugeFlows; ///< name, kg/s along the axis
    /// The bodies bounded by surfaces, by their paths.
    struct TSurface
    {
        std::string name;
        std::size_t triangles = 0;
        double enclosed = 0.0;      ///< m3
        std::size_t cellsTaken = 0; ///< fluid cells taken out of the flow
        double volumeTaken = 0.0;   ///< m3
    };
    std::vector<TSurface> surfaces;
};

struct TListing
{
    std::string status;
    int iterations = 0;
    std::array<double, 5> residuals{0, 0, 0, 0, 0}; ///< T, p, u, v, w
    std::vector<TListingBlock> blocks;
    std::vector<TListingComponent> components;
    TListingBalance balance;
    std::vector<TListingSolves> solves;
    TListingTurbulence turbulence;
    TListingDevices devices;
    /// What the input holds and the run leaves out or takes simpler than given, each once.
    std::vector<std::string> notes;
};

class CListingFile
{
public:
    static std::string Format(const TListing& listing);
    /// Writes the file by a replacement; false with the system's reason in `cause`.
    [[nodiscard]] static bool Write(const std::string& path, const TListing& listing,
                                    std::string& cause);
};

} // namespace solver
