// CPreprocObj: one enabled component of a preprocessed model tree: its placement and box in
// the tree root's coordinates, its own size, its kind and shape codes, and the visible pieces
// of its box that the approximation on the solver grid reads as the component's box ring.
#pragma once

#include "model/CObjBase.h"

#include "foundation/CTransform.h"
#include "foundation/ObjRefHolder.h"
#include "foundation/TBox3D.h"
#include "foundation/TBoxSet.h"
#include "foundation/TPoint3D.h"

#include <cstdint>
#include <vector>

class CCompObj;
class CNodeObj;

/// One visible piece of a component's box: a box in root coordinates and its flag word (face
/// bits 0x1 to 0x20, edge bits 0x100 to 0x80000).
struct TPreprocPiece
{
    TBox3D box;
    std::uint32_t flags = 0;
};

class CPreprocObj : public CObjBase
{
    // First, beside the fields below that every check reads.
    ObjRefHolder<CCompObj> m_component;

public:
    CPreprocObj();
    ~CPreprocObj() override;
    CPreprocObj(const CPreprocObj&) = delete;
    CPreprocObj& operator=(const CPreprocObj&) = delete;

    CCompObj* GetComponent() const { return m_component.Get(); }
    void SetComponent(CCompObj* component);
    /// The PCB object whose board group holds the component; null when none.
    CNodeObj* GetPcbObject() const { return m_pcbObject.Get(); }
    void SetPcbObject(CNodeObj* pcbObject);
    /// Whether the component is part of the package's enclosure (a wall, its openings and
    /// fans).
    bool IsPackage() const;
    /// Makes the region the whole box again, every slice bit set.
    void ResetRegion();
    /// Copies the region's pieces into m_pieces, which the approximation reads.
    void UpdatePieces();

    // The fields every check run reads for every object come first, so that a run over a
    // large model, whose records no longer stay in the cache, fetches few lines per object.
    /// Bounding box in the root's coordinates.
    TBox3D m_box;
    /// The component's own size (local axes).
    TPoint3D m_size;
    /// Props type code 0..28; -1 without props.
    int m_nKind = -1;
    /// Geometry code 0..12; -1 without a geometry.
    int m_nGeomCode = -1;
    /// Position in the model data's object list.
    int m_nIndex = -1;
    /// For an enclosure-side kind, the enclosure child (0..5) it lies under; -1 otherwise.
    int sideIndex = -1;
    /// Per axis, bit k set when the box touches slice k of the 30 slices of the model box;
    /// all bits set until the regions are prepared.
    std::uint32_t sliceMask[3] = {~0u, ~0u, ~0u};
    /// Placement in the root's coordinates.
    CTransform m_transform;
    /// The part of the box that no later component covers, with its outline edges.
    TBoxSet m_region;
    /// The region's pieces, in ring order, as of the last UpdatePieces.
    std::vector<TPreprocPiece> m_pieces;
    /// Set by the approximation when a zone boundary cut the object.
    bool m_bSplit = false;
    /// 1 when the object absorbs sunlight and nothing that intercepts radiation lies between
    /// its box centre and the sun.
    int m_nSunlit = 0;

private:
    ObjRefHolder<CNodeObj> m_pcbObject;
};
