// CRadialHeatSinkLayout: the parameters of a radial heat sink (a stack of equal discs along z
// joined by a centre post, optionally standing on a contact post, all of one material) and
// the generator of its parts, which share the material's heat power by volume.
#pragma once

#include "model/parametric/CObjLayout.h"

#include "foundation/ObjRefHolder.h"

class CModelProps;

class CRadialHeatSinkLayout : public CObjLayout
{
    DECLARE_SERIAL(CRadialHeatSinkLayout)

public:
    static constexpr unsigned int kSchema = 1;
    /// The most fins a layout builds: a bound on the work a damaged file can ask for.
    static constexpr int kMaxFins = 100000;
    /// A free height within this fraction of the overall height counts as none.
    static constexpr double kGapTolerance = 1e-9;

    /// No material, one fin, zeros elsewhere.
    CRadialHeatSinkLayout();
    /// Every parameter, the material cloned.
    CRadialHeatSinkLayout(const CRadialHeatSinkLayout& other);
    CRadialHeatSinkLayout& operator=(const CRadialHeatSinkLayout&) = delete;
    ~CRadialHeatSinkLayout() override;

    void Serialize(CArchive& ar) override;
    CObjLayout* Clone() const override;
    void SetDefaults(IModelDocument* document) override;
    void SetDefaultsWithSize(IModelDocument* document, double width, double length,
                             double height) override;
    void Build(CParametricObj* owner) override;
    bool GetTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool GetInitialTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool IsSmallRadiatingBody(const double* threshold) const override;
    void SwitchOffSmallBodyRadiation(const double* threshold) override;
    bool GetMinSize(double& x, double& y, double& z) const override;
    bool IsAxisResizable(int axis) const override;
    bool IsEqual(const CObjLayout& other) const override;
    void WriteReport(IReportWriter* writer, CNodeObj* owner, IModelDocument* document) override;
    bool GetFinCellRule(TFinCellRule& rule) const override;
    void GetCheckFacts(TLayoutCheckFacts& facts) const override;

    /// The gap between neighbouring fins: (Height - contact post height when present -
    /// FinCount x FinThickness) / (FinCount - 1); 0 for fewer than two fins and for fins that
    /// fill the height to within kGapTolerance of it.
    double GetFinGap() const;
    /// The height below the lowest fin: the contact post's when present, else 0.
    double GetPostHeightUsed() const { return ContactPost != 0 ? ContactPostHeight : 0.0; }

    ObjRefHolder<CModelProps> MaterialProps;
    int FinCount = 1;
    double FinDiameter = 0.0;
    double FinThickness = 0.0;
    double CenterPostDiameter = 0.0;
    int ContactPost = 0;
    double ContactPostHeight = 0.0;
    double ContactPostDiameter = 0.0;
    double Height = 0.0;
    int CellsBetweenFins = 0;
    int CellsAlongDiameter = 0;
};
