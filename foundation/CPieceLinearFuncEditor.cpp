// CPieceLinearFunc::CEditor: ordered insertion, replacement and removal of a table's points,
// shared by the argument-ordered and the value-ordered editor through a key accessor.
#include "foundation/CPieceLinearFuncEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace
{
using TPoint = CPieceLinearFunc::TPoint;

/// Ascending order of keys with NaN after every number, so that sorting and searching see a
/// strict weak order even in a table holding a damaged point.
bool KeyLess(double a, double b)
{
    return a < b || (std::isnan(b) && !std::isnan(a));
}

template <double TPoint::*Key> int InsertByKey(Array<TPoint>* points, const TPoint& point)
{
    const double key = point.*Key;
    if (points == nullptr || std::isnan(key))
        return -1;
    // The position after every point whose key is smaller or equal.
    const TPoint* at =
        std::upper_bound(points->begin(), points->end(), key,
                         [](double k, const TPoint& p) { return KeyLess(k, p.*Key); });
    const int index = static_cast<int>(at - points->begin());
    if (index > 0 && (*points)[index - 1].*Key == key)
        return -1;
    points->InsertAt(index, point);
    return index;
}

template <double TPoint::*Key> void SortByKey(Array<TPoint>* points)
{
    if (points == nullptr)
        return;
    std::stable_sort(points->begin(), points->end(),
                     [](const TPoint& a, const TPoint& b) { return KeyLess(a.*Key, b.*Key); });
}
} // namespace

void CPieceLinearFunc::CEditor::SetFunc(CPieceLinearFunc* func)
{
    m_func.Assign(func);
    Sort();
}

int CPieceLinearFunc::CEditor::GetCount() const
{
    return m_func ? m_func->m_points.GetCount() : 0;
}

const CPieceLinearFunc::TPoint* CPieceLinearFunc::CEditor::GetPoint(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return &m_func->m_points[index];
}

int CPieceLinearFunc::CEditor::ReplacePoint(int index, const TPoint& point)
{
    if (index < 0 || index >= GetCount())
        throw std::out_of_range("CPieceLinearFunc::CEditor::ReplacePoint: no point at the index");
    Array<TPoint>& points = m_func->m_points;
    const TPoint old = points[index];
    points.RemoveAt(index);
    const int inserted = InsertPoint(point);
    if (inserted < 0)
        points.InsertAt(index, old); // the slot just freed: no allocation, cannot fail
    return inserted;
}

void CPieceLinearFunc::CEditor::RemovePoints(int start, int n)
{
    const int count = GetCount();
    std::int64_t first = start;
    std::int64_t run = n;
    if (first < 0)
    {
        run += first;
        first = 0;
    }
    if (run <= 0 || first >= count)
        return;
    const std::int64_t last = std::min<std::int64_t>(first + run, count);
    m_func->m_points.RemoveAt(static_cast<int>(first), static_cast<int>(last - first));
}

void CPieceLinearFunc::CEditor::SetArgument(int index, double argument)
{
    if (index < 0 || index >= GetCount())
        throw std::out_of_range("CPieceLinearFunc::CEditor::SetArgument: no point at the index");
    m_func->m_points[index].argument = argument;
}

int CPieceLinearFunc::CEditorSortByArgument::InsertPoint(const TPoint& point)
{
    return InsertByKey<&TPoint::argument>(Points(), point);
}

void CPieceLinearFunc::CEditorSortByArgument::Sort()
{
    SortByKey<&TPoint::argument>(Points());
}

int CPieceLinearFunc::CEditorSortByValue::InsertPoint(const TPoint& point)
{
    return InsertByKey<&TPoint::value>(Points(), point);
}

void CPieceLinearFunc::CEditorSortByValue::Sort()
{
    SortByKey<&TPoint::value>(Points());
}
