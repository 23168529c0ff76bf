// CTile: a floor or ceiling tile in the model tree, a piece of data-centre equipment whose
// CTileLayout builds its single flat part. The part draws itself; the tile snaps to the room's
// tile grid and lies on the floor or in the ceiling plane.
#pragma once

#include "objects/datacenter/CCoolMdl.h"

class CTileLayout;

class CTile : public CCoolMdl
{
    DECLARE_SERIAL(CTile)

public:
    static constexpr int kImageIndex = 57;
    static constexpr int kKindNameId = 5367;

    /// A new default tile layout; node flag 0x20 cleared.
    CTile();
    CTile(const CTile& other) = default;

    CNodeObj* Clone() const override;
    void Serialize(CArchive& ar) override;

    CTileLayout* GetTileLayout() const;

    int GetImageIndex() const override { return kImageIndex; }
    int GetKindNameId() const override { return kKindNameId; }
    unsigned int GetCaptionId() const override { return kKindNameId; }
    /// On the floor or in the ceiling plane, as the layout says.
    int GetPlacementMode() const override;
    /// The equipment's rows of a project report.
    void WriteReport(IReportWriter* writer, IModelDocument* document) override;

    /// Fills the tile from a row of the built-in library: perforated when the row gives a
    /// percent open, else with a cutout when it gives an area, else custom when it gives a
    /// loss coefficient; otherwise only the name changes.
    void SetFromLibraryRow(const CString& name, double cutoutArea, double percentOpen,
                           double damperPercentOpen, double lossCoefficient);
};
