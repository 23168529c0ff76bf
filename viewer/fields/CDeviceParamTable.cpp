// CDeviceParamTable: the catalogue of device parameters and their group headings.
#include "viewer/fields/CDeviceParamTable.h"

namespace
{

// Quantity kinds of the units table.
constexpr int kNone = -1;
constexpr int kMassFlow = 11;
constexpr int kPower = 14;
constexpr int kPressure = 15;
constexpr int kPressureGradient = 16;
constexpr int kTemperature = 19;
constexpr int kConductivity = 20;
constexpr int kThermalResistance = 22;
constexpr int kVelocity = 25;
constexpr int kVolumeFlow = 28;
constexpr int kCurrent = 31;
constexpr int kVoltage = 32;

constexpr int kMin = kMergeMinimum;
constexpr int kMax = kMergeMaximum;
constexpr int kSum = kMergeSum;
constexpr int kAvg = kMergeWeightedAverage;

// A heading row (code 0) starts a group; the parameter rows below it belong to it.
struct TCatalogueRow
{
    // Identifies the parameter, since labels repeat: "Junction Temperature" belongs to both 32 and
    // 45. Zero is taken by headings, so a parameter must not use it.
    int code;
    int labelId;
    const char* label;
    int unitKind;
    // Set independently of partMerge: code 10 has 0 here and kAvg there, while code 8 has kMin in
    // both.
    int groupMerge;
    int partMerge;
};

// Row order matters, codes need not ascend. Moving a parameter row changes its order number and
// possibly its group; a new row belongs below its heading and before the next one.
constexpr TCatalogueRow kCatalogue[] = {
    {0, 442, "Device Parameters", kNone, 0, 0},
    {52, 447, "Heat Load", kPower, 0, kAvg},
    {48, 443, "Volum. Flow Rate", kVolumeFlow, 0, kAvg},
    {53, 448, "Maximum Allowed T Inlet", kTemperature, 0, kAvg},
    {54, 449, "Maximum Inlet Temperature", kTemperature, 0, kAvg},
    {55, 450, "Maximum Outlet Temperature", kTemperature, 0, kAvg},
    {49, 444, "T Supply", kTemperature, 0, kAvg},
    {50, 445, "T Return", kTemperature, 0, kAvg},
    {51, 446, "Cooling Capacity", kPower, 0, kAvg},
    {0, 396, "Resistor Model parameters", kNone, 0, 0},
    {31, 397, "Case Temperature", kTemperature, 0, kAvg},
    {63, 500, "Bottom/Leads Temperature", kTemperature, 0, kAvg},
    {32, 398, "Junction Temperature", kTemperature, 0, kAvg},
    {33, 399, "Junction-To-Case Power", kPower, 0, kAvg},
    {64, 501, "Junction-To-Board Power", kPower, 0, kAvg},
    {34, 403, "Resistance, Junction-To-Board", kThermalResistance, 0, 0},
    {35, 404, "Resistance, Junction-To-Case", kThermalResistance, 0, 0},
    {0, 433, "DELPHI Model parameters", kNone, 0, 0},
    {42, 434, "Bottom Outer Temperature", kTemperature, 0, 0},
    {43, 435, "Bottom Inner Temperature", kTemperature, 0, 0},
    {44, 436, "Package Side Temperature", kTemperature, 0, 0},
    {45, 437, "Junction Temperature", kTemperature, 0, 0},
    {46, 438, "Top Outer Temperature", kTemperature, 0, 0},
    {47, 439, "Top Inner Temperature", kTemperature, 0, 0},
    {0, 271, "TEC parameters", kNone, 0, 0},
    {25, 369, "Current", kCurrent, 0, 0},
    {26, 380, "Cold Side Temperature", kTemperature, 0, 0},
    {27, 381, "Hot Side Temperature", kTemperature, 0, 0},
    {28, 382, "Q_c", kPower, 0, 0},
    {29, 383, "Q_h", kPower, 0, 0},
    {30, 384, "COP", kNone, 0, 0},
    {36, 405, "Voltage", kVoltage, 0, 0},
    {0, 490, "Cold Plate parameters", kNone, 0, 0},
    {61, 488, "Inlet Temperature", kTemperature, 0, 0},
    {62, 489, "Outlet Temperature", kTemperature, 0, 0},
    {0, 227, "Temperature", kNone, 0, 0},
    {3, 217, "Average Temperature", kTemperature, kAvg, kAvg},
    {1, 235, "Min Temperature", kTemperature, kMin, kMin},
    {2, 233, "Max Temperature", kTemperature, kMax, kMax},
    {17, 237, "Average Surface Temperature", kTemperature, 0, kAvg},
    {15, 239, "Min Surface Temperature", kTemperature, 0, kMin},
    {16, 238, "Max Surface Temperature", kTemperature, 0, kMax},
    {20, 355, "(-) Average Surface Temperature", kTemperature, 0, kAvg},
    {18, 356, "(-) Min Surface Temperature", kTemperature, 0, kMin},
    {19, 357, "(-) Max Surface Temperature", kTemperature, 0, kMax},
    {23, 358, "(+) Average Surface Temperature", kTemperature, 0, kAvg},
    {21, 359, "(+) Min Surface Temperature", kTemperature, 0, kMin},
    {22, 360, "(+) Max Surface Temperature", kTemperature, 0, kMax},
    {59, 467, "Bulk Temperature", kTemperature, 0, 0},
    {0, 224, "Heat Flux", kNone, 0, 0},
    {4, 228, "Total Heat Transfer Rate", kPower, 0, kSum},
    {6, 230, "Convective Heat Transfer Rate", kPower, 0, kSum},
    {5, 229, "Conductive Heat Transfer Rate", kPower, 0, kSum},
    {7, 231, "Radiative Heat Transfer Rate", kPower, 0, kSum},
    {0, 223, "Flow Rate", kNone, 0, 0},
    {13, 220, "Mass Flow Rate", kMassFlow, kSum, kSum},
    {14, 221, "Volum. Flow Rate", kVolumeFlow, kSum, kSum},
    {0, 226, "Pressure", kNone, 0, 0},
    {10, 216, "Average Pressure", kPressure, 0, kAvg},
    {8, 234, "Min Pressure", kPressure, kMin, kMin},
    {9, 232, "Max Pressure", kPressure, kMax, kMax},
    {11, 218, "Pressure Drop", kPressure, 0, kAvg},
    {12, 222, "Pressure Gradient", kPressureGradient, 0, kAvg},
    {0, 225, "Miscellaneous", kNone, 0, 0},
    {24, 236, "Power", kPower, kSum, kSum},
    {39, 497, "Thermal Conductivity X", kConductivity, 0, kAvg},
    {40, 498, "Thermal Conductivity Y", kConductivity, 0, kAvg},
    {41, 499, "Thermal Conductivity Z", kConductivity, 0, kAvg},
    {0, 423, "Operating Point", kNone, 0, 0},
    {37, 512, "Operating Point (dP)", kPressure, 0, kAvg},
    {38, 513, "Operating Point (Q)", kVolumeFlow, 0, kSum},
    {0, 452, "Probe values", kNone, 0, 0},
    {57, 454, "Temperature", kTemperature, 0, kAvg},
    {56, 453, "Pressure", kPressure, 0, kAvg},
    {58, 455, "Velocity", kVelocity, 0, kMax},
};

} // namespace

void CDeviceParamTable::Build()
{
    // A repeated call must not append the catalogue again, which would duplicate every descriptor
    // and heading.
    if (GetCount() != 0)
        return;
    // Counts parameter rows only. The first group has eight, orders 0 to 7, so the second heading
    // and its first parameter, code 31, both get 8.
    int order = 0;
    for (const TCatalogueRow& row : kCatalogue)
    {
        if (row.code == 0)
        {
            // Records the order the next parameter row will receive, so headings are stored with
            // ascending firstOrder, which GetGroupHeading relies on.
            m_headings.Add(THeading{row.label, row.labelId, order});
            continue;
        }
        // The table owns these descriptors through raw pointers until DeleteAll frees them.
        m_descs.Add(new CDeviceParamDesc{row.code, row.labelId, row.label, row.unitKind, order,
                                         row.groupMerge, row.partMerge});
        ++order;
    }
}

// Pointers obtained from Find dangle after this call. Both lists are emptied because Build appends
// to both; headings left behind would appear twice after a rebuild.
void CDeviceParamTable::DeleteAll()
{
    for (CDeviceParamDesc* desc : m_descs)
        delete desc;
    m_descs.RemoveAll();
    m_headings.RemoveAll();
}

const CDeviceParamDesc* CDeviceParamTable::Find(int code) const
{
    // Searches linearly because codes are not positions: code 52 comes first in the catalogue.
    // Headings never enter this list, so code 0 finds nothing and returns null.
    for (const CDeviceParamDesc* desc : m_descs)
        if (desc->m_code == code)
            return desc;
    return nullptr;
}

// Meant for walking parameters in ascending order, passing the one shown before, or null for the
// first. A heading is reported only where a new group begins, and text stays untouched when the
// result is false.
bool CDeviceParamTable::GetGroupHeading(const CDeviceParamDesc* previous,
                                        const CDeviceParamDesc& desc, CString& text) const
{
    // Goes backwards so that the first heading not beyond the parameter is the nearest one above
    // it, the heading of its own group.
    for (int i = m_headings.GetCount() - 1; i >= 0; --i)
    {
        const THeading& heading = m_headings[i];
        if (heading.firstOrder > desc.m_order)
            continue;
        // The previous parameter already lies at or below this heading, so it was shown. With
        // previous order 6 and current 7, heading 0 is not repeated; with 7 and 8, heading 8 is
        // new and its text is returned. Groups without a shown parameter are skipped: from order 8
        // to 21 (code 25) only "TEC parameters" is given, not the DELPHI heading between them.
        if (previous && heading.firstOrder <= previous->m_order)
            return false;
        text = heading.text;
        return true;
    }
    // Reached when no heading starts at or before the parameter, for instance when the heading
    // list is empty.
    return false;
}
