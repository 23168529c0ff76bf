// CDependentPropImpl: a physical value of a property set or settings object that is either a
// constant or follows a piecewise-linear table, with a flag saying which is in force. It is a
// member of its owner (its counting does nothing) and owns its table through one reference;
// copies never share a table. Also its archive forms, old and current, and the free functions
// that read extremes and table sizes of any dependent value.
#pragma once

#include "model/props/IDependentProp.h"

#include "foundation/CPieceLinearFunc.h"
#include "foundation/IJsonSerializer.h"
#include "foundation/ObjRefCounterDummyImpl.h"
#include "foundation/ObjRefHolder.h"

class CArchive;
class IPointArrayWriter;
class IReportWriter;

class CDependentPropImpl : public ObjRefCounterDummyImpl<IDependentProp>, public IJsonSerializer
{
public:
    /// The constant `value`, no table, independent.
    explicit CDependentPropImpl(double value = 0.0) : m_independentValue(value) {}
    /// A copy by Assign: the table is cloned.
    CDependentPropImpl(const CDependentPropImpl& other);
    CDependentPropImpl& operator=(const CDependentPropImpl& other);
    ~CDependentPropImpl() override = default;

    // Read-only side
    bool IsDependent() const override { return m_bDependent; }
    double GetIndependentValue() const override { return m_independentValue; }
    bool GetDependenceFunc(ObjRefHolder<CPieceLinearFunc>& func) const override;
    bool IsEqual(const IDependentPropConst& other) const override;
    bool IsZero() const override { return !m_bDependent && m_independentValue == 0.0; }
    int GetValueSign() const override;

    // Writable side
    void AssignScaled(const IDependentPropConst& other, double valueFactor,
                      double argumentFactor) override;
    void SetIndependentValue(double value) override;
    void SetValue(double value) override { m_independentValue = value; }
    void SetDependenceFunc(CPieceLinearFunc* func) override;
    void ReplaceDependenceFunc(CPieceLinearFunc* func) override;
    bool SetDependent(bool dependent) override;

    // JSON form: "IsDependent", "IndependentValue" and, when there is a table, the typed
    // object "DependenceFunc". Reading keeps what is missing or mistyped.
    bool FromJson(const nlohmann::json& value) override;
    void ToJson(nlohmann::json& value) const override;

    /// Copies the flag and the constant, and a clone of the source's table (or none).
    void Assign(const CDependentPropImpl& source);
    /// Multiplies the constant and every table value (not the arguments) by x, in place.
    void MultiplyValues(double x);
    /// Adds x to the constant and to every table value, in place.
    void AddToValues(double x);

    /// This value for a read-only accessor of a const owner. The counting interface wants a
    /// pointer it may count through; counting a member value changes nothing, so nothing that
    /// const protects is given away.
    IDependentPropConst* AsConstProp() const { return const_cast<CDependentPropImpl*>(this); }

    /// The table without a reference added; null when there is none.
    CPieceLinearFunc* GetFunc() const { return m_func.Get(); }
    /// The table when it is in force: the value is dependent and the table has points.
    /// Null otherwise, and then the constant stands for the value.
    const CPieceLinearFunc* GetTableInForce() const;

    /// As a report row `propertyId` with the constant when the value is independent or
    /// `forceScalar` is set; otherwise as table `tableId` of its points, with a third column
    /// of value × factor when the factor is not 0.
    void WriteReport(IReportWriter& writer, int propertyId, int tableId, bool forceScalar,
                     double factor) const;
    /// The table's points, or the one point (0, constant) when the value is independent or
    /// `forceConstant` is set.
    void WriteSolverTable(IPointArrayWriter& writer, bool forceConstant) const;

    /// Takes a table, a flag and a constant as a reader found them: the flag only holds with a
    /// table that has points. (A value stored as dependent without a table, or with an empty
    /// one, would leave every user of its table without points.)
    void SetLoaded(bool dependent, double value, CPieceLinearFunc* func);

private:
    double m_independentValue;
    ObjRefHolder<CPieceLinearFunc> m_func;
    bool m_bDependent = false;
};

/// Reads a table stored as an object (or the null tag). A table that something already holds
/// (a second reference to one object in the file) comes back as a clone, so that values never
/// share one. Another class raises CArchiveException::badClass.
ObjRefHolder<CPieceLinearFunc> ReadDependenceFuncObject(CArchive& ar);

/// Archive form: the flag (1 byte), the constant (double) and the table as an object (or
/// the null tag).
void WriteDependentProp(CArchive& ar, const CDependentPropImpl& value);
/// Reads the form of WriteDependentProp. A stored object of another class than the table's
/// raises CArchiveException::badClass.
void ReadDependentProp(CArchive& ar, CDependentPropImpl& value);
/// The earliest form: one double, the constant. The table is removed and the value becomes
/// independent.
void ReadPlainDependentProp(CArchive& ar, CDependentPropImpl& value);
/// An earliest-form table: a 32-bit count n, then n (argument, value) pairs. No points give
/// the constant 0, one point its value as the constant; two or more become the table in force
/// (the constant stays). A negative count raises CArchiveException::genericException and one
/// beyond the data endOfFile, with the value unchanged.
void ReadLegacyTableProp(CArchive& ar, CDependentPropImpl& value);

/// The largest value: the table's when it is in force and not `forceIndependent`, else the
/// constant.
double GetDependentPropMax(const IDependentPropConst& value, bool forceIndependent);
/// The smallest value, by the same rule.
double GetDependentPropMin(const IDependentPropConst& value, bool forceIndependent);
/// The smallest argument of the table in force; the constant otherwise.
double GetDependentPropMinArgument(const IDependentPropConst& value);
/// 1 for a value without a table in force, else the table's point count.
int GetDependentPropTableSize(const IDependentPropConst& value);
