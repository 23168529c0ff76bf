// CCompObj: the component, the leaf of the model tree that joins one shape, one physical
// property set and one look. It answers the node's size, boxes, mass, tree image and kind name
// from its shape and property set, routes each parameter to the part that owns it, and stores
// the three parts in its archive form.
#pragma once

#include "model/tree/CNodeObj.h"

#include "foundation/ObjRefHolder.h"

class CCompGeom;
class CModelProps;
class CVisualProps;

class CCompObj : public CNodeObj
{
    DECLARE_SERIAL(CCompObj)

public:
    /// The node's defaults; no shape, property set or look.
    CCompObj();
    /// The node part as a node copies it, and a clone of each part the source has.
    CCompObj(const CCompObj& other);
    /// Gives back the look, the property set and the shape, in this order.
    ~CCompObj() override;

    CNodeObj* Clone() const override;
    /// The property values of another component whose property set is of the same kind (the
    /// edit of several selected components at once); anything else is left as it is.
    void ApplyFrom(CNodeObj* node) override;
    CCompObj* AsCompObj() override { return this; }
    const CCompObj* AsCompObj() const override { return this; }

    // Geometry from the shape. A component without a shape (one being built) has no valid
    // size, a zero size and empty boxes.
    bool IsSizeValid(const TPoint3D& size) const override;
    /// A set that controls the size (ControlsSize) applies it; otherwise the shape takes it.
    void SetSize(const TPoint3D& size) override;
    TPoint3D GetSize() const override;
    bool IsSelectable() const override { return true; }
    bool IsPlanar() const override;
    void GetBoundingBox(TBox3D& box, const CTransform& transform) const override;
    /// Empty for a disabled component; the shape's box otherwise.
    void GetVisibleBoundingBox(TBox3D& box, const CTransform& transform) const override;
    /// Density times the shape's volume; 0 without a density.
    double GetMass() const override;
    /// From the table by property kind and geometry code; -1 without a shape or set.
    int GetImageIndex() const override;
    int GetKindNameId() const override;

    bool HasPropertiesDialog() const override;
    /// The property set's modal dialog: 1 on OK, 0 otherwise or without a set.
    int EditProperties(IModelDocument* document, CWnd* parent) override;
    CDialog* CreatePropertiesDialog(IModelDocument* document, CWnd* parent) override;

    // Parts. Each setter adds a reference to the new part (which may be null) before it gives
    // the old one back, so setting the held part again is harmless.
    CCompGeom* GetGeometry() const { return m_shape.Get(); }
    CModelProps* GetProps() const { return m_props.Get(); }
    CVisualProps* GetVisualProps() const { return m_look.Get(); }
    void SetGeometry(CCompGeom* shape);
    void SetProps(CModelProps* props);
    void SetVisualProps(CVisualProps* look);

    // IParamProperty: position and enabled state from the node, size from the shape, types 7
    // and up from the property set.
    bool IsParamSupported(int type) const override;
    bool GetParamDependent(int type, CDependentPropImpl& value) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamDependent(int type, const CDependentPropImpl& value) override;
    bool SetParamValue(int type, double value) override;

    // IConstraint: the mass (type 0) when the component has a volume and a density.
    bool IsConstraintSupported(int type) const override;
    bool GetConstraintValue(int type, double& value) const override;

    // IObjFunc: the node's functions and those of the property set.
    bool IsObjFuncSupported(int index) const override;

    /// Schema 5: the node part under its class tag, then the shape, the property set and the
    /// look as objects. Schemas 2 to 4 store an older look, which is converted to the kind
    /// that the component's shape and kind call for; schema 1 has no tag before the node part;
    /// schema 0 stores no look at all.
    void Serialize(CArchive& ar) override;

private:
    /// The position parameters (0 to 2) a component offers.
    bool IsPositionParamSupported(int type) const;

    ObjRefHolder<CCompGeom> m_shape;
    ObjRefHolder<CModelProps> m_props;
    ObjRefHolder<CVisualProps> m_look;
};

/// A new component with the set (which may be null), a new shape of the geometry code (none
/// for a code outside 0 to 12) and a new look: plain black with `plainLook`, otherwise the
/// look the pairing of shape and kind calls for. The caller receives one reference.
ObjRefHolder<CCompObj> CreateComponentWithProps(CModelProps* props, int geometryCode,
                                                bool plainLook);

/// A component of the property kind and geometry code. Empty when the kind has no property
/// set in this program (or the code is outside 0 to 28): a component without physics would
/// only fail later.
ObjRefHolder<CCompObj> CreateComponent(int propsCode, int geometryCode);

/// The geometry code of the component's shape; -1 for a null node, a node that is not a
/// component, or a component without a shape.
int GeomCodeOf(const CNodeObj* node);

/// The type code of the component's property set; -1 for a null node, a node that is not a
/// component, or a component without a set.
int PropsCodeOf(const CNodeObj* node);

/// Whether the subtree holds a component of an enclosure-side kind (`interior` false) or of an
/// interior kind (`interior` true). False for a null node.
bool ContainsKindClass(const CNodeObj* node, bool interior);
