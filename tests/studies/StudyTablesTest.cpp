// The design studies' tables (parameter types, objective and constraint functions) against
// the string table, and the rows' checks against model objects that offer or refuse a
// property, an objective function or a constraint.
#include "studies/StudyTables.h"

#include "studies/CCmdParameter.h"
#include "studies/CConstraintInstance.h"
#include "studies/CObjFuncInstance.h"
#include "studies/COptCaseInstance.h"

#include "model/tree/CNodeObj.h"

#include "platform/CStringTable.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using namespace study_quantity;

TEST(StudyTablesTest, ParameterTypes)
{
    // Rows run from 0 to 76, so -1 and 77 in the cases below are the nearest indexes outside the
    // table on either side.
    ASSERT_EQ(GetParamTypeCount(), 77);
    struct Case
    {
        int index;
        const char* name;
        int quantity;
        int whole;
    };
    // An index outside the table still gets an answer: the name "(undefined)", quantity -1 and
    // whole 0. Inside it, dimensionless does not imply whole: row 6 has no unit and yet gives 0,
    // while row 13 is a count and gives 1.
    const Case cases[] = {
        {-1, "(undefined)", -1, 0},
        {0, "X Position", kLength, 0},
        {6, "Enable/Disable Object", kDimensionless, 0},
        {7, "Power", kPower, 0},
        {8, "Flow Rate", kVolumetricFlowRate, 0},
        {9, "Angular Velocity", kAngularVelocity, 0},
        {13, "Number of Fins", kDimensionless, 1},
        {33, "Pitch Size, x", kLength, 0},
        {46, "Number of Fins", kDimensionless, 1},
        {55, "Number of Components, z", kDimensionless, 1},
        {61, "Pitch Size, z", kLength, 0},
        {62, "Velocity", kVelocity, 0},
        {64, "Current", kCurrent, 0},
        {65, "Leads/Pins/Balls Area", kArea, 0},
        {67, "Specified Resistivity", kResistivity, 0},
        {70, "Resistance, J-C", kThermalResistance, 0},
        {71, "Ambient pressure", kPressure, 0},
        {74, "Specified heat flux", kHeatFlux, 0},
        {76, "Heat transfer coefficient", kHeatTransferCoefficient, 0},
        {77, "(undefined)", -1, 0},
    };
    for (const Case& c : cases)
    {
        // Adds the index to the failure messages, since the checks below do not print it
        // themselves.
        SCOPED_TRACE(c.index);
        EXPECT_EQ(GetParamTypeName(c.index), c.name);
        EXPECT_EQ(GetParamTypeQuantity(c.index), c.quantity);
        EXPECT_EQ(IsParamTypeWhole(c.index), c.whole);
    }
    // Every row's name is in the string table, and exactly the cell and count rows are whole.
    const std::set<int> wholeRows = {13, 25, 26, 27, 28, 29, 44, 45, 46, 47, 48, 53, 54, 55};
    for (int i = 0; i < GetParamTypeCount(); ++i)
    {
        EXPECT_FALSE(GetParamTypeName(i).IsEmpty()) << i;
        EXPECT_EQ(IsParamTypeWhole(i), wholeRows.count(i) ? 1 : 0) << i;
        if (IsParamTypeWhole(i))
        {
            EXPECT_EQ(GetParamTypeQuantity(i), kDimensionless) << i;
        }
    }
    EXPECT_EQ(IsQuantityUsedByParamTypes(kLength), 1);
    EXPECT_EQ(IsQuantityUsedByParamTypes(kDimensionless), 1);
    // No parameter type is a mass; in these tests mass appears as the quantity of constraint 0,
    // Total Mass.
    EXPECT_EQ(IsQuantityUsedByParamTypes(kMass), 0);
    EXPECT_EQ(IsQuantityUsedByParamTypes(kTemperature), 1);
}

TEST(StudyTablesTest, ObjectiveAndConstraintFunctions)
{
    // One index is looked up in two tables that are shifted against each other: 1 is Max
    // Temperature as an objective but Min Temperature as a constraint. In the cases, solver is 1
    // where the constraint has an objective's code, and code is -1 where it has none.
    struct Case
    {
        int index;
        const char* objName;
        int objQuantity;
        const char* constraintName;
        int constraintQuantity;
        int solver;
        int code;
    };
    // The tables also differ in length: 8 is still an objective, Hot Side Temperature, but already
    // lies outside the constraints, and 9 lies outside both.
    const Case cases[] = {
        {-1, "(undefined)", -1, "(undefined)", -1, 0, -1},
        {0, "Min Temperature", kTemperature, "Total Mass", kMass, 0, -1},
        {1, "Max Temperature", kTemperature, "Min Temperature", kTemperature, 1, 0},
        {2, "Average Surface Temperature", kTemperature, "Max Temperature", kTemperature, 1, 1},
        {5, "Min Pressure", kPressure, "Max Surface Temperature", kTemperature, 1, 4},
        {7, "Cold Side Temperature", kTemperature, "Max Pressure", kPressure, 1, 6},
        {8, "Hot Side Temperature", kTemperature, "(undefined)", -1, 0, -1},
        {9, "(undefined)", -1, "(undefined)", -1, 0, -1},
    };
    EXPECT_EQ(GetObjFuncCount(), 9);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(GetObjFuncName(c.index), c.objName);
        EXPECT_EQ(GetObjFuncQuantity(c.index), c.objQuantity);
        EXPECT_EQ(GetConstraintFuncName(c.index), c.constraintName);
        EXPECT_EQ(GetConstraintFuncQuantity(c.index), c.constraintQuantity);
        EXPECT_EQ(IsSolverConstraintFunc(c.index), c.solver);
        EXPECT_EQ(GetSolverFuncCode(c.index), c.code);
    }
    // A solver-evaluated constraint is the objective function of its code.
    for (int i = 0; i < 8; ++i)
    {
        // Leaves out constraint 0, Total Mass, whose code of -1 names no objective. For constraint
        // 5 the code is 4, so objective 4 must be called Max Surface Temperature as well.
        if (IsSolverConstraintFunc(i))
        {
            EXPECT_EQ(GetConstraintFuncName(i), GetObjFuncName(GetSolverFuncCode(i))) << i;
        }
    }
}

/// A node that offers the power (property 7), the maximum temperature (objective 1) and the
/// total mass (constraint 0) and nothing else.
class TOfferingNode : public CNodeObj
{
public:
    bool IsParamSupported(int type) const override { return type == 7; }
    bool IsObjFuncSupported(int index) const override { return index == 1; }
    bool IsConstraintSupported(int type) const override { return type == 0; }
};

/// A node that offers nothing; it counts the questions it was asked.
class TRefusingNode : public CNodeObj
{
public:
    // The comma operator counts the question first and then yields false.
    bool IsParamSupported(int) const override { return ++asked, false; }
    bool IsObjFuncSupported(int) const override { return false; }
    bool IsConstraintSupported(int) const override { return false; }
    // Mutable because the const override above changes it.
    mutable int asked = 0;
};

TEST(StudyRowChecksTest, ParameterRows)
{
    // The holders keep the nodes and parameters alive through the whole loop, while the rows that
    // point to them are made and destroyed in each turn.
    ObjRefHolder<TOfferingNode> offering(new TOfferingNode);
    ObjRefHolder<TRefusingNode> refusing(new TRefusingNode);
    ObjRefHolder<CCmdParameter> power(new CCmdParameter);
    power->SetType(kPower);
    ObjRefHolder<CCmdParameter> temperature(new CCmdParameter);
    temperature->SetType(kTemperature);
    struct Case
    {
        const char* what;
        CNodeObj* object;
        int property;
        CCmdParameter* parameter;
        const char* message;
    };
    // The first three refusals each lack one of object, property and parameter. The last three
    // have them all: a temperature does not fit property 3, and the other two are turned down by
    // the node. Type 75 with a power gets past the quantities, so its refusal shows that the
    // node's answer counts even when the units match.
    const Case cases[] = {
        {"usable", offering.Get(), 7, power.Get(), ""},
        {"no object", nullptr, 7, power.Get(), "Parameterized Object not selected"},
        {"no property", offering.Get(), -1, power.Get(), "Property not selected"},
        {"no parameter", offering.Get(), 7, nullptr, "Parameter not selected"},
        {"temperatures for a length", refusing.Get(), 3, temperature.Get(),
         "Parameter Type and Property incompatible"},
        {"refused", refusing.Get(), 7, power.Get(), "Specified Object and Property incompatible"},
        {"not offered", offering.Get(), 75, power.Get(),
         "Specified Object and Property incompatible"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        COptCaseInstance row;
        row.SetObject(c.object);
        row.SetProperty(c.property);
        row.SetParameter(c.parameter);
        // Filled in beforehand so that a usable row must clear the text and a refused one must
        // replace it.
        CString message = "old text";
        // The row has to be valid exactly when the expected message is empty, so the table needs
        // no separate column for the result.
        EXPECT_EQ(row.IsValid(message), *c.message == '\0');
        EXPECT_EQ(message, c.message);
    }
    // The quantities are compared before the object is asked.
    EXPECT_EQ(refusing->asked, 1);
}

TEST(StudyRowChecksTest, ObjectiveAndConstraintRows)
{
    ObjRefHolder<TOfferingNode> offering(new TOfferingNode);
    ObjRefHolder<TRefusingNode> refusing(new TRefusingNode);
    struct Case
    {
        const char* what;
        CNodeObj* object;
        // The same index serves both kinds of row and so means two functions: 1 is the objective
        // Max Temperature but the constraint Min Temperature. The offering node takes objective 1
        // and constraint 0, so each of these indexes passes for one kind and fails for the other.
        int function;
        const char* objMessage;
        const char* constraintMessage;
    };
    const Case cases[] = {
        {"no object", nullptr, 1, "Object not selected", "Object not selected"},
        {"no function", offering.Get(), -1, "Objective Function not selected",
         "Constraint not selected"},
        {"objective offered", offering.Get(), 1, "",
         "Specified Object and Constraint Function incompatible"},
        {"constraint offered", offering.Get(), 0,
         "Specified Object and Objective Function incompatible", ""},
        {"refused", refusing.Get(), 1, "Specified Object and Objective Function incompatible",
         "Specified Object and Constraint Function incompatible"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CObjFuncInstance objective;
        objective.object = c.object;
        objective.function = c.function;
        CString message = "old text";
        EXPECT_EQ(objective.IsValid(message), *c.objMessage == '\0');
        EXPECT_EQ(message, c.objMessage);
        CConstraintInstance constraint;
        constraint.object = c.object;
        constraint.function = c.function;
        // Filled again because the objective's check has already changed the text.
        message = "old text";
        EXPECT_EQ(constraint.IsValid(message), *c.constraintMessage == '\0');
        EXPECT_EQ(message, c.constraintMessage);
    }
}
} // namespace
