// CDependentPropImpl: setters, equality, scaling, the archive and JSON forms, report rows and
// solver tables of a value that is a constant or a table.
#include "model/props/CDependentPropImpl.h"

#include "model/CReportTableWriter.h"
#include "model/IReportWriter.h"
#include "model/JsonTypedObject.h"

#include "foundation/ArchiveValues.h"
#include "foundation/IPointArrayWriter.h"
#include "foundation/JsonHelpers.h"

#include "platform/CArchive.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <utility>

namespace
{
/// The table of any dependent value while it is in force and has points; null otherwise.
ObjRefHolder<CPieceLinearFunc> TableInForce(const IDependentPropConst& value)
{
    // The holder keeps its own reference, so the table stays alive while a caller reads it.
    // GetDependenceFunc hands out a stored table even when the value is independent or the table
    // is empty, so the flag is tested first and an empty table is cleared again.
    ObjRefHolder<CPieceLinearFunc> func;
    if (!value.IsDependent() || !value.GetDependenceFunc(func) || func->GetCount() == 0)
        func.Clear();
    return func;
}
} // namespace

// The reference-counting base is default-constructed, not copied, because a count belongs to one
// object. The table is cloned so that MultiplyValues or AddToValues on the copy leaves the
// source's points alone.
CDependentPropImpl::CDependentPropImpl(const CDependentPropImpl& other)
    : ObjRefCounterDummyImpl(), IJsonSerializer(), m_independentValue(other.m_independentValue),
      m_bDependent(other.m_bDependent)
{
    if (other.m_func)
        m_func.Assign(other.m_func->Clone());
}

CDependentPropImpl& CDependentPropImpl::operator=(const CDependentPropImpl& other)
{
    Assign(other);
    return *this;
}

// Hands out the stored table with a reference added, whether or not it is in force; the return
// value only says that a table exists. The caller gets this value's own table, not a copy, so
// later in-place changes show through it.
bool CDependentPropImpl::GetDependenceFunc(ObjRefHolder<CPieceLinearFunc>& func) const
{
    func.Assign(m_func.Get());
    return static_cast<bool>(func);
}

// Compares the stored state, not the effective value. Constants must match even when both values
// follow tables, and tables must match even when neither is in force: two independent values of
// 20, one of which still stores a table, are different.
bool CDependentPropImpl::IsEqual(const IDependentPropConst& other) const
{
    if (other.GetIndependentValue() != m_independentValue)
        return false;
    if (other.IsDependent() != m_bDependent)
        return false;
    ObjRefHolder<CPieceLinearFunc> otherFunc;
    other.GetDependenceFunc(otherFunc);
    if (!otherFunc || !m_func)
        return !otherFunc && !m_func;
    // Point by point; a NaN anywhere makes the tables differ.
    const Array<CPieceLinearFunc::TPoint>& a = m_func->GetPoints();
    const Array<CPieceLinearFunc::TPoint>& b = otherFunc->GetPoints();
    if (a.GetCount() != b.GetCount())
        return false;
    for (int i = 0; i < a.GetCount(); ++i)
        if (a[i].value != b[i].value || a[i].argument != b[i].argument)
            return false;
    return true;
}

// The sign covers the whole table in force: a range of -5 to 0 gives -1, 0 to 5 gives 1, and -5 to
// 5 or all zeros gives 0. A NaN constant fails both comparisons and also gives 0.
int CDependentPropImpl::GetValueSign() const
{
    const CPieceLinearFunc* table = GetTableInForce();
    if (!table)
    {
        if (m_independentValue < 0.0)
            return -1;
        return m_independentValue > 0.0 ? 1 : 0;
    }
    const double a = table->GetMinValue();
    const double b = table->GetMaxValue();
    if (a < 0.0 && b <= 0.0)
        return -1;
    if (a >= 0.0 && b > 0.0)
        return 1;
    return 0;
}

void CDependentPropImpl::AssignScaled(const IDependentPropConst& other, double valueFactor,
                                      double argumentFactor)
{
    // Everything is taken from `other` before anything here changes: it may be this value.
    const bool dependent = other.IsDependent();
    const double value = other.GetIndependentValue() * valueFactor;
    // This holder keeps the source table alive when `other` is this value and m_func is replaced
    // below.
    ObjRefHolder<CPieceLinearFunc> source;
    other.GetDependenceFunc(source);

    m_bDependent = dependent;
    m_independentValue = value;
    if (!source)
    {
        m_func.Clear();
    }
    else if (valueFactor == 0.0)
    {
        // A share of nothing: no table to follow. (A NaN factor is not 0 and keeps it.)
        m_bDependent = false;
        m_func.Clear();
    }
    else
    {
        // The new table is built completely from the source before the holder lets go of the old
        // one.
        m_func.Assign(new CPieceLinearFunc(*source, valueFactor, argumentFactor));
    }
}

// Only the flag goes off; a stored table is kept, so SetDependent(true) can put it back in force.
void CDependentPropImpl::SetIndependentValue(double value)
{
    m_independentValue = value;
    m_bDependent = false;
}

// A table given here comes into force at once. Null removes the table but does not touch the flag;
// GetTableInForce tests both, so the constant then stands.
void CDependentPropImpl::SetDependenceFunc(CPieceLinearFunc* func)
{
    m_func.Assign(func);
    if (func)
        m_bDependent = true;
}

// Unlike SetDependenceFunc, a new table does not switch the value to dependent: an independent
// value stays independent. Null also turns the flag off.
void CDependentPropImpl::ReplaceDependenceFunc(CPieceLinearFunc* func)
{
    m_func.Assign(func);
    if (!func)
        m_bDependent = false;
}

// Returns whether the request took effect. Asking for true without a table leaves the value
// independent and returns false; asking for false succeeds in every case.
bool CDependentPropImpl::SetDependent(bool dependent)
{
    m_bDependent = dependent && m_func;
    return m_bDependent == dependent;
}

bool CDependentPropImpl::FromJson(const nlohmann::json& value)
{
    JsonGetBool(value, "IsDependent", m_bDependent);
    JsonGetDouble(value, "IndependentValue", m_independentValue);
    if (CPieceLinearFunc* func = CreateJsonTypedObject<CPieceLinearFunc>(value, "DependenceFunc"))
        m_func.Assign(func);
    // The flag was read without regard to the table, so SetLoaded applies its rule to the combined
    // result: "IsDependent" true with no table, old or new, ends as independent.
    SetLoaded(m_bDependent, m_independentValue, m_func.Get());
    return true;
}

void CDependentPropImpl::ToJson(nlohmann::json& value) const
{
    value["IsDependent"] = m_bDependent;
    JsonSetDouble(value, "IndependentValue", m_independentValue);
    WriteJsonTypedObject<CPieceLinearFunc>(value, "DependenceFunc", m_func.Get());
}

void CDependentPropImpl::Assign(const CDependentPropImpl& source)
{
    if (&source == this)
        return;
    // The clone is made before any member changes, so an exception while cloning leaves this value
    // as it was.
    ObjRefHolder<CPieceLinearFunc> func;
    if (source.m_func)
        func.Assign(source.m_func->Clone());
    m_bDependent = source.m_bDependent;
    m_independentValue = source.m_independentValue;
    m_func = std::move(func);
}

// The stored table is scaled even when it is not in force, so that it still agrees with the
// constant if it is switched on later. TransformValues takes a factor and then an offset: here x
// and 0, in AddToValues 1 and x.
void CDependentPropImpl::MultiplyValues(double x)
{
    m_independentValue *= x;
    if (m_func)
        m_func->TransformValues(x, 0.0);
}

void CDependentPropImpl::AddToValues(double x)
{
    m_independentValue += x;
    if (m_func)
        m_func->TransformValues(1.0, x);
}

const CPieceLinearFunc* CDependentPropImpl::GetTableInForce() const
{
    return m_bDependent && m_func && m_func->GetCount() > 0 ? m_func.Get() : nullptr;
}

// `factor` only reaches the table rows; the constant is written as it is stored.
void CDependentPropImpl::WriteReport(IReportWriter& writer, int propertyId, int tableId,
                                     bool forceScalar, double factor) const
{
    const CPieceLinearFunc* table = forceScalar ? nullptr : GetTableInForce();
    if (!table)
    {
        writer.BeginProperty(propertyId);
        writer.WriteDouble(m_independentValue);
        return;
    }
    writer.BeginTable(tableId);
    CReportTableWriter rows(writer, factor);
    table->WritePoints(rows);
    writer.EndTable();
}

void CDependentPropImpl::WriteSolverTable(IPointArrayWriter& writer, bool forceConstant) const
{
    const CPieceLinearFunc* table = forceConstant ? nullptr : GetTableInForce();
    if (table)
    {
        table->WritePoints(writer);
        return;
    }
    // The writer is told the point count before the point itself. The argument 0 is only a
    // placeholder, since a single point describes a constant.
    writer.BeginPoints(1);
    writer.WritePoint(0, 0.0, m_independentValue);
}

// The value takes a reference to `func` itself, not a clone, so a reader must pass a table that no
// other value owns; ReadDependenceFuncObject sees to that.
void CDependentPropImpl::SetLoaded(bool dependent, double value, CPieceLinearFunc* func)
{
    m_independentValue = value;
    m_func.Assign(func);
    m_bDependent = dependent && func && func->GetCount() > 0;
}

ObjRefHolder<CPieceLinearFunc> ReadDependenceFuncObject(CArchive& ar)
{
    auto* read = static_cast<CPieceLinearFunc*>(ar.ReadObject(RUNTIME_CLASS(CPieceLinearFunc)));
    ObjRefHolder<CPieceLinearFunc> func;
    // A table read is held by nobody yet: one already held belongs to another value (the file
    // refers to it again), and each value owns its table, so this one takes a copy.
    if (read && read->GetRefCount() > 0)
        func.Assign(read->Clone());
    else
        func.Assign(read);
    return func;
}

void WriteDependentProp(CArchive& ar, const CDependentPropImpl& value)
{
    ar << static_cast<std::uint8_t>(value.IsDependent() ? 1 : 0);
    ar << value.GetIndependentValue();
    ar.WriteObject(value.GetFunc());
}

// The fields are read into locals in the order WriteDependentProp writes them, and the value is
// set only at the end, so an exception while reading leaves it unchanged.
void ReadDependentProp(CArchive& ar, CDependentPropImpl& value)
{
    std::uint8_t dependent = 0;
    double constant = 0.0;
    ar >> dependent >> constant;
    const ObjRefHolder<CPieceLinearFunc> func = ReadDependenceFuncObject(ar);
    value.SetLoaded(dependent != 0, constant, func.Get());
}

void ReadPlainDependentProp(CArchive& ar, CDependentPropImpl& value)
{
    double constant = 0.0;
    ar >> constant;
    // SetIndependentValue alone would keep an earlier table stored, so the table is removed first.
    value.ReplaceDependenceFunc(nullptr);
    value.SetIndependentValue(constant);
}

void ReadLegacyTableProp(CArchive& ar, CDependentPropImpl& value)
{
    // Each point takes two doubles, 16 bytes, so a count of 3 needs 48 bytes of data. The count is
    // checked against that size before Reserve allocates anything for it.
    const std::int32_t count = ReadStoredCount(ar, 2 * sizeof(double));
    if (count == 0)
    {
        value.SetIndependentValue(0.0);
        return;
    }
    Array<CPieceLinearFunc::TPoint> points;
    points.Reserve(count);
    for (std::int32_t i = 0; i < count; ++i)
    {
        CPieceLinearFunc::TPoint p{};
        // The argument is stored before the value.
        ar >> p.argument >> p.value;
        points.Add(p);
    }
    if (count == 1)
    {
        value.SetIndependentValue(points[0].value);
        return;
    }
    const ObjRefHolder<CPieceLinearFunc> func(new CPieceLinearFunc(std::move(points)));
    value.SetDependenceFunc(func.Get());
}

// With a constant of 20 and a table in force whose values run from 5 to 12, the result is 12, or
// 20 when `forceIndependent` is set.
double GetDependentPropMax(const IDependentPropConst& value, bool forceIndependent)
{
    const ObjRefHolder<CPieceLinearFunc> table =
        forceIndependent ? ObjRefHolder<CPieceLinearFunc>() : TableInForce(value);
    return table ? table->GetMaxValue() : value.GetIndependentValue();
}

double GetDependentPropMin(const IDependentPropConst& value, bool forceIndependent)
{
    const ObjRefHolder<CPieceLinearFunc> table =
        forceIndependent ? ObjRefHolder<CPieceLinearFunc>() : TableInForce(value);
    return table ? table->GetMinValue() : value.GetIndependentValue();
}

double GetDependentPropMinArgument(const IDependentPropConst& value)
{
    const ObjRefHolder<CPieceLinearFunc> table = TableInForce(value);
    return table ? table->GetMinArgument() : value.GetIndependentValue();
}

// The 1 matches the single point WriteSolverTable writes for a constant. There is no force flag
// here, so a caller that forces the constant there must count one point itself.
int GetDependentPropTableSize(const IDependentPropConst& value)
{
    const ObjRefHolder<CPieceLinearFunc> table = TableInForce(value);
    return table ? table->GetCount() : 1;
}
