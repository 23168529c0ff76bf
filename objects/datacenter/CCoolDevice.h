// CCoolDevice: a close-coupled cooling device in the model tree (an in-row cooler on the
// floor or a unit hanging below the ceiling), a piece of data-centre equipment whose
// CCoolDeviceLayout builds its parts. Its shell takes the shape of its model's family: a box, a
// box with a chamfered lower front edge, or a unit with an outlet neck.
#pragma once

#include "objects/datacenter/CCoolMdl.h"

#include <utility>
#include <vector>

class CCoolDeviceLayout;

/// One triangle of a shell: counter-clockwise seen from outside, with its outward unit normal
/// and the face whose look it takes (axis x 2 + side).
struct TShellTriangle
{
    TPoint3D vertices[3];
    TPoint3D normal;
    int face = 0;
};

class CCoolDevice : public CCoolMdl
{
    DECLARE_SERIAL(CCoolDevice)

public:
    static constexpr int kImageIndex = 55;
    static constexpr int kKindNameId = 5350;

    /// A new device of model 0; node flag 0x20 cleared.
    CCoolDevice();
    CCoolDevice(const CCoolDevice& other) = default;

    CNodeObj* Clone() const override;
    void Serialize(CArchive& ar) override;

    CCoolDeviceLayout* GetDeviceLayout() const;

    int GetImageIndex() const override { return kImageIndex; }
    int GetKindNameId() const override { return kKindNameId; }
    unsigned int GetCaptionId() const override { return kKindNameId; }
    /// On the floor for the box family, below the ceiling for the others.
    int GetPlacementMode() const override;
    /// The equipment's rows of a project report.
    void WriteReport(IReportWriter* writer, IModelDocument* document) override;

    // IRender: the shell of the model's family; the box family also shows its openings with
    // their arrows and the failure cross.
    void Render3D(const TDrawEntry& entry, IBoxFacePainter* painter) override;
    void Render3DEdges(const TDrawEntry& entry) override;
    void Render2D(CDrawContext2D& context, const T2DViewPlacement& item,
                  const CTransform& viewTransform) override;
    int GetFacetCount() const override;
    bool GetFacet(int index, SurfaceFacet& facet) const override;
    int GetEdgeCount() const override;
    bool GetEdge(int index, SurfaceEdge& edge) const override;

    /// The shell's triangles in their fixed order (in object coordinates, the device's size
    /// from its layout); none without a device layout.
    std::vector<TShellTriangle> GetShellTriangles() const;
    /// The shell's outline edges in their fixed order.
    std::vector<std::pair<TPoint3D, TPoint3D>> GetShellEdges() const;
    /// The side profile the 2-D views paint for a device of a profile family, as points in the
    /// plane x = 0 of a box of that size; empty for the box family.
    static std::vector<TPoint3D> GetSideProfile2D(int model, const TPoint3D& size);

    /// Names the device and sets its model from a row of the built-in library; nothing else
    /// changes until the model is reset.
    void SetFromLibraryRow(const CString& name, int model);
};
