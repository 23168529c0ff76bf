// CSVarDescriptor and CVVarDescriptor: the result variables of a plot file as the field data
// sees them. A scalar variable's flag word decides which validity mask its fields share; a
// vector variable names the scalar variables of its three components.
#pragma once

#include "foundation/TPoint3D.h"

#include "platform/CString.h"

#include <cstdint>

/// A scalar result variable.
class CSVarDescriptor
{
public:
    /// Flag bits. The low two also pick the variable's validity mask.
    static constexpr std::uint32_t kOutsideComponents = 0x1; ///< values outside the components
    static constexpr std::uint32_t kInsideSolids = 0x2;      ///< values inside solids
    static constexpr std::uint32_t kSurfaceValues = 0x4;     ///< per-component surface values
    /// The category left out of the variable lists.
    static constexpr int kHiddenCategory = 4;

    CSVarDescriptor() = default;
    CSVarDescriptor(const char* name, std::uint32_t flags, int unitKind = -1)
        : m_name(name), m_unitKind(unitKind), m_flags(flags)
    {
    }

    CString m_name;
    /// The text read after the name in the plot file.
    CString m_text;
    /// Quantity kind in the units table; -1 none.
    int m_unitKind = -1;
    int m_category = 0;
    std::uint32_t m_flags = 0;
    // Ranges in SI: over the file's data, the domain range and the palette range.
    double m_fileMin = 0.0;
    double m_fileMax = 0.0;
    double m_domainMin = 0.0;
    double m_domainMax = 0.0;
    double m_paletteMin = 0.0;
    double m_paletteMax = 0.0;
    TPoint3D m_minPoint;
    TPoint3D m_maxPoint;
};

/// A vector result variable: three scalar component variables (any may be missing).
class CVVarDescriptor
{
public:
    CString m_name;
    std::uint32_t m_flags = 0;
    /// The X, Y and Z component variables; not owned, null when the file has none.
    const CSVarDescriptor* m_components[3] = {nullptr, nullptr, nullptr};
    /// Largest magnitude over the data; arrows are scaled by it.
    double m_maxMagnitude = 0.0;
};
