// The model file: the component tree the modeller writes through the component-data library.
// The solver takes from it each component's name, link id, type code and power, and carries
// its bytes on into the plot file unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace solver
{

struct TModelComponent
{
    std::string name;
    std::string label;
    std::int32_t linkId = 0;
    std::int32_t typeCode = 0;
    bool hasPower = false;
    double power = 0.0; ///< W
};

struct TModelFile
{
    std::string bytes;
    /// The components, depth first in the tree's order.
    std::vector<TModelComponent> components;
};

class CModelFileReader
{
public:
    /// Reads the model file's bytes; `name` names it in messages. Bytes that are not a whole,
    /// sound tree throw CSolverInputError.
    static TModelFile Read(const std::string& name, std::string bytes);
    static TModelFile ReadFile(const std::string& path);
};

} // namespace solver
