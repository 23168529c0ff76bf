// The design studies' read-only tables: the parameter types (the properties of model objects
// that a parameter can drive, with their quantity and whole-value flag), the objective
// functions and the constraint functions. Each accessor takes a row index; -1 (and any index
// without a row) means none.
#pragma once

#include "platform/CString.h"

/// Quantity indices of the units table that the tables use.
namespace study_quantity
{
constexpr int kDimensionless = -1;
constexpr int kAngularVelocity = 2;
constexpr int kArea = 3;
constexpr int kHeatFlux = 6;
constexpr int kHeatTransferCoefficient = 7;
constexpr int kLength = 9;
constexpr int kMass = 10;
constexpr int kPower = 14;
constexpr int kPressure = 15;
constexpr int kResistivity = 17;
constexpr int kTemperature = 19;
constexpr int kThermalConductivity = 20;
constexpr int kThermalResistance = 22;
constexpr int kVelocity = 25;
constexpr int kVolumetricFlowRate = 28;
constexpr int kCurrent = 31;
} // namespace study_quantity

/// Number of parameter types (property ids 0 .. count - 1).
int GetParamTypeCount();
/// The type's name from the string table; "(undefined)" (string 1221) for none.
CString GetParamTypeName(int index);
/// String id of the type's name; 1221 for none.
unsigned int GetParamTypeNameId(int index);
/// The type's quantity; -1 for none.
int GetParamTypeQuantity(int index);
/// 1 when the property takes whole values; 0 for none.
int IsParamTypeWhole(int index);
/// 1 when some parameter type has the quantity.
int IsQuantityUsedByParamTypes(int quantity);

int GetObjFuncCount();
CString GetObjFuncName(int index);
int GetObjFuncQuantity(int index);

CString GetConstraintFuncName(int index);
int GetConstraintFuncQuantity(int index);
/// 1 when the solver evaluates the constraint function; 0 for none.
int IsSolverConstraintFunc(int index);
/// The objective-function id the solver computes for it; -1 for none.
int GetSolverFuncCode(int index);
