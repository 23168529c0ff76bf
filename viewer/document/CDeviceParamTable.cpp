// CDeviceParamTable: the catalogue of device parameters and their group headings.
#include "viewer/document/CDeviceParamTable.h"

#include "platform/CStringTable.h"

namespace
{

// Quantity kinds of the units table.
constexpr int kPressureKind = 15;
constexpr int kPressureGradientKind = 16;
constexpr int kTemperatureKind = 19;
constexpr int kConductivityKind = 20;
constexpr int kVolumeFlowKind = 28;

// Labels are string 2600 + code; headings 2700 on.
constexpr int kLabelBase = 2600;

struct TBuiltInParam
{
    int code;
    int unitKind;
    int order;
    int modeA;
    int modeB;
};

// Rows stand in display order, because Add appends and does not sort. Each block starts at the
// order of its heading in kBuiltInHeadings, so 20 to 23 fall under Pressure. Both merge modes are
// the same in every row.
constexpr TBuiltInParam kBuiltIn[] = {
    {CDeviceParamTable::kMinTemperature, kTemperatureKind, 10, kMergeMinimum, kMergeMinimum},
    {CDeviceParamTable::kMaxTemperature, kTemperatureKind, 11, kMergeMaximum, kMergeMaximum},
    {CDeviceParamTable::kMinPressure, kPressureKind, 20, kMergeMinimum, kMergeMinimum},
    {CDeviceParamTable::kMaxPressure, kPressureKind, 21, kMergeMaximum, kMergeMaximum},
    {CDeviceParamTable::kPressureDrop, kPressureKind, 22, kMergeWeightedAverage,
     kMergeWeightedAverage},
    {CDeviceParamTable::kPressureGradient, kPressureGradientKind, 23, kMergeWeightedAverage,
     kMergeWeightedAverage},
    {CDeviceParamTable::kMinSurfaceTemperature, kTemperatureKind, 30, kMergeMinimum, kMergeMinimum},
    {CDeviceParamTable::kMaxSurfaceTemperature, kTemperatureKind, 31, kMergeMaximum, kMergeMaximum},
    {CDeviceParamTable::kAverageSurfaceTemperature, kTemperatureKind, 32, kMergeWeightedAverage,
     kMergeWeightedAverage},
    {CDeviceParamTable::kOperatingPointDP, kPressureKind, 40, kMergeWeightedAverage,
     kMergeWeightedAverage},
    {CDeviceParamTable::kOperatingPointQ, kVolumeFlowKind, 41, kMergeSum, kMergeSum},
    {CDeviceParamTable::kConductivityX, kConductivityKind, 50, kMergeWeightedAverage,
     kMergeWeightedAverage},
    {CDeviceParamTable::kConductivityY, kConductivityKind, 51, kMergeWeightedAverage,
     kMergeWeightedAverage},
    {CDeviceParamTable::kConductivityZ, kConductivityKind, 52, kMergeWeightedAverage,
     kMergeWeightedAverage},
};

struct TBuiltInHeading
{
    int order;
    int textId;
};

constexpr TBuiltInHeading kBuiltInHeadings[] = {
    {10, 2701}, // Temperature
    {20, 2702}, // Pressure
    {30, 2703}, // Surface Temperature
    {40, 2704}, // Operating Point
    {50, 2705}, // Material
};

} // namespace

CString CDeviceParamDesc::GetLabel() const
{
    return LoadResString(static_cast<unsigned int>(m_labelId));
}

CDeviceParamTable::~CDeviceParamTable()
{
    // Add allocated these descriptors, so pointers handed out by Find or GetAt end with the table.
    for (CDeviceParamDesc* desc : m_descs)
        delete desc;
}

void CDeviceParamTable::AddBuiltIn()
{
    // The label id follows from the code: kMaxPressure, code 9, gets string 2609. The highest code
    // here, 41, gives 2641, still below the ids of the headings.
    for (const TBuiltInParam& p : kBuiltIn)
        Add({p.code, kLabelBase + p.code, p.unitKind, p.order, p.modeA, p.modeB});
    for (const TBuiltInHeading& h : kBuiltInHeadings)
        AddHeading(h.order, h.textId);
}

void CDeviceParamTable::Add(const CDeviceParamDesc& desc)
{
    if (Find(desc.m_code))
        return;
    // Room is made before the copy exists, so a failed allocation here leaves no descriptor
    // without an owner. Descriptors are allocated one by one, so pointers from Find stay valid
    // when the array grows.
    m_descs.Reserve(m_descs.GetCount() + 1);
    m_descs.Add(new CDeviceParamDesc(desc));
}

void CDeviceParamTable::AddHeading(std::int32_t order, std::int32_t textId)
{
    int at = 0;
    // Passing equal orders too puts a later heading behind an earlier one of the same order;
    // FindHeading searches from the end and so picks the later one.
    while (at < m_headings.GetCount() && m_headings[at].order <= order)
        ++at;
    m_headings.InsertAt(at, THeading{order, textId});
}

const CDeviceParamDesc* CDeviceParamTable::Find(int code) const
{
    for (const CDeviceParamDesc* desc : m_descs)
        if (desc->m_code == code)
            return desc;
    return nullptr;
}

bool CDeviceParamTable::FindHeading(const CDeviceParamDesc* previous, const CDeviceParamDesc& desc,
                                    CString& text) const
{
    for (int i = m_headings.GetCount() - 1; i >= 0; --i)
    {
        const THeading& heading = m_headings[i];
        if (heading.order > desc.m_order)
            continue;
        // A heading at or before the previous parameter was already due there. After order 11, a
        // descriptor of order 20 gets heading 20, as 20 > 11; the next one, order 21, meets
        // heading 20 again and gets none. Headings further down are no higher, so the search can
        // stop.
        if (previous && heading.order <= previous->m_order)
            return false;
        text = LoadResString(static_cast<unsigned int>(heading.textId));
        return true;
    }
    return false;
}
