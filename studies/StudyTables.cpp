// The design studies' tables of parameter types, objective functions and constraint
// functions.
#include "studies/StudyTables.h"

#include "studies/CConstraintFuncTable.h"

#include "platform/CStringTable.h"

#include <algorithm>
#include <array>

namespace
{
using namespace study_quantity;

/// "(undefined)": the name of no row.
constexpr unsigned int kUndefinedNameId = 1221;

struct TParamTypeRow
{
    unsigned int nameId;
    int quantity;
    bool whole;
};

constexpr std::array<TParamTypeRow, 77> kParamTypes = {{
    {1129, kLength, false}, // X Position
    {1130, kLength, false}, // Y Position
    {1131, kLength, false}, // Z Position
    {1132, kLength, false}, // dx Size
    {1133, kLength, false}, // dy Size
    {1134, kLength, false}, // dz Size
    {1202, kDimensionless, false}, // Enable/Disable Object
    {1135, kPower, false}, // Power
    {1172, kVolumetricFlowRate, false}, // Flow Rate
    {1173, kAngularVelocity, false}, // Angular Velocity
    {1195, kThermalConductivity, false}, // Thermal Conductivity, x
    {1196, kThermalConductivity, false}, // Thermal Conductivity, y
    {1197, kThermalConductivity, false}, // Thermal Conductivity, z
    {1551, kDimensionless, true}, // Number of Fins
    {1552, kLength, false}, // Fin Width
    {1553, kLength, false}, // Fin Height
    {1184, kLength, false}, // Pitch Size, x
    {1185, kLength, false}, // Pitch Size, y
    {1186, kLength, false}, // Base Width
    {1187, kLength, false}, // Base Length
    {1188, kLength, false}, // Base Thickness
    {1189, kLength, false}, // Margin, Left
    {1190, kLength, false}, // Margin, Right
    {1191, kLength, false}, // Margin, Front
    {1192, kLength, false}, // Margin, Back
    {1565, kDimensionless, true}, // Minimum grid cells between plates
    {1566, kDimensionless, true}, // Minimum grid cells along plate length
    {1567, kDimensionless, true}, // Minimum grid cells along plate height
    {1169, kDimensionless, true}, // Pins Number, Widthwise
    {1171, kDimensionless, true}, // Pins Number, Lengthwise
    {1181, kLength, false}, // Pin Width
    {1182, kLength, false}, // Pin Length
    {1183, kLength, false}, // Pin Height
    {1184, kLength, false}, // Pitch Size, x
    {1185, kLength, false}, // Pitch Size, y
    {1186, kLength, false}, // Base Width
    {1187, kLength, false}, // Base Length
    {1188, kLength, false}, // Base Thickness
    {1189, kLength, false}, // Margin, Left
    {1190, kLength, false}, // Margin, Right
    {1191, kLength, false}, // Margin, Front
    {1192, kLength, false}, // Margin, Back
    {1193, kLength, false}, // Offset, Widthwise
    {1194, kLength, false}, // Offset, Lengthwise
    {1570, kDimensionless, true}, // Minimum grid cells between pins
    {1572, kDimensionless, true}, // Minimum grid cells along pin height
    {1551, kDimensionless, true}, // Number of Fins
    {1571, kDimensionless, true}, // Minimum grid cells between fins
    {1568, kDimensionless, true}, // Minimum grid cells along fin diameter
    {1174, kLength, false}, // dx Size
    {1175, kLength, false}, // dy Size
    {1176, kLength, false}, // dz Size
    {1177, kLength, false}, // Wall Thickness
    {1178, kDimensionless, true}, // Number of Components, x
    {1179, kDimensionless, true}, // Number of Components, y
    {1180, kDimensionless, true}, // Number of Components, z
    {1199, kLength, false}, // Component Size, x
    {1200, kLength, false}, // Component Size, y
    {1201, kLength, false}, // Component Size, z
    {1184, kLength, false}, // Pitch Size, x
    {1185, kLength, false}, // Pitch Size, y
    {1198, kLength, false}, // Pitch Size, z
    {1253, kVelocity, false}, // Velocity
    {1285, kTemperature, false}, // Cold Side Temperature
    {1286, kCurrent, false}, // Current
    {1293, kArea, false}, // Leads/Pins/Balls Area
    {1294, kThermalConductivity, false}, // Thermal Conductivity, Leads
    {1295, kResistivity, false}, // Specified Resistivity
    {1296, kThermalConductivity, false}, // Thermal Conductivity, Interface
    {1416, kThermalResistance, false}, // Resistance, J-B
    {1417, kThermalResistance, false}, // Resistance, J-C
    {1573, kPressure, false}, // Ambient pressure
    {1574, kTemperature, false}, // Ambient temperature
    {1575, kTemperature, false}, // Specified temperature
    {1576, kHeatFlux, false}, // Specified heat flux
    {1577, kPower, false}, // Specified power
    {1578, kHeatTransferCoefficient, false}, // Heat transfer coefficient
}};

struct TFuncRow
{
    unsigned int nameId;
    int quantity;
};

constexpr std::array<TFuncRow, 9> kObjFuncs = {{
    {1141, kTemperature}, // Min Temperature
    {1142, kTemperature}, // Max Temperature
    {1140, kTemperature}, // Average Surface Temperature
    {1144, kTemperature}, // Min Surface Temperature
    {1145, kTemperature}, // Max Surface Temperature
    {1146, kPressure},    // Min Pressure
    {1147, kPressure},    // Max Pressure
    {1289, kTemperature}, // Cold Side Temperature
    {1290, kTemperature}, // Hot Side Temperature
}};

/// Quantities of the constraint functions, in the order of CConstraintFuncTable.
constexpr std::array<int, 8> kConstraintQuantities = {
    kMass, kTemperature, kTemperature, kTemperature, kTemperature, kTemperature, kPressure,
    kPressure};

template <class T, std::size_t N> const T* RowAt(const std::array<T, N>& rows, int index)
{
    return index >= 0 && index < static_cast<int>(N) ? &rows[static_cast<std::size_t>(index)]
                                                     : nullptr;
}
} // namespace

int GetParamTypeCount()
{
    return static_cast<int>(kParamTypes.size());
}

unsigned int GetParamTypeNameId(int index)
{
    const TParamTypeRow* row = RowAt(kParamTypes, index);
    return row ? row->nameId : kUndefinedNameId;
}

CString GetParamTypeName(int index)
{
    return LoadResString(GetParamTypeNameId(index));
}

int GetParamTypeQuantity(int index)
{
    const TParamTypeRow* row = RowAt(kParamTypes, index);
    return row ? row->quantity : kDimensionless;
}

int IsParamTypeWhole(int index)
{
    const TParamTypeRow* row = RowAt(kParamTypes, index);
    return row && row->whole ? 1 : 0;
}

int IsQuantityUsedByParamTypes(int quantity)
{
    return std::any_of(kParamTypes.begin(), kParamTypes.end(),
                       [quantity](const TParamTypeRow& row) { return row.quantity == quantity; })
               ? 1
               : 0;
}

int GetObjFuncCount()
{
    return static_cast<int>(kObjFuncs.size());
}

CString GetObjFuncName(int index)
{
    const TFuncRow* row = RowAt(kObjFuncs, index);
    return LoadResString(row ? row->nameId : kUndefinedNameId);
}

int GetObjFuncQuantity(int index)
{
    const TFuncRow* row = RowAt(kObjFuncs, index);
    return row ? row->quantity : kDimensionless;
}

CString GetConstraintFuncName(int index)
{
    const unsigned int id = CConstraintFuncTable::GetNameId(index);
    return LoadResString(id != 0 ? id : kUndefinedNameId);
}

int GetConstraintFuncQuantity(int index)
{
    const int* quantity = RowAt(kConstraintQuantities, index);
    return quantity ? *quantity : kDimensionless;
}

int IsSolverConstraintFunc(int index)
{
    return CConstraintFuncTable::IsSolverConstraintFunc(index) ? 1 : 0;
}

int GetSolverFuncCode(int index)
{
    return CConstraintFuncTable::GetSolverFuncCode(index);
}
