// CHeatSinkPinsLayout: the parameters of a fin heat sink (a base plate with plate fins or a
// field of pins on top) and the generator of its parts: the detailed fins, tapered or straight,
// cast or bonded with contact resistances under them, or the compact porous model.
#pragma once

#include "model/parametric/CObjLayout.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TPoint3D.h"

class CModelProps;

class CHeatSinkPinsLayout : public CObjLayout
{
    DECLARE_SERIAL(CHeatSinkPinsLayout)

public:
    static constexpr unsigned int kSchema = 7;
    /// Tolerance of the fit tests, in metres.
    static constexpr double kFitTolerance = 1e-7;
    /// The most fins a layout builds: far beyond a real heat sink, and a bound on the work a
    /// damaged file can ask for.
    static constexpr long long kMaxFins = 1000000;

    /// Zeros, no property sets, FinShape -1, pin fins, every flag clear.
    CHeatSinkPinsLayout();
    /// Every parameter; the three property sets cloned; Invalid clear.
    CHeatSinkPinsLayout(const CHeatSinkPinsLayout& other);
    CHeatSinkPinsLayout& operator=(const CHeatSinkPinsLayout&) = delete;
    ~CHeatSinkPinsLayout() override;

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
    bool IsSizeAxisEditable(int axis) const override;
    bool IsEqual(const CObjLayout& other) const override;
    void WriteReport(IReportWriter* writer, CNodeObj* owner, IModelDocument* document) override;
    bool GetFinCellRule(TFinCellRule& rule) const override;
    /// A pin-fin sink, with its compact-model switch.
    void GetCheckFacts(TLayoutCheckFacts& facts) const override;
    bool IsInvalid() const override { return Invalid != 0; }
    /// Tapered fins that are not cylinders stand shifted between their flanks.
    bool HasShiftedFins() const override { return Tapered != 0 && FinShape != 3; }

    /// Centre distance of neighbouring fins across x that fills the base; nothing stored.
    double GetPitchX() const;
    /// The same along y for pin fins; 0 for plate fins.
    double GetPitchY() const;
    /// Centre distance of neighbouring fins along x as built (PitchX): what the grid matches
    /// between two fins.
    double GetSpacingX() const { return PitchX; }
    /// The same along y for pin fins; 0 for plate fins, which have one row.
    double GetSpacingY() const { return PinFins != 0 ? PitchY : 0.0; }
    /// Stores GetPitchX as PitchX unless the fins would overlap.
    bool FitPitchX();
    bool FitPitchY();
    /// Plate fins: the plate length becomes the base length less the front and back margins,
    /// unless that is negative. Pin fins: true.
    bool FitPlateLength();
    /// Every fin parameter from the base size and thickness.
    void SetProportionalDefaults();
    /// IsEqual without the three property sets.
    bool HasSameParameters(const CHeatSinkPinsLayout& other) const;
    /// The fin width that fits the pitch: the mean width of tapered cylinders, else FinSize.x.
    double GetEffectiveFinWidth() const;
    /// Whether the counts and sizes can be built: finite, not negative, no more fins than the
    /// base can hold and at most kMaxFins.
    bool IsBuildable() const;

    ObjRefHolder<CModelProps> BaseProps;
    double BaseThickness = 0.0;
    ObjRefHolder<CModelProps> FinProps;
    TPoint3D FinSize;
    int FinShape = -1;
    int FinsX = 0;
    int FinsY = 0;
    double MarginLeft = 0.0;
    double MarginRight = 0.0;
    double MarginFront = 0.0;
    double MarginBack = 0.0;
    double OffsetX = 0.0;
    double OffsetY = 0.0;
    int PinFins = 1;
    double BaseSizeX = 0.0;
    double BaseSizeY = 0.0;
    int Tapered = 0;
    double TipWidth = 0.0;
    int Attachment = 0;
    double GrooveWidth = 0.0;
    double GrooveDepth = 0.0;
    ObjRefHolder<CModelProps> AdhesiveProps;
    int CellsBetweenFins = 0;
    int CellsAlongHeight = 0;
    int CellsAlongLength = 0;
    int LegacyLayout = 0;
    double PitchX = 0.0;
    double PitchY = 0.0;
    /// An old layout these parameters cannot express; not stored, compared or copied.
    int Invalid = 0;
    int CompactModel = 0;

private:
    void Load(CArchive& ar, unsigned int schema);
    /// The contact resistances under bonded fins of `width` in their grooves, as a group at
    /// `groupOrigin` of `owner`; none where the groove leaves no adhesive under a fin.
    void AddContactResistances(CParametricObj* owner, double width, const TPoint3D& groupOrigin);
};
