// CCoolMdl: the common base of the data-centre equipment in the model tree (CRAC units,
// cooling devices, racks, tiles). All parameters live in its CCoolMdlLayout; the base answers
// the size rules from the layout, tells the document where the equipment stands in the room
// and stores itself as a parametric object.
#pragma once

#include "views/IRender.h"

#include "model/parametric/CParametricObj.h"
#include "model/tree/NodeFlags.h"

class CCoolMdlLayout;
class IReportWriter;

class CCoolMdl : public CParametricObj, public IRender
{
    DECLARE_SERIAL(CCoolMdl)

public:
    enum EPlacementMode
    {
        PLACE_ANYWHERE = -1,
        PLACE_ON_FLOOR = 0,
        PLACE_IN_CEILING = 1,
        PLACE_BELOW_CEILING = 2,
    };

    /// A new default layout; node flag 0x20 cleared.
    CCoolMdl();
    /// Holds a reference to the layout; builds nothing.
    explicit CCoolMdl(CCoolMdlLayout* layout);
    /// The group part copied, the layout cloned, then regenerated.
    CCoolMdl(const CCoolMdl& other);

    CNodeObj* Clone() const override;
    /// The class tag of CParametricObj and its part.
    void Serialize(CArchive& ar) override;

    /// The layout when it is an equipment layout; null otherwise.
    CCoolMdlLayout* GetCoolLayout() const;

    /// True when the layout fits its minimum size on every axis; the argument is not used.
    bool IsSizeValid(const TPoint3D& size) const override;
    /// Each axis takes the value unless it is below the minimum size; then regenerates.
    void SetSize(const TPoint3D& size) override;
    /// (Width, Height, Depth); zero without an equipment layout.
    TPoint3D GetSize() const override;
    bool IsSelectable() const override { return true; }
    bool IsPlanar() const override { return false; }
    bool IsResizable() const override { return !HasFlags(NODE_SIZE_LOCKED); }
    /// Size fields and handles only on the axes the layout allows.
    bool HasAxisSizeRule() const override { return true; }
    bool HasPropertiesDialog() const override { return true; }
    int EditProperties(IModelDocument* document, CWnd* parent) override;
    /// The kind's dialog (IDataCenterDialogs), modal; true when it ended with OK.
    virtual bool EditPropertiesModal(IModelDocument* document, CWnd* parent, bool libraryView);
    /// The kind's dialog made modeless; null when none could be made.
    CDialog* CreatePropertiesDialog(IModelDocument* document, CWnd* parent) override;
    /// The equipment's rows of a project report; nothing in the base.
    virtual void WriteReport(IReportWriter* writer, IModelDocument* document);
    /// The rows of a cooling unit from its thermal model on: the supply temperature, or the
    /// operating point or two points and the thermostat.
    static void WriteSupplyRows(IReportWriter& writer, const CCoolMdlLayout& layout);
    /// The room's return-duct choice; kinds with a return duct (CRAC units) take it, the
    /// others ignore it.
    virtual void SetDuctToCeiling(bool /*ductToCeiling*/) {}
    /// Where the document puts the equipment vertically (EPlacementMode).
    virtual int GetPlacementMode() const { return PLACE_ANYWHERE; }

    // IRender: the base draws nothing and has no shell.
    void Render3D(const TDrawEntry& /*entry*/, IBoxFacePainter* /*painter*/) override {}
    void Render3DEdges(const TDrawEntry& /*entry*/) override {}
    void Render2D(CDrawContext2D& /*context*/, const T2DViewPlacement& /*item*/,
                  const CTransform& /*viewTransform*/) override
    {
    }
    int GetFacetCount() const override { return 0; }
    bool GetFacet(int /*index*/, SurfaceFacet& /*facet*/) const override { return false; }
    int GetEdgeCount() const override { return 0; }
    bool GetEdge(int /*index*/, SurfaceEdge& /*edge*/) const override { return false; }
};
