// CNewPcbLayerEntity and its line and polygon kinds: the copper shapes of a board layer's
// artwork in metres in the board frame. Each tells how much copper lies inside a box of the
// board plane (the per-cell coverage of the solver preparation), gives its copper area and
// draws itself on the board's top face in the 3-D and 2-D views.
#pragma once

#include "foundation/TBox2D.h"
#include "foundation/TPoint2D.h"

#include "platform/CObject.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CDrawContext2D;
class CTransform;
class CUnitsTable;
struct TPoint3D;
namespace pcbartwork
{
struct TDXFLine;
struct TDXFPolygon;
} // namespace pcbartwork

/// Where the artwork goes on the board: the extent of the drawing to place (metres) and a
/// quarter-turn code 0 to 3.
struct ArtworkPlacement
{
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    int q = 0;
};

/// A point of the drawing in metres placed into the board frame by the quarter-turn code.
TPoint2D PlaceArtworkPoint(const TPoint2D& metres, const ArtworkPlacement& placement);

/// Segments P1P2 and Q1Q2: true with the parameters along each where they cross; collinear
/// segments count as a hit at t = u = 1.
bool IntersectSegments(const TPoint2D& p1, const TPoint2D& p2, const TPoint2D& q1,
                       const TPoint2D& q2, double& t, double& u);

class CNewPcbLayerEntity : public CObject
{
    DECLARE_SERIAL(CNewPcbLayerEntity)

public:
    static constexpr int kBase = 0;
    static constexpr int kLine = 1;
    static constexpr int kPolygon = 2;

    CNewPcbLayerEntity() = default;
    ~CNewPcbLayerEntity() override = default;

    int GetKind() const { return m_nKind; }

    virtual CNewPcbLayerEntity* Clone() const;
    /// Copper area inside the box, m2.
    virtual double GetAreaInBox(const TBox2D& box) const;
    /// Draws on the top face of a board of `boardSize` placed by `placement` (OpenGL).
    virtual void DrawGL(const CTransform& placement, const TPoint3D& boardSize) const;
    virtual void Draw2D(CDrawContext2D& ctx, const CTransform& placement,
                        const TPoint3D& boardSize) const;
    virtual double GetArea() const { return 0.0; }
    /// Size of the packed record of old layer files; 0 for kinds that have none.
    virtual int GetOldRecordSize(int schema) const;
    virtual void ReadOldRecord(const unsigned char* record, int schema);
    /// Whether every coordinate fits the 32-bit integers of clipping after scaling.
    virtual bool FitsClipRange() const { return true; }

    /// Stores nothing: the kinds store their own fields after this class's tag.
    void Serialize(CArchive& ar) override;

protected:
    explicit CNewPcbLayerEntity(int kind) : m_nKind(kind) {}
    CNewPcbLayerEntity(const CNewPcbLayerEntity&) = default;
    /// The kinds' archive forms begin with this class's tag; loading checks it (badClass).
    static void SerializeBaseTag(CArchive& ar);

    int m_nKind = kBase;
};

/// A trace: its centre line and copper area, float as stored.
class CNewPcbLayerEntity_Line : public CNewPcbLayerEntity
{
    DECLARE_SERIAL(CNewPcbLayerEntity_Line)

public:
    static constexpr unsigned int kSchema = 1;
    static constexpr int kOldRecordSize = 21;

    CNewPcbLayerEntity_Line() : CNewPcbLayerEntity(kLine) {}
    /// From a drawing's line in `unit` of the length quantity, placed on the board.
    CNewPcbLayerEntity_Line(const pcbartwork::TDXFLine& line, const CUnitsTable& units, int unit,
                            const ArtworkPlacement& placement);
    CNewPcbLayerEntity_Line(float x1, float y1, float x2, float y2, float area, int caps);

    CNewPcbLayerEntity* Clone() const override;
    double GetAreaInBox(const TBox2D& box) const override;
    void DrawGL(const CTransform& placement, const TPoint3D& boardSize) const override;
    void Draw2D(CDrawContext2D& ctx, const CTransform& placement,
                const TPoint3D& boardSize) const override;
    double GetArea() const override { return m_area; }
    int GetOldRecordSize(int schema) const override;
    /// Kind byte, then x1, x2, y1, y2, area as float32; the caps stay 0.
    void ReadOldRecord(const unsigned char* record, int schema) override;
    bool FitsClipRange() const override;
    void Serialize(CArchive& ar) override;

    /// The four corners of the trace's band, with the ends extended as the caps say.
    void GetOutline(TPoint2D (&corners)[4]) const;

    TPoint2D GetP1() const { return {m_x1, m_y1}; }
    TPoint2D GetP2() const { return {m_x2, m_y2}; }
    float GetAreaF() const { return m_area; }
    int GetCaps() const { return m_nCaps; }

private:
    float m_x1 = 0.0F;
    float m_y1 = 0.0F;
    float m_x2 = 0.0F;
    float m_y2 = 0.0F;
    float m_area = 0.0F;
    std::int32_t m_nCaps = 0;
};

/// A copper area: contours one after another, the outer boundary first, then the holes; its
/// triangles for drawing; the clip paths built on first use.
class CNewPcbLayerEntity_Polygon : public CNewPcbLayerEntity
{
    DECLARE_SERIAL(CNewPcbLayerEntity_Polygon)

public:
    static constexpr unsigned int kSchema = 0;
    static constexpr double kClipScale = 1e6;

    CNewPcbLayerEntity_Polygon();
    /// From a drawing's polygon in `unit` of the length quantity, placed on the board and
    /// triangulated.
    CNewPcbLayerEntity_Polygon(const pcbartwork::TDXFPolygon& polygon, const CUnitsTable& units,
                               int unit, const ArtworkPlacement& placement);
    /// From points in metres in the board frame; triangulated here.
    CNewPcbLayerEntity_Polygon(std::vector<TPoint2D> points, std::vector<std::int32_t> contours,
                               double area);
    /// Copies everything but the clip-path cache, which the copy builds for itself.
    CNewPcbLayerEntity_Polygon(const CNewPcbLayerEntity_Polygon& other);
    ~CNewPcbLayerEntity_Polygon() override;

    CNewPcbLayerEntity* Clone() const override;
    /// Safe from several threads: the first caller fills the clip-path cache, the others wait.
    double GetAreaInBox(const TBox2D& box) const override;
    void DrawGL(const CTransform& placement, const TPoint3D& boardSize) const override;
    void Draw2D(CDrawContext2D& ctx, const CTransform& placement,
                const TPoint3D& boardSize) const override;
    double GetArea() const override { return m_area; }
    bool FitsClipRange() const override;
    void Serialize(CArchive& ar) override;

    const std::vector<TPoint2D>& GetPoints() const { return m_points; }
    const std::vector<std::int32_t>& GetContourSizes() const { return m_contourSizes; }
    const std::vector<std::uint32_t>& GetTriangles() const { return m_triangles; }
    const TBox2D& GetBox() const { return m_box; }
    /// Whether the clip paths have been built (copies start without).
    bool HasClipCache() const;

private:
    struct TClipCache;
    void BuildClipCache() const;

    std::vector<TPoint2D> m_points;
    std::vector<std::int32_t> m_contourSizes;
    double m_area = 0.0;
    TBox2D m_box;
    std::vector<std::uint32_t> m_triangles;
    // The clip paths are a cache of the points: built once, under the flag, by whichever
    // thread asks first; never copied or stored.
    mutable std::unique_ptr<TClipCache> m_clip;
    mutable std::once_flag m_clipOnce;
    double m_clipScale = kClipScale;
};
