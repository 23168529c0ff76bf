// CDeviceParamTable: the catalogue of device parameters that plot files give per component
// (temperatures, pressures, flow, operating points, conductivities). It fixes each
// parameter's label, unit kind, display order and how values of several parts are merged,
// and the group headings under which the parameters are shown.
#pragma once

#include "foundation/Array.h"

#include "platform/CString.h"

#include <cstdint>

/// One parameter of the catalogue.
struct CDeviceParamDesc
{
    std::int32_t m_code = 0;
    /// String id of the label.
    std::int32_t m_labelId = 0;
    /// Quantity kind in the units table; -1 = no unit.
    std::int32_t m_unitKind = -1;
    /// Position in the display order; the catalogue numbers its parameters as shown.
    std::int32_t m_order = 0;
    /// How values of two parts merge (see CDeviceParamValues::Merge).
    std::int32_t m_mergeModeA = 0;
    std::int32_t m_mergeModeB = 0;

    /// The label from the current string table.
    CString GetLabel() const;
};

/// Merge modes of CDeviceParamDesc; any other value drops the parameter when lists merge.
enum EDeviceParamMerge : std::int32_t
{
    kMergeMinimum = 1,
    kMergeMaximum = 2,
    kMergeSum = 3,
    kMergeWeightedAverage = 4,
};

class CDeviceParamTable
{
public:
    /// Parameter codes that the viewer produces or treats specially.
    static constexpr int kMinTemperature = 1;
    static constexpr int kMaxTemperature = 2;
    static constexpr int kMinPressure = 8;
    static constexpr int kMaxPressure = 9;
    static constexpr int kPressureDrop = 11;
    static constexpr int kPressureGradient = 12;
    static constexpr int kMinSurfaceTemperature = 15;
    static constexpr int kMaxSurfaceTemperature = 16;
    static constexpr int kAverageSurfaceTemperature = 17;
    static constexpr int kOperatingPointDP = 37;
    static constexpr int kOperatingPointQ = 38;
    static constexpr int kConductivityX = 39;
    static constexpr int kConductivityY = 40;
    static constexpr int kConductivityZ = 41;

    /// An empty catalogue; AddBuiltIn fills it with the viewer's parameters.
    CDeviceParamTable() = default;
    CDeviceParamTable(const CDeviceParamTable&) = delete;
    CDeviceParamTable& operator=(const CDeviceParamTable&) = delete;
    ~CDeviceParamTable();

    /// The viewer's parameters and headings, in display order.
    void AddBuiltIn();
    /// Appends a parameter (a code already present is ignored: Find would never reach it).
    void Add(const CDeviceParamDesc& desc);
    /// Appends a heading shown before the parameters from display order `order` on.
    void AddHeading(std::int32_t order, std::int32_t textId);

    int GetCount() const { return m_descs.GetCount(); }
    const CDeviceParamDesc* GetAt(int index) const { return m_descs[index]; }
    /// The parameter with `code`, in catalogue order; null when there is none.
    const CDeviceParamDesc* Find(int code) const;
    /// The heading that starts before `desc`: the last heading whose order is not above the
    /// descriptor's. False when there is none, or when it does not lie above `previous` (the
    /// descriptor shown before, in the same group then); otherwise its text goes to `text`.
    bool FindHeading(const CDeviceParamDesc* previous, const CDeviceParamDesc& desc,
                     CString& text) const;

private:
    struct THeading
    {
        std::int32_t order = 0;
        std::int32_t textId = 0;
    };
    Array<CDeviceParamDesc*> m_descs; // owned
    Array<THeading> m_headings;       // in increasing order
};
