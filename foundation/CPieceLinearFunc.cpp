// CPieceLinearFunc: copies with scaling, the archive and JSON forms, extremes and writing the
// table out point by point.
#include "foundation/CPieceLinearFunc.h"

#include "foundation/ArchiveSchema.h"
#include "foundation/ArchiveValues.h"
#include "foundation/IPointArrayWriter.h"
#include "foundation/JsonHelpers.h"

#include "platform/CArchive.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <utility>

IMPLEMENT_SERIAL(CPieceLinearFunc, CObject, VERSIONABLE_SCHEMA | 0)

namespace
{
/// Index of the first point whose key no later point's key beats, or -1 for an empty table.
/// A NaN key loses to every number, so one damaged point does not hide the real extreme.
template <class Key, class Better>
int FindExtreme(const Array<CPieceLinearFunc::TPoint>& points, Key key, Better better)
{
    if (points.IsEmpty())
        return -1;
    int found = 0;
    for (int i = 1; i < points.GetCount(); ++i)
    {
        const double candidate = key(points[i]);
        const double best = key(points[found]);
        if (better(candidate, best) || (std::isnan(best) && !std::isnan(candidate)))
            found = i;
    }
    return found;
}

double ValueOf(const CPieceLinearFunc::TPoint& p)
{
    return p.value;
}

double ArgumentOf(const CPieceLinearFunc::TPoint& p)
{
    return p.argument;
}
} // namespace

CPieceLinearFunc::CPieceLinearFunc(const CPieceLinearFunc& source, double valueScale,
                                   double argumentScale)
{
    m_points.Reserve(source.m_points.GetCount());
    m_points.InsertAt(0, source.m_points);
    if (valueScale != 1.0)
        for (TPoint& p : m_points)
            p.value *= valueScale;
    if (argumentScale != 1.0)
        for (TPoint& p : m_points)
            p.argument *= argumentScale;
}

void CPieceLinearFunc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(m_points.GetCount());
        for (const TPoint& p : m_points)
            ar << p.argument << p.value;
        return;
    }

    CheckArchiveSchema(ar, 0);
    std::int32_t count = 0;
    ar >> count;
    // A damaged count must neither allocate without bound nor read past the data.
    CheckStoredCount(ar, count, 2 * sizeof(double));
    // Read into a table of our own, so that a failure part-way keeps the current points.
    Array<TPoint> points;
    points.Reserve(count);
    for (std::int32_t i = 0; i < count; ++i)
    {
        TPoint p{};
        ar >> p.argument >> p.value;
        points.Add(p);
    }
    m_points = std::move(points);
}

CPieceLinearFunc* CPieceLinearFunc::Clone() const
{
    return new CPieceLinearFunc(*this, 1.0, 1.0);
}

bool CPieceLinearFunc::FromJson(const nlohmann::json& value)
{
    // find() on a value that is no object finds nothing.
    const auto arguments = value.find("Argument");
    const auto values = value.find("Value");
    if (arguments == value.end() || values == value.end() || !arguments->is_array() ||
        !values->is_array())
        return false;

    const std::size_t available = std::min(arguments->size(), values->size());
    if (available > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::length_error("CPieceLinearFunc: more points than a table holds");
    const int count = static_cast<int>(available);

    Array<TPoint> points;
    // "Size" is only a capacity hint; it is trusted no further than the points present.
    int size = 0;
    if (JsonGetInt(value, "Size", size))
        points.Reserve(std::min(size, count));
    for (int i = 0; i < count; ++i)
    {
        TPoint p{};
        JsonGetDouble((*arguments)[i], nullptr, p.argument);
        JsonGetDouble((*values)[i], nullptr, p.value);
        points.Add(p);
    }
    m_points = std::move(points);
    return true;
}

void CPieceLinearFunc::ToJson(nlohmann::json& value) const
{
    nlohmann::json arguments = nlohmann::json::array();
    nlohmann::json values = nlohmann::json::array();
    for (const TPoint& p : m_points)
    {
        arguments.push_back(p.argument);
        values.push_back(p.value);
    }
    value["Size"] = m_points.GetCount();
    value["Argument"] = std::move(arguments);
    value["Value"] = std::move(values);
}

double CPieceLinearFunc::GetMaxValue() const
{
    const int i = FindExtreme(m_points, ValueOf, std::greater<double>());
    return i < 0 ? 0.0 : m_points[i].value;
}

double CPieceLinearFunc::GetMinValue() const
{
    const int i = FindExtreme(m_points, ValueOf, std::less<double>());
    return i < 0 ? 0.0 : m_points[i].value;
}

double CPieceLinearFunc::GetMinArgument() const
{
    const int i = FindExtreme(m_points, ArgumentOf, std::less<double>());
    return i < 0 ? 0.0 : m_points[i].argument;
}

void CPieceLinearFunc::TransformValues(double factor, double offset)
{
    if (factor != 1.0)
        for (TPoint& p : m_points)
            p.value *= factor;
    if (offset != 0.0)
        for (TPoint& p : m_points)
            p.value += offset;
}

void CPieceLinearFunc::WritePoints(IPointArrayWriter& writer) const
{
    const int count = m_points.GetCount();
    writer.BeginPoints(count);
    for (int i = 0; i < count; ++i)
        writer.WritePoint(i, m_points[i].argument, m_points[i].value);
}
