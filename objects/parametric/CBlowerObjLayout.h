// CBlowerObjLayout: the parameters of a blower fan (a centrifugal blower in a scroll housing)
// and the generator of its solver parts: the housing walls and plates as hidden boxes, a gauge
// over each inlet and the fan across the outlet. For the screen it keeps a display mesh of the
// scroll with its circular inlets, rebuilt from the parameters and never stored.
#pragma once

#include "objects/parametric/ImportApproximation.h"

#include "model/parametric/CObjLayout.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TPoint2D.h"

#include <vector>

class CModelProps;
class CProps_FAN;

class CBlowerObjLayout : public CObjLayout
{
    DECLARE_SERIAL(CBlowerObjLayout)

public:
    static constexpr unsigned int kSchema = 0;
    /// Points of the inlet circle and of the scroll arc.
    static constexpr int kCirclePoints = 60;
    static constexpr int kArcPoints = 60;

    /// The defaults and a new fan set; the display mesh built.
    CBlowerObjLayout();
    /// The five lengths, both inlet flags, both mesh arrays and a clone of the fan set.
    CBlowerObjLayout(const CBlowerObjLayout& other);
    CBlowerObjLayout& operator=(const CBlowerObjLayout&) = delete;
    ~CBlowerObjLayout() override;

    /// Schema 0: the five lengths, the two inlet flags (one byte each) and the fan set; the
    /// display mesh is rebuilt after loading.
    void Serialize(CArchive& ar) override;
    CObjLayout* Clone() const override;
    void Build(CParametricObj* owner) override;
    /// Lengths exactly equal, flags and fan sets equal, meshes within 1e-6 per coordinate.
    bool IsEqual(const CObjLayout& other) const override;
    void WriteReport(IReportWriter* writer, CNodeObj* owner, IModelDocument* document) override;

    /// The fan set; null when the set held is of another kind.
    CProps_FAN* GetFanProps() const;
    /// Whether the lengths can make a scroll: every length finite and above 0, the outlet
    /// height not above the width, the inlet narrower than the width.
    bool HasValidScroll() const;
    /// The scroll contour (counter-clockwise, not closed) and the inlet circle in the xy plane.
    void GetOutline(std::vector<TPoint2D>& contour, std::vector<TPoint2D>& circle) const;
    /// Rebuilds the triangles and edges from the parameters; an outline that cannot be
    /// triangulated (or a triangulation that fails, which is logged) leaves both empty.
    void BuildRenderMesh();

    std::vector<TImportTriangle> Triangles;
    std::vector<TImportEdge> Edges;
    ObjRefHolder<CModelProps> FanProps;
    double Length = 0.24;
    double Width = 0.2;
    double InletDiameter = 0.1;
    double OutletHeight = 0.07;
    double Thickness = 0.1;
    bool InletAtZMin = false;
    bool InletAtZMax = true;
};
