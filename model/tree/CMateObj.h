// CMateObj: one face of one model node that a mate ties to another face. The face is given in
// the node's own frame (the axis of its outward normal, the normal's direction and the face's
// coordinate on that axis); the mate also names the object that moves when the face must move,
// an assembly or generated object around the node. TMateFace is such a face as a plane.
#pragma once

#include "model/CNodeLink.h"
#include "model/CObjBase.h"

#include "foundation/ObjRefHolder.h"

class CNodeObj;

/// A face as a plane: the axis of its normal, the normal's direction along it and the face's
/// coordinate on it, in the node's frame or in its root's.
struct TMateFace
{
    /// Borrowed: no reference is held.
    CNodeObj* node = nullptr;
    int axis = -1;
    int sign = 0;
    double coordinate = 0.0;
};

class CMateObj : public CObjBase
{
    DECLARE_SERIAL(CMateObj)

public:
    static constexpr unsigned int kSchema = 1;

    /// No node, no moved object, no face (axis -1, side 0, coordinate 0).
    CMateObj();
    CMateObj(const CMateObj&) = delete;
    CMateObj& operator=(const CMateObj&) = delete;
    ~CMateObj() override;

    /// Releases the node and the moved object and forgets the face.
    virtual void Reset();
    /// Whether the face still belongs to a model: with an active document, whether the node lies
    /// in one of the document's trees; without one, whether the tree the node lies in (the node
    /// alone when it has no parent) is held by something besides this mate.
    virtual bool IsValid();

    /// Holds the node and takes the face: local axis 0..2 of the outward normal, side +1 or -1
    /// for its direction, and the face's coordinate on that axis. A null node changes nothing.
    void Set(CNodeObj* node, int axis, int side, double coordinate);

    /// The face as a plane. The node always goes into `face`; without a node nothing else does.
    /// With `stored`, the stored local values; otherwise the face in the frame of the node's root
    /// (the node's own frame when it has no parent).
    void GetFacePlane(TMateFace& face, bool stored) const;

    CNodeObj* GetNode() const;
    /// The object that moves in the node's place; null when the node itself moves.
    CNodeObj* GetMoved() const;
    /// Holds another moved object (null: the node moves itself).
    void SetMoved(CNodeObj* moved);
    int GetAxis() const { return m_nAxis; }
    int GetSide() const { return m_nSide; }
    double GetCoordinate() const { return m_coordinate; }
    /// True with a node, an axis 0..2 and a side of +1 or -1: a face that can be placed.
    bool HasFace() const;

    /// Schema 1: the node (object), axis and side (32-bit), coordinate (double), the moved
    /// object. Schema 0 has no moved object. Reading refuses an axis outside -1..2, a side
    /// outside -1..1 and a coordinate that is not finite (genericException).
    void Serialize(CArchive& ar) override;

protected:
    /// The face test of IsValid for this mate's own node and moved object.
    bool IsFaceInModel() const;
    /// Releases the node and the moved object; the face values stay.
    void ReleaseNodes();

private:
    // Links, not plain references: the node and the moved object lie in the tree that may
    // hold this mate.
    CNodeLink m_node;
    CNodeLink m_moved;
    int m_nAxis = -1;
    int m_nSide = 0;
    double m_coordinate = 0.0;
};
