// The ids by which the solver's files name model nodes: the model file gives each written
// component a link id, and the elements file refers to the components by these ids. The files
// hold them in 16 bits, with 65535 for a node that has none.
#pragma once

#include <cstdint>
#include <unordered_map>

class CNodeObj;

using TPropertyIdMap = std::unordered_map<const CNodeObj*, std::uint16_t>;

/// The id written for a node that the model file did not write.
inline constexpr std::uint16_t kNoPropertyId = 65535;
/// The most components one writing can number (ids 1 to 65534).
inline constexpr int kMaxPropertyIds = 65534;
