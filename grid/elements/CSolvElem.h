// CSolvElem and its box, plate and surface kinds: one block of cells of a solver grid with one
// property set. The solver reads an element as a start and an end grid line on each axis plus
// its property set; the cut shapes (CSolvElemNonRect.h) add an orientation. Elements borrow
// the approximation fragment they were built from and the grid lines they span.
#pragma once

#include "foundation/ObjRefHolder.h"
#include "foundation/TBox3D.h"

#include "platform/CObject.h"

#include <cstdint>
#include <vector>

class CApproxFragmentObj;
class CCompObj;
class CGridNode;
class CModelProps;
class CPreprocObj;

/// What the solver-element drawing needs of one element; the drawing side creates it with
/// shape -1 and the element fills it.
struct TSolvElemDrawRecord
{
    /// 0 box, 1 plate, 2 tetrahedron, 3 pyramid, 4 heptahedron, 5 prism, 6 baffle.
    int shape = -1;
    /// Low x, high x, low y, high y, low z, high z.
    double coords[6] = {};
    int planar = 0;
    int axis = 0;
    int orientation = 0;
    int propsKind = -1;
    int wireframe = 0;
    int sunlit = 0;
};

class CSolvElem : public CObject
{
    DECLARE_DYNAMIC(CSolvElem)

public:
    /// Takes a reference to `props`; the nodes are low x, high x, low y, high y, low z, high z.
    CSolvElem(CApproxFragmentObj* source, CModelProps* props, CGridNode* const (&nodes)[6]);
    ~CSolvElem() override;
    CSolvElem(const CSolvElem&) = delete;
    CSolvElem& operator=(const CSolvElem&) = delete;

    /// The normal axis of a plate; -1 for every other kind.
    virtual int GetNormalAxis() const { return -1; }
    /// Whether the solver treats the element as one of its own element kind.
    virtual bool TestKindFlag6() const;
    virtual bool IsEnclosureSideElement() const;
    virtual bool HasEmissivity() const;
    /// False when the element is not drawn.
    virtual bool FillDrawRecord(TSolvElemDrawRecord& record) const;
    /// Whether the element is one of the cut shapes (CSolvElemNonRect).
    virtual bool IsCutShape() const { return false; }
    virtual bool IsSurface() const { return false; }

    /// The six node indices: low x, high x, low y, high y, low z, high z.
    void GetCellIndexRange(int (&out)[6]) const;
    /// The six node coordinates as a box.
    TBox3D GetBox() const;

    CApproxFragmentObj* GetSource() const { return m_pSource; }
    /// The preprocessed object and component of the source; null without a source.
    CPreprocObj* GetObject() const;
    CCompObj* GetComponent() const;
    CModelProps* GetProps() const { return m_props.Get(); }
    /// The props kind of the element's own set; -1 without one.
    int GetPropsKind() const;
    CGridNode* GetNode(int face) const { return m_nodes[face]; }
    void SetNode(int face, CGridNode* node) { m_nodes[face] = node; }

    /// Replaced by the cell elements of a board resolved in detail.
    int m_nSuperseded = 0;
    int m_nPcbCell = 0;
    int m_nPcbCellDone = 0;
    /// A solar heat load, removed before the solar pass runs again.
    int m_nTemporaryLoad = 0;

protected:
    /// The base part of FillDrawRecord: false when the element is not drawn.
    bool FillDrawRecordBase(TSolvElemDrawRecord& record) const;

private:
    CApproxFragmentObj* m_pSource;
    ObjRefHolder<CModelProps> m_props;
    CGridNode* m_nodes[6];
};

class CSolvElemBox : public CSolvElem
{
    DECLARE_DYNAMIC(CSolvElemBox)

public:
    using CSolvElem::CSolvElem;
    bool FillDrawRecord(TSolvElemDrawRecord& record) const override;
};

/// A zero-thickness plate on the grid plane of its two nodes of the normal axis.
class CSolvElemPlate : public CSolvElem
{
    DECLARE_DYNAMIC(CSolvElemPlate)

public:
    CSolvElemPlate(CApproxFragmentObj* source, CModelProps* props, CGridNode* const (&nodes)[6],
                   int normalAxis);
    int GetNormalAxis() const override { return m_nNormalAxis; }
    bool FillDrawRecord(TSolvElemDrawRecord& record) const override;

private:
    int m_nNormalAxis;
};

/// One triangle of a surface; room for four vertices, of which a triangle uses three.
struct SurfaceFacet
{
    /// 2 for a triangle.
    std::int32_t kind = 2;
    double vertices[4][3] = {};
    double normal[3] = {};
};

struct SurfaceEdge
{
    double ends[2][3] = {};
    std::uint8_t flag = 0;
};

/// The true boundary of a shape that is not a box, as triangles over the shape's cells.
class CSolvElemSurface : public CSolvElem
{
    DECLARE_DYNAMIC(CSolvElemSurface)

public:
    using CSolvElem::CSolvElem;
    bool HasEmissivity() const override { return false; }
    /// Surfaces are not drawn.
    bool FillDrawRecord(TSolvElemDrawRecord& /*record*/) const override { return false; }
    bool IsSurface() const override { return true; }

    /// Appends the triangle (a, b, c), in single precision as stored, turned so that its
    /// normal points away from `reference`; nothing without a surface.
    static void AddTriangle(const TPoint3D& reference, const TPoint3D& a, const TPoint3D& b,
                            const TPoint3D& c, CSolvElemSurface* surface);

    std::vector<SurfaceFacet> m_facets;
    /// Filled by the arbitrary-body builder, or from the triangles when the elements file is
    /// first written; kept from then on.
    std::vector<SurfaceEdge> m_edges;
    bool m_bCutField = false;
};
