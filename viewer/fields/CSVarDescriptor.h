// CSVarDescriptor and CVVarDescriptor: the result variables of a plot file. A variable takes
// its short name, title and quantity from the table of known variables (by the name the
// solver wrote); its flag word says where it has values and which validity mask its fields
// share. A vector variable names the scalar variables of its three components and the two
// quantities of its flux through a surface.
#pragma once

#include "foundation/TPoint3D.h"

#include "platform/CString.h"

#include <cfloat>
#include <cstdint>

class CUnitsTable;

/// What scalar and vector variables share.
class CVarBase
{
public:
    /// Flag bits. The low two also pick the variable's validity mask.
    static constexpr std::uint32_t kOutsideComponents = 0x1; ///< values outside the components
    static constexpr std::uint32_t kInsideSolids = 0x2;      ///< values inside solids
    static constexpr std::uint32_t kSurfaceValues = 0x4;     ///< per-component surface values
    static constexpr std::uint32_t kDefaultFlags = 0x7;

    CString m_name;
    CString m_title;
    /// Quantity index in the units table; -1 none (values shown as they are).
    int m_unitKind = -1;
    std::uint32_t m_flags = kDefaultFlags;

protected:
    /// Name, title and unit kind from the table of known variables; false when no row
    /// matches (then name and title are the file's name and the unit kind -1). The flux
    /// names of a vector row go to `fluxRow` (null when the caller has no use for them).
    bool InitFromTable(const char* fileName, int fileVersion, int* fluxRow);
};

/// A scalar result variable.
class CSVarDescriptor : public CVarBase
{
public:
    /// The category left out of the variable lists.
    static constexpr int kHiddenCategory = 4;

    CSVarDescriptor() = default;
    CSVarDescriptor(const char* name, std::uint32_t flags, int unitKind = -1)
    {
        m_name = name;
        m_title = name;
        m_unitKind = unitKind;
        m_flags = flags;
    }

    /// Fills a new descriptor from the table of known variables by the name the file gives
    /// (flags left at their default: the reader puts the file's in). Always true.
    bool Init(const char* fileName, int fileVersion);

    /// Whether the variable has values inside a component of plot type `componentType`:
    /// always for the open and flow types, inside the others when the variable has values in
    /// solids.
    bool IsDefinedIn(int componentType) const;

    /// An SI value of the variable in the selected unit of its quantity (a value, not a
    /// difference); unchanged without a quantity.
    double ToDisplayUnits(const CUnitsTable& units, double value) const;

    /// The step range with its points; the full range widens to it (and takes it whole the
    /// first time, while its points are unset).
    void SetStepRange(double minimum, const TPoint3D& minPoint, double maximum,
                      const TPoint3D& maxPoint);
    void SetRawRange(double minimum, double maximum)
    {
        m_rawMin = minimum;
        m_rawMax = maximum;
    }

    /// The text read after the name in the plot file (not kept by the reader).
    CString m_text;
    int m_category = 0;

    // Ranges, in SI. Points start unset (-DBL_MAX on every axis).
    double m_stepMin = DBL_MAX;
    TPoint3D m_stepMinPoint{-DBL_MAX, -DBL_MAX, -DBL_MAX};
    double m_stepMax = -DBL_MAX;
    TPoint3D m_stepMaxPoint{-DBL_MAX, -DBL_MAX, -DBL_MAX};
    double m_fullMin = DBL_MAX;
    TPoint3D m_fullMinPoint{-DBL_MAX, -DBL_MAX, -DBL_MAX};
    double m_fullMax = -DBL_MAX;
    TPoint3D m_fullMaxPoint{-DBL_MAX, -DBL_MAX, -DBL_MAX};
    double m_domainMin = DBL_MAX;
    double m_domainMax = -DBL_MAX;
    double m_paletteMin = DBL_MAX;
    double m_paletteMax = -DBL_MAX;
    double m_rawMin = DBL_MAX;
    double m_rawMax = -DBL_MAX;
};

/// A vector result variable: three scalar component variables (any may be missing).
class CVVarDescriptor : public CVarBase
{
public:
    /// Fills a new descriptor from the table of known variables: its flux names from the row,
    /// or "Flux <name>" (the vector's quantity) and "Full Flux <name>" (none) without one.
    /// The components are cleared. Always true.
    bool Init(const char* fileName, int fileVersion);

    /// The two flux quantities through a surface and their unit kinds (-1 none).
    CString m_fluxNames[2];
    int m_fluxUnitKinds[2] = {-1, -1};
    /// The full range of the vector's magnitude variable.
    double m_magnitudeMin = DBL_MAX;
    double m_magnitudeMax = -DBL_MAX;
    /// The X, Y and Z component variables; not owned, null when the file has none.
    const CSVarDescriptor* m_components[3] = {nullptr, nullptr, nullptr};
    /// Largest magnitude over the data; arrows are scaled by it.
    double m_maxMagnitude = 0.0;
};
