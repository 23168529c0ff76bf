// CDistanceMeasure, CVertex and CVerticeContainer: the snap points of the loaded model (the
// corners of its component parts) and the measure between the last two of them picked in the
// 3-D view, or from a locked first point.
#pragma once

#include "foundation/TPoint3D.h"

#include "platform/CString.h"

#include <memory>
#include <vector>

class CPlotComponent;
class IPlotSectionSource;

class CVertex
{
public:
    /// A corner of `part`; `corner` stands until the container gives the vertex its index.
    CVertex(const CPlotComponent* part, const TPoint3D& point, int corner);
    virtual ~CVertex() = default;

    const CPlotComponent* m_part = nullptr; // not owned
    /// The part's name, and the text after its last "/" (empty without one).
    CString m_fullName;
    CString m_shortName;
    TPoint3D m_point;
    int m_index = 0;
};

class CVerticeContainer
{
public:
    virtual ~CVerticeContainer() = default;

    /// Appends the vertex, whose index becomes its position.
    void Add(std::unique_ptr<CVertex> vertex);
    /// The vertex at `i`; null outside 0 .. count - 1.
    CVertex* GetAt(int i) const;
    int GetCount() const { return static_cast<int>(m_vertices.size()); }
    void Clear() { m_vertices.clear(); }

private:
    std::vector<std::unique_ptr<CVertex>> m_vertices;
};

class CDistanceMeasure
{
public:
    /// Both points at the origin, no names, locked.
    explicit CDistanceMeasure(IPlotSectionSource* document);
    virtual ~CDistanceMeasure() = default;

    /// The picked vertex becomes the second point; unless locked, the old second point
    /// becomes the first. The views are told (distance measure changed).
    void SetPoint(const CVertex& vertex);
    /// B - A into `vector`; its length is returned (and written to `length` when given).
    double GetDistance(TPoint3D& vector, double* length = nullptr) const;

    bool IsLocked() const { return m_locked != 0; }
    void SetLocked(bool locked) { m_locked = locked ? 1 : 0; }
    const TPoint3D& GetFirstPoint() const { return m_first; }
    /// The base point typed by the user (the views are not told: the caller does it).
    void SetFirstPoint(const TPoint3D& point) { m_first = point; }
    const TPoint3D& GetSecondPoint() const { return m_second; }
    const CString& GetFullName() const { return m_fullName; }
    const CString& GetShortName() const { return m_shortName; }

private:
    IPlotSectionSource* m_document = nullptr; // not owned
    TPoint3D m_first;
    TPoint3D m_second;
    CString m_fullName;
    CString m_shortName;
    int m_locked = 1;
};
