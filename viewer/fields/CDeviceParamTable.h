// CDeviceParamTable: the catalogue of device parameters that plot files give per component
// (cooling units, package models, thermoelectric coolers, cold plates, temperatures, heat
// rates, flow, pressure, operating points, probe values). It fixes each parameter's label,
// unit kind, display order and how values of several parts or objects are combined, and the
// group headings under which the parameters are listed.
#pragma once

#include "foundation/Array.h"

#include "platform/CString.h"

#include <cstdint>

/// One parameter of the catalogue.
struct CDeviceParamDesc
{
    std::int32_t m_code = 0;
    /// String id of the label (the text itself is m_label).
    std::int32_t m_labelId = 0;
    const char* m_label = "";
    /// Quantity kind in the units table; -1 = no unit.
    std::int32_t m_unitKind = -1;
    /// Position in the display order (unique); it decides the parameter's group.
    std::int32_t m_order = 0;
    /// How the values of the objects of a group combine (EDeviceParamMerge; 0 dropped).
    std::int32_t m_groupMerge = 0;
    /// How the values of the parts of one component combine.
    std::int32_t m_partMerge = 0;

    CString GetLabel() const { return m_label; }
};

/// Merge modes of CDeviceParamDesc; any other value drops the parameter when lists merge.
enum EDeviceParamMerge : std::int32_t
{
    kMergeNone = 0,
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

    /// An empty catalogue; Build fills it.
    CDeviceParamTable() = default;
    CDeviceParamTable(const CDeviceParamTable&) = delete;
    CDeviceParamTable& operator=(const CDeviceParamTable&) = delete;
    ~CDeviceParamTable() { DeleteAll(); }

    /// The viewer's parameters and headings, in display order (once, on an empty catalogue).
    void Build();
    void DeleteAll();

    int GetCount() const { return m_descs.GetCount(); }
    const CDeviceParamDesc* GetAt(int index) const { return m_descs[index]; }
    /// The parameter with `code`, in catalogue order; null when there is none.
    const CDeviceParamDesc* Find(int code) const;
    /// The heading of the group that `desc` starts: the last heading whose first order is not
    /// above the descriptor's. False when there is none, or when `previous` (the descriptor
    /// listed before) lies in the same group; otherwise its text goes to `text`.
    bool GetGroupHeading(const CDeviceParamDesc* previous, const CDeviceParamDesc& desc,
                         CString& text) const;

    int GetHeadingCount() const { return m_headings.GetCount(); }

private:
    struct THeading
    {
        const char* text = "";
        std::int32_t textId = 0;
        std::int32_t firstOrder = 0;
    };
    Array<CDeviceParamDesc*> m_descs; // owned
    Array<THeading> m_headings;       // in increasing first order
};
