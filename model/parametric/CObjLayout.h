// CObjLayout: the parameter set and generator behind a parametric object. Each kind derives a
// layout that builds the object's generated parts from its parameters, answers the sizes and
// axes it may be resized on, and stores its fields; the base answers "nothing known" for all.
#pragma once

#include "model/CObjBase.h"

#include "foundation/TObjRef.h"

#include <vector>

class CModelProps;
class CNodeObj;
class CParametricObj;
class IModelDocument;
class IReportWriter;
class IScalarProp;

/// What the grid generator reads of a heat sink's layout: the fin kind, the minimum cell counts
/// and the spacings between neighbouring fins (the grid links none of the kinds). Kinds that
/// are no heat sink answer none.
struct TFinCellRule
{
    /// True for pin fins (a grid of fins), false for plate fins (one row of plates).
    bool pinFins = false;
    int cellsBetweenFins = 0;
    int cellsAlongHeight = 0;
    /// Plate fins only.
    int cellsAlongLength = 0;
    /// Centre distance of neighbouring fins along the layout's x and (pin fins) y.
    double pitchX = 0.0;
    double pitchY = 0.0;
    /// Fin extent across x and along y, and the fin height.
    double finWidth = 0.0;
    double finLength = 0.0;
    double finHeight = 0.0;
    /// Free space between neighbouring fins along x and (pin fins) y.
    double gapX = 0.0;
    double gapY = 0.0;
    /// Radial heat sinks: the diameter of the fins and the gap between neighbouring fins.
    double finDiameter = 0.0;
    double finGap = 0.0;
    /// Radial heat sinks: the minimum cells along the fin diameter.
    int cellsAlongDiameter = 0;
};

/// What the model check reads of a layout: the check sees no kind of parametric object, so
/// each kind it asks about names itself here with the few values the check needs.
struct TLayoutCheckFacts
{
    enum EKind
    {
        KIND_OTHER,
        /// `compactModel` tells whether the fins are the compact porous model.
        KIND_PIN_FIN_SINK,
        KIND_RADIAL_SINK,
        /// `bodyProps` is the body's property set.
        KIND_IMPORTED_BODY,
        /// `servers` lists what is mounted in the rack, bottom to top.
        KIND_RACK,
        /// A CRAC unit, whose plates may lie on the enclosure's walls.
        KIND_CRAC,
    };
    /// One entry of a rack's list.
    struct TServer
    {
        /// 0 server, 1 open slot, 2 blanking panel, 3 the whole rack.
        int type = 0;
        /// W.
        double heatLoad = 0.0;
        /// m3/s.
        double flowRate = 0.0;
    };

    EKind kind = KIND_OTHER;
    bool compactModel = false;
    /// Not owned; valid while the layout is unchanged.
    const CModelProps* bodyProps = nullptr;
    std::vector<TServer> servers;
};

class CObjLayout : public CObjBase
{
    DECLARE_SERIAL(CObjLayout)

public:
    /// Count 0, a fresh object id, no parameters.
    CObjLayout() = default;
    ~CObjLayout() override = default;

    /// Stores and loads nothing: a kind's record is this class's tag followed by its own fields.
    void Serialize(CArchive& ar) override;

    /// A full copy of the parameters with cloned property sets, count 0.
    virtual CObjLayout* Clone() const;
    /// The kind's default parameters, several from the document (which may be null).
    virtual void SetDefaults(IModelDocument* document);
    /// Defaults for a layout that sits on a body of the given width, length and height.
    virtual void SetDefaultsWithSize(IModelDocument* document, double width, double length,
                                     double height);
    /// Regenerates the owner's generated children.
    virtual void Build(CParametricObj* owner);
    /// The initial-temperature accessor of the generated parts; false and a null reference
    /// when the kind has none.
    virtual bool GetTemperatureProp(TObjRef<IScalarProp>& prop);
    virtual bool GetInitialTemperatureProp(TObjRef<IScalarProp>& prop);
    /// Whether a part is too small (largest extent below the threshold) to radiate while its
    /// set has an emissivity and conducts.
    virtual bool IsSmallRadiatingBody(const double* threshold) const;
    virtual void SwitchOffSmallBodyRadiation(const double* threshold);
    virtual void TakeColorFromChild(CNodeObj* child);
    virtual void WriteReport(IReportWriter* writer, CNodeObj* owner, IModelDocument* document);
    /// The smallest size the owner may be given; false (outputs untouched) when none is known.
    virtual bool GetMinSize(double& x, double& y, double& z) const;
    virtual bool IsAxisResizable(int axis) const;
    /// Whether the size fields and handles of the axis (0..2) may edit the owner's size.
    virtual bool IsSizeAxisEditable(int axis) const;
    /// Same parameters as `other`, a layout of the same kind.
    virtual bool IsEqual(const CObjLayout& other) const;
    /// The heat-sink grid rule; false for layouts that generate no fins.
    virtual bool GetFinCellRule(TFinCellRule& rule) const;
    /// An old layout that these parameters cannot express: the project's upgrade turns its
    /// object into a plain group of its parts.
    virtual bool IsInvalid() const;
    /// Whether the layout places fins that are not cylinders shifted across their box (tapered
    /// fins), whose parts older programs built differently.
    virtual bool HasShiftedFins() const;

    /// The kind and values the model check reads; the base is of no kind the check knows.
    virtual void GetCheckFacts(TLayoutCheckFacts& facts) const;

    /// The resistor-model set the layout keeps for its part (a two-resistor package's); null
    /// for the kinds that keep none.
    virtual CModelProps* GetResistorModelProps() const { return nullptr; }

    bool IsDifferent(const CObjLayout& other) const { return !IsEqual(other); }

protected:
    CObjLayout(const CObjLayout& other) = default;
};
