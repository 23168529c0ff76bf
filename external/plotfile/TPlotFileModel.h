// TPlotFileModel: the contents of a plot file as plain values, in the order and form the file
// stores them: what a solver hands the plot-file writer. Texts are UTF-8 here; the file holds
// them in Windows-1252. Indexes and counts are stored as given, unchecked, so that a caller
// can also describe a damaged file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/// Kinds of variable records.
enum class EPlotVariableKind : std::int32_t
{
    kScalar = 0,
    kVector = 1,
};

struct TPlotVariable
{
    std::string name;
    /// The text after the name (the solver's own label); readers skip it.
    std::string text;
    std::int32_t flags = 7;
    std::int32_t kind = 0; ///< EPlotVariableKind, or any other value
    /// Vectors: the number of components (3) and the 1-based indexes of the scalar records
    /// holding the X, Y and Z components.
    std::int32_t componentCount = 3;
    std::array<std::int32_t, 3> components{0, 0, 0};
};

struct TPlotGrid
{
    std::int32_t id = 0;
    std::int32_t parentId = 0;
    /// The grid lines along X, Y and Z.
    std::array<std::vector<float>, 3> axes;
};

struct TPlotComponentRecord
{
    std::int32_t fileType = 0;
    std::int32_t shapeCode = 0;
    std::string name;
    /// Empty, or the decimal number of the component-data node.
    std::string link;
    std::int32_t gridId = 0;
    /// First and last line on X, Y and Z, 1-based.
    std::array<std::int32_t, 6> box{1, 2, 1, 2, 1, 2};
    std::int32_t deviceParamCount = 0;
    std::int32_t surfaceVariableCount = 0;
    /// File type 20 only: 12 floats per triangle (normal, three corners), 6 per edge.
    std::vector<float> triangles;
    std::vector<float> edges;
};

struct TPlotModelParam
{
    std::string name;
    std::string quantity;
    std::int32_t kind = 0; ///< 0 real, 1 integer, 2 vector, 3 text
    float real = 0.0f;
    std::int32_t integer = 0;
    std::array<float, 3> vector{0.0f, 0.0f, 0.0f};
    std::string text;
};

struct TPlotFieldBlock
{
    std::int32_t gridId = 0;
    /// Node values, X fastest, then Y, then Z.
    std::vector<float> values;
};

struct TPlotField
{
    std::int32_t variableIndex = 1;
    std::vector<TPlotFieldBlock> blocks;
};

struct TPlotSurfaceRecord
{
    std::int32_t variableIndex = 1;
    std::vector<float> values;
};

struct TPlotDeviceRecord
{
    std::int32_t code = 0;
    float value = 0.0f;
};

struct TPlotMonitorRecord
{
    std::string name;
    std::array<float, 3> position{0.0f, 0.0f, 0.0f};
    std::array<float, 3> values{0.0f, 0.0f, 0.0f};
};

struct TPlotStep
{
    float time = 0.0f;
    std::vector<TPlotModelParam> params;
    std::vector<TPlotField> fields;
    /// Per component in file order: its surface-value records.
    std::vector<std::vector<TPlotSurfaceRecord>> surfaceValues;
    /// Per component in file order: its device-parameter records (readers take them only for
    /// components on a node of the component tree).
    std::vector<std::vector<TPlotDeviceRecord>> deviceParams;
    std::vector<TPlotMonitorRecord> monitorPoints;
};

struct TPlotFileModel
{
    /// 14 is the solver's; older versions leave out what they lacked (tests of old files).
    std::int32_t version = 14;
    std::string title;
    /// The reserved block after the title (version 9 on).
    std::string reserved;
    std::vector<TPlotVariable> variables;
    std::vector<TPlotGrid> grids;
    std::vector<TPlotComponentRecord> components;
    /// The component-data block's bytes (padded to 4 on writing).
    std::string componentData;
    /// The project report carried along (version 8 on).
    std::string report;
    std::vector<TPlotStep> steps;
};
