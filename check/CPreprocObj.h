// CPreprocObj: one enabled component of a preprocessed model tree: its placement and box in
// the tree root's coordinates, its own size, its kind and shape codes, and the visible pieces
// of its box that the approximation on the solver grid reads as the component's box ring.
#pragma once

#include "model/CObjBase.h"

#include "foundation/CTransform.h"
#include "foundation/ObjRefHolder.h"
#include "foundation/TBox3D.h"
#include "foundation/TPoint3D.h"

#include <cstdint>
#include <vector>

class CCompObj;

/// One visible piece of a component's box: a box in root coordinates and its flag word (face
/// bits 0x1 to 0x20, edge bits 0x100 to 0x80000).
struct TPreprocPiece
{
    TBox3D box;
    std::uint32_t flags = 0;
};

class CPreprocObj : public CObjBase
{
public:
    CPreprocObj();
    ~CPreprocObj() override;
    CPreprocObj(const CPreprocObj&) = delete;
    CPreprocObj& operator=(const CPreprocObj&) = delete;

    CCompObj* GetComponent() const { return m_component.Get(); }
    void SetComponent(CCompObj* component);

    /// Placement in the root's coordinates.
    CTransform m_transform;
    /// Bounding box in the root's coordinates.
    TBox3D m_box;
    /// The component's own size (local axes).
    TPoint3D m_size;
    /// The visible pieces, in ring order.
    std::vector<TPreprocPiece> m_pieces;
    /// Props type code 0..28; -1 without props.
    int m_nKind = -1;
    /// Geometry code 0..12; -1 without a geometry.
    int m_nGeomCode = -1;
    /// Position in the model data's object list.
    int m_nIndex = -1;
    /// For an enclosure-side kind, the enclosure child (0..5) it lies under; -1 otherwise.
    int m_nSideIndex = -1;
    /// Set by the approximation when a zone boundary cut the object.
    bool m_bSplit = false;
    int m_nSunlit = 0;

private:
    ObjRefHolder<CCompObj> m_component;
};
