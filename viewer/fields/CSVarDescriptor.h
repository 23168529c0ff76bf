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

class CDC;
class CFont;
class CUnitsTable;
struct CRect;
struct RGBQUAD;

/// How a colour legend is laid out; lengths in logical units at scale 1000.
struct TLegendLayout
{
    /// Character height of the legend's own fonts; 0 with the shared fonts.
    int fontHeight = 0;
    int minTickSpacing = 0;
    int scaleOffset = 0;
    /// Gap between the bar's bottom and the caption's top.
    int labelGap = 0;
    int barWidth = 0;
    /// Ticks between major ticks, handed to the scale.
    int majorInterval = 0;
    /// Scale line width, minor length, minor width, major length, major width.
    int styleLengths[5] = {};
    /// Draw with the program's label and vertical fonts instead of fonts of its own.
    bool sharedFonts = false;
};

/// The legend of pictures at the window's own size, with the program's fonts.
inline constexpr TLegendLayout kFixedLegendLayout{0, 5, 16, 3, 10, 10, {1, 5, 1, 10, 1}, true};
/// The legend of pictures and pages drawn at a scale.
inline constexpr TLegendLayout kScaledLegendLayout{14, 10, 22, 3, 24, 10, {1, 8, 1, 16, 1}, false};

/// What a legend draws with besides the variable: the units of its values and caption, the
/// palettes (256 colour-table entries each) and the program's shared fonts of the fixed
/// layout (upright labels and labels turned by 90 degrees; either may be null).
struct TLegendContext
{
    const CUnitsTable* units = nullptr;
    const RGBQUAD* currentPalette = nullptr;
    const RGBQUAD* greyPalette = nullptr;
    CFont* labelFont = nullptr;
    CFont* verticalFont = nullptr;
};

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
    /// The colour legend into `rect`: a value scale, the colour bar at the right edge (the
    /// current palette, or the grey one when `currentPalette` is false) with its frame, and
    /// the caption "name  unit" centred under the bar. The range is the domain range when
    /// `useDomainRange` is set, else the palette range, in display units. `scale` is in per
    /// mille. The context's fonts, pens, brushes, alignment and text colour are restored.
    void DrawLegend(CDC& dc, const CRect& rect, const TLegendContext& context, bool currentPalette,
                    bool useDomainRange, int scale, const TLegendLayout& layout) const;
    void DrawFixedLegend(CDC& dc, const CRect& rect, const TLegendContext& context,
                         bool currentPalette, bool useDomainRange) const
    {
        DrawLegend(dc, rect, context, currentPalette, useDomainRange, 1000, kFixedLegendLayout);
    }
    void DrawScaledLegend(CDC& dc, const CRect& rect, const TLegendContext& context,
                          bool currentPalette, bool useDomainRange, int scale) const
    {
        DrawLegend(dc, rect, context, currentPalette, useDomainRange, scale, kScaledLegendLayout);
    }
    /// Width in pixels of the legend beside a window picture, whatever the context.
    static int GetLegendWidth(const CDC& /*dc*/) { return kLegendWidth; }
    /// Width of the scaled legend at `scale` per mille, truncated toward zero.
    static int GetScaledLegendWidth(int scale) { return 68 * scale / 1000; }
    static constexpr int kLegendWidth = 42;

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
    /// Largest magnitude over the data where no magnitude variable tells it.
    double m_maxMagnitude = 0.0;
    /// The document's variable of the vector's magnitude (not owned; null until made).
    CSVarDescriptor* m_magnitude = nullptr;

    /// The largest magnitude over the steps read, which arrows are scaled by: the full
    /// maximum of the magnitude variable. Without it a speed of 1 m/s is drawn 1 m long, far
    /// beyond a small enclosure.
    double GetMaxMagnitude() const;
};
