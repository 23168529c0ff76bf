// CCRAC: a computer-room air conditioner in the model tree, a piece of data-centre equipment
// whose CCRACLayout builds its shell, body, openings, return duct and turning vanes. It stands
// on the room's floor and is drawn as its box.
#pragma once

#include "objects/datacenter/CCoolMdl.h"

class CCRACLayout;

class CCRAC : public CCoolMdl
{
    DECLARE_SERIAL(CCRAC)

public:
    static constexpr int kImageIndex = 54;
    static constexpr int kImageIndexTurnedOff = 65;
    static constexpr int kKindNameId = 5349;

    /// A new default unit layout; the nameplate "CRAC"; node flag 0x20 cleared.
    CCRAC();
    CCRAC(const CCRAC& other) = default;

    CNodeObj* Clone() const override;
    void Serialize(CArchive& ar) override;

    CCRACLayout* GetCRACLayout() const;

    int GetImageIndex() const override;
    int GetKindNameId() const override { return kKindNameId; }
    unsigned int GetCaptionId() const override { return kKindNameId; }
    int GetPlacementMode() const override { return PLACE_ON_FLOOR; }
    /// The room's return-duct choice goes into the layout.
    void SetDuctToCeiling(bool ductToCeiling) override;
    /// The equipment's rows of a project report.
    void WriteReport(IReportWriter* writer, IModelDocument* document) override;

    // IRender: the box lifted 1 mm off the floor, its edges and the failure cross.
    void Render3D(const TDrawEntry& entry, IBoxFacePainter* painter) override;
    void Render3DEdges(const TDrawEntry& entry) override;
    void Render2D(CDrawContext2D& context, const T2DViewPlacement& item,
                  const CTransform& viewTransform) override;
    int GetFacetCount() const override;
    bool GetFacet(int index, SurfaceFacet& facet) const override;
    int GetEdgeCount() const override;
    bool GetEdge(int index, SurfaceEdge& edge) const override;

    /// Fills the unit from a row of the built-in library: an operating-point unit without
    /// duct or vanes, with min(count, 4) top inlets and as many bottom outlets at the offsets
    /// `d` (which holds at least that many values).
    void SetFromLibraryRow(const CString& name, double flowRate, double alpha, double width,
                           double depth, double height, double returnTemp, double supplyTemp,
                           double rise, int count, double b, double a, double c, const double* d);
};
