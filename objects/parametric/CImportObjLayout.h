// CImportObjLayout: the body of an imported object (its triangles in metres in the object's
// own frame, the outline edges drawn in the views, bounds, volume, property set and colour)
// and its approximation by axis-aligned boxes (steps per axis, grid lines, boxes). Build
// rebuilds the boxes only when the steps changed or there are none, and keeps one generated
// component that carries the property set, size, colour and volume into the model.
#pragma once

#include "objects/parametric/ImportApproximation.h"

#include "model/parametric/CObjLayout.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TPoint3D.h"

#include "platform/CString.h"

#include <vector>

class CModelProps;
class IProgressReporter;

/// A body handed over by the import window: triangles and steps in metres, in the import's
/// frame.
struct TImportedBody
{
    std::vector<TImportTriangle> triangles;
    double steps[3] = {1e-8, 1e-8, 1e-8};
    int autoSteps[3] = {1, 1, 1};
    int kind = 0;
    int color = 0x808080;
    /// The imported object's property set for its kind; null for none.
    CModelProps* props = nullptr;
};

class CImportObjLayout : public CObjLayout
{
    DECLARE_SERIAL(CImportObjLayout)

public:
    static constexpr unsigned int kSchema = 7;
    /// Edges whose faces meet at less than this sine of their angle are hidden (20 degrees).
    static constexpr double kSmoothSine = 0.3420;
    /// Props code of a porous volume: its automatic steps are 5 % of its extent, not 1 %.
    static constexpr int kPropsPorous = 1;

    CImportObjLayout();
    /// Every member but the batch fields; the property set cloned.
    CImportObjLayout(const CImportObjLayout& other);
    CImportObjLayout& operator=(const CImportObjLayout&) = delete;
    ~CImportObjLayout() override;

    void Serialize(CArchive& ar) override;
    CObjLayout* Clone() const override;
    void SetDefaults(IModelDocument* /*document*/) override {}
    void SetDefaultsWithSize(IModelDocument* /*document*/, double /*width*/, double /*length*/,
                             double /*height*/) override
    {
    }
    void Build(CParametricObj* owner) override;
    bool GetTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool GetInitialTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool IsSmallRadiatingBody(const double* /*threshold*/) const override { return false; }
    void SwitchOffSmallBodyRadiation(const double* /*threshold*/) override {}
    void TakeColorFromChild(CNodeObj* child) override;
    /// "Resolution": the approximation steps; with details, "Volumetric Accuracy": the
    /// volume of the solver boxes and its error against the body's volume in percent.
    void WriteReport(IReportWriter* writer, CNodeObj* owner, IModelDocument* document) override;
    bool GetMinSize(double& /*x*/, double& /*y*/, double& /*z*/) const override { return false; }
    bool IsAxisResizable(int /*axis*/) const override { return false; }
    bool IsEqual(const CObjLayout& other) const override;
    /// An imported body, with the body's property set.
    void GetCheckFacts(TLayoutCheckFacts& facts) const override;

    /// Takes over a body: property set, kind, steps and colour from it, the triangles moved by
    /// -position and, for a board, turned so that the thinnest extent lies along z; then the
    /// bounds, edges and automatic steps.
    void TakeBody(const TImportedBody& body, const TPoint3D& position, int lengthUnit,
                  bool board);
    /// The bounds from the triangles, and the outline edges: shared sides whose faces meet
    /// at less than 20 degrees (or nearly opposite) are hidden and dropped.
    void RebuildBoundsAndEdges();
    /// The initial grid lines of the body.
    void InitGridLines(TGridLines& lines) const;
    /// The props code of the property set (0 without one).
    int GetPropsCode() const;
    /// Builds the grid lines and boxes for the steps. Without a batch the work runs behind
    /// its own "Please Wait.." dialog. False when nothing was built (stopped, too little
    /// memory, a bad body); the previous boxes then stay.
    bool RefineApproximationGrid(const CString& ownerName);

    std::vector<TImportTriangle> Triangles;
    std::vector<TImportEdge> Edges;
    ObjRefHolder<CModelProps> Props;
    TPoint3D BoundsMin;
    TPoint3D BoundsMax;
    int Color = 0x808080;
    int Kind = 0;
    int LengthUnit = 0;
    double Steps[3] = {1e-8, 1e-8, 1e-8};
    int AutoSteps[3] = {1, 1, 1};
    double Volume = 0.0;
    bool Board = false;
    bool Spare = false;
    int BestAxis = -1;
    TGridLines GridLines;
    std::vector<TApproxBox> Boxes;
    TPoint3D BuiltSteps;
    double RelativeError = 0.0;
    bool OwnDialog = true;
    int BatchIndex = 0;
    int BatchCount = 0;
    IProgressReporter* BatchDialog = nullptr;
    CString BatchText;
    double BoxesVolume = 0.0;
    double GridVolume = 0.0;
    double ApproxVolume = 0.0;
};
