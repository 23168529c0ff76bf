// What one run of the solver works on, as the input files give it: the task, the grid blocks
// with what lies in their cells and how they nest, the components the results name, and the
// monitored objects. The readers fill it; the run works on it and writes the results from it.
#pragma once

#include "external/solver/SolverModel.h"
#include "external/solver/input/CTaskFileReader.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace solver
{

/// A component of the elements file, as the plot file lists it.
struct TSolverComponent
{
    std::string name;
    int block = 0;               ///< index into TSolverCase::blocks
    TCellBox cells;              ///< the cells it covers in that block
    std::int32_t linkId = 65535; ///< the model file's id; 65535: none
    std::int32_t shapeCode = 0;
    double power = 0.0; ///< W dissipated in it
    /// The plot file's component type number (0 solid block, 2 plate, 4 fan, ...).
    std::int32_t fileType = 0;
    /// The model object's path as the elements file gives it ("/a/b"); empty when unknown.
    std::string path;
    /// Whether its records lie on grid planes (a wall, a plate, a fan): it owns no cell's
    /// surface, though its box takes in the cells on either side of its plane.
    bool planar = false;
};

/// A monitored object (a probe), in the elements file's order.
struct TSolverMonitor
{
    std::string name;
    int block = 0;
    std::array<double, 3> position{0.0, 0.0, 0.0}; ///< metres
};

/// What the run reads and writes besides the monitor file and the console: the task file's
/// "ReadFields", "WriteFields", "PrintFields" and "PreGraphics".
struct TSolverOutputs
{
    bool readFields = false; ///< start from the restart file
    bool writeFields = true; ///< write the field (restart) file
    bool printFields = true; ///< write the listing
    bool preGraphics = true; ///< write the plot file
};

struct TSolverCase
{
    TTaskSettings task;
    /// The blocks, parents before their nested blocks.
    std::vector<TBlockModel> blocks;
    /// Per block: the index of its parent, -1 for the outermost.
    std::vector<int> parents;
    /// Per block: whether it has an outer layer of parent cells on each face (XLow ... ZHigh).
    std::vector<std::array<bool, 6>> outerLayers;
    std::vector<TSolverComponent> components;
    std::vector<TSolverMonitor> monitors;
    /// The model file's bytes, carried into the plot file as its component data.
    std::string modelFileBytes;
    TSolverOutputs outputs;
    /// Per block: its number in the grid and elements files.
    std::vector<int> blockNumbers;
    /// Console lines for what the input holds and this solver leaves out, each once.
    std::vector<std::string> notes;
};

} // namespace solver
