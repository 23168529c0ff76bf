// What the enclosure and object editing tools share: the quantity of their lengths and the
// precision the Distance Toolkit shows.
#pragma once

namespace edit_tools
{
/// The length quantity of the units table.
inline constexpr int kQuantityLength = 9;
/// Plain numbers.
inline constexpr int kQuantityNone = 0;
/// Significant digits of the Distance Toolkit's coordinates, whatever the global precision.
inline constexpr int kToolkitDigits = 6;
} // namespace edit_tools
