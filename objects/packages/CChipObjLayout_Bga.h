// CChipObjLayout_Bga: a ball grid array package: a mold cap over a die on its attach layer, a
// substrate with copper trace layers and thermal vias under the die, a solder mask and a matrix
// of solder balls placed ring by ring from the outside in. In compact mode the same make-up goes
// to the compact model and one two-resistor block takes the package's place.
#pragma once

#include "objects/packages/CChipObjLayout.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TPoint3D.h"

#include <vector>

class CModelProps;

class CChipObjLayout_Bga : public CChipObjLayout
{
    DECLARE_SERIAL(CChipObjLayout_Bga)

public:
    static constexpr unsigned int kSchema = 2;
    static constexpr int kType = 2;
    /// The most balls a matrix may have: far beyond a real package, and a bound on the work a
    /// damaged file can ask for.
    static constexpr long long kMaxBalls = 1000000;
    static constexpr double kBallHeightFactor = 0.8;

    /// The conductivities the build gives the mixed parts.
    struct TMixes
    {
        double traceLayer = 0.0; ///< one trace layer: copper and substrate by coverage
        double inPlane = 0.0;    ///< substrate and via block along x and y
        double throughPlane = 0.0;
        double via = 0.0;  ///< via block across the substrate
        double balls = 0.0; ///< a ball in its cell of air
    };

    /// The defaults, with sets made without a document.
    CChipObjLayout_Bga();
    /// Every member; every set cloned.
    CChipObjLayout_Bga(const CChipObjLayout_Bga& other);
    /// For a load: no sets, as the stored form brings its own (older forms make the defaults).
    static CObject* CreateObjectForLoading();
    ~CChipObjLayout_Bga() override;

    /// Schema 2: the CChipObjLayout part under its tag, the sizes and counts, then the six sets
    /// (mold, substrate, trace, ball, die, attach). Schemas 0 and 1 store conductivities and the
    /// die power in place of the sets.
    void Serialize(CArchive& ar) override;
    CObjLayout* Clone() const override;
    void SetDefaults(IModelDocument* document) override;
    void Build(CParametricObj* owner) override;
    bool GetTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool GetInitialTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool IsSmallRadiatingBody(const double* threshold) const override;
    void SwitchOffSmallBodyRadiation(const double* threshold) override;
    bool GetMinSize(double& x, double& y, double& z) const override;
    bool IsAxisResizable(int axis) const override;
    bool IsEqual(const CObjLayout& other) const override;
    int GetType() const override { return kType; }
    CModelProps* GetPowerProps() const override { return DieProps.Get(); }

    /// A library row (lengths in metres), over the defaults for the current document.
    void InitFromRow(const CString& name, double width, double length, double moldThickness,
                     double substrateThickness, int traceLayers, double dieWidth, double dieLength,
                     int ballCount, int ballsAcross, int ballsAlong, double ballPitch,
                     double ballDiameter);

    double BallHeight() const { return kBallHeightFactor * BallDiameter; }
    /// The conductivities of the substrate, via and ball mixes.
    TMixes ComputeMixes() const;
    /// The compact model's boxes of the package, part by part as the detailed build makes them:
    /// mold, die (all the power), substrate, via block, attach, mask, balls.
    void AddCompactBoxes(CCompactModel& model) const;
    /// The lower corners of the balls in placement order (ring by ring from the outside, each
    /// position once), at most BallCount of them.
    std::vector<TPoint3D> BallPositions() const;

    double MoldThickness = 0.0018;
    ObjRefHolder<CModelProps> MoldProps;
    double SubstrateThickness = 0.0004;
    ObjRefHolder<CModelProps> SubstrateProps;
    int TraceLayers = 2;
    double TraceThickness = 0.000038;
    double TraceCoverage = 25.0;
    ObjRefHolder<CModelProps> TraceProps;
    int ViaCount = 0;
    double ViaDiameter = 0.00005;
    double ViaPlating = 0.000025;
    int BallCount = 256;
    int BallsAcross = 20;
    int BallsAlong = 20;
    double BallPitch = 0.00127;
    double BallDiameter = 0.0009;
    ObjRefHolder<CModelProps> BallProps;
    double MaskThickness = 0.00005;
    double MaskConductivity = 0.3;
    double DieWidth = 0.009;
    double DieLength = 0.009;
    double DieThickness = 0.0003302;
    ObjRefHolder<CModelProps> DieProps;
    double AttachThickness = 0.00004;
    ObjRefHolder<CModelProps> AttachProps;

private:
    struct TLoading
    {
    };
    explicit CChipObjLayout_Bga(TLoading);
    /// The values of the table of defaults, the sets made anew.
    void SetOwnDefaults(IModelDocument* document);
    void Load(CArchive& ar, unsigned int schema);
    void LoadOldForm(CArchive& ar, unsigned int schema);
    void BuildCompact(CParametricObj* owner);
};
