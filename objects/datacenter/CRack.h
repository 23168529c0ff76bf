// CRack: a server rack in the model tree, a piece of data-centre equipment whose CRackLayout
// builds its shell, body and air openings. It stands on the room's floor, only its height can
// be resized, and its depth includes a rear door when one is installed.
#pragma once

#include "objects/datacenter/CCoolMdl.h"

class CRackLayout;

class CRack : public CCoolMdl
{
    DECLARE_SERIAL(CRack)

public:
    static constexpr int kImageIndex = 56;
    static constexpr int kKindNameId = 5351;

    /// A new default rack layout; the nameplate "Rack"; node flag 0x20 cleared.
    CRack();
    CRack(const CRack& other) = default;

    CNodeObj* Clone() const override;
    void Serialize(CArchive& ar) override;

    CRackLayout* GetRackLayout() const;

    /// Only the height; then regenerates.
    void SetSize(const TPoint3D& size) override;
    /// Width, height, and depth with the rear door.
    TPoint3D GetSize() const override;
    int GetImageIndex() const override { return kImageIndex; }
    int GetKindNameId() const override { return kKindNameId; }
    unsigned int GetCaptionId() const override { return kKindNameId; }
    int GetPlacementMode() const override { return PLACE_ON_FLOOR; }
    /// The equipment's rows of a project report.
    void WriteReport(IReportWriter* writer, IModelDocument* document) override;

    // IRender: the box with the rear door, lines at the top of each entry on the front, an
    // arrow per face the air enters or leaves by, and the failure cross.
    void Render3D(const TDrawEntry& entry, IBoxFacePainter* painter) override;
    void Render3DEdges(const TDrawEntry& entry) override;
    void Render2D(CDrawContext2D& context, const T2DViewPlacement& item,
                  const CTransform& viewTransform) override;
    int GetFacetCount() const override;
    bool GetFacet(int index, SurfaceFacet& facet) const override;
    int GetEdgeCount() const override;
    bool GetEdge(int index, SurfaceEdge& edge) const override;

    /// Fills the rack from a row of the built-in library: one whole-rack entry carrying the
    /// flow and heat; the inlet temperature is given in °C.
    void SetFromLibraryRow(const CString& name, double width, double depth, double height,
                           int flowConfig, double flowRate, double heatLoad, double maxInletTempC,
                           double ductA, double ductB, double ductC, double ductD);
};
