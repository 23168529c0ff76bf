// CCoolMdlLayout: the parameters every piece of data-centre equipment shares (box, colour,
// failed state, the thermal model of a cooling unit, the air flow rate) and the routines its
// builders share: painting the shell's plain faces and making an opening's flow-source part.
#pragma once

#include "model/parametric/CObjLayout.h"

#include "foundation/Array.h"
#include "foundation/GUID.h"
#include "foundation/TPoint3D.h"

#include "platform/CString.h"
#include "platform/paint/GdiTypes.h"

#include <cstdint>

class CArchive;
class CFlow;

/// What the outlets of a cooling unit supply and the heat its shell takes, from the unit's
/// thermal model and flow rate.
struct TSupplyData
{
    /// K; 0 when the outlets carry no temperature data.
    double supplyTemp = 0.0;
    double returnTemp = 0.0;
    /// Supply temperature rise per 5 K return temperature rise.
    double risePer5K = 0.0;
    /// K; 0 without thermostatic control.
    double thermostatTemp = 0.0;
    /// W, negative when heat is removed; meaningful only for a variable supply.
    double shellPower = 0.0;
    /// The supply temperature follows the return temperature (operating point or two points).
    bool variable = false;
};

class CCoolMdlLayout : public CObjLayout
{
    DECLARE_SERIAL(CCoolMdlLayout)

public:
    enum EEquipmentType
    {
        EQUIPMENT_UNKNOWN = -1,
        EQUIPMENT_CRAC = 0,
        EQUIPMENT_COOLING_DEVICE = 1,
        EQUIPMENT_RACK = 2,
        EQUIPMENT_TILE = 3,
    };
    /// Air density of the flow sources the builders make, kg/m³.
    static constexpr double kAirDensity = 1.2;
    /// Specific heat of the air, J/(kg K).
    static constexpr double kAirHeatCapacity = 1007.0;
    static constexpr COLORREF kDefaultColor = 0x808080;
    /// The shell part's geometry code: a shape drawn by its owner.
    static constexpr int kShellGeometry = 12;
    /// Node flags of the shell part and of the built object.
    static constexpr std::uint32_t kShellFlags = 0x240000;
    static constexpr std::uint32_t kBuiltObjectFlags = 0x40200;

    CCoolMdlLayout() = default;
    CCoolMdlLayout(const CCoolMdlLayout& other) = default;
    ~CCoolMdlLayout() override = default;

    /// The base fields after the class tag of CObjLayout.
    void Serialize(CArchive& ar) override;
    CObjLayout* Clone() const override;
    void TakeColorFromChild(CNodeObj* child) override;
    /// Every axis: the document's minimum object size.
    bool GetMinSize(double& x, double& y, double& z) const override;
    bool IsSizeAxisEditable(int axis) const override;
    /// False for a layout of another family; otherwise IsBaseEqual.
    bool IsEqual(const CObjLayout& other) const override;
    virtual int GetEquipmentType() const { return EQUIPMENT_UNKNOWN; }

    /// Every base field equal, doubles exactly (a NaN never equal); no class test.
    bool IsBaseEqual(const CCoolMdlLayout& other) const;
    bool FitsWidth() const;
    bool FitsHeight() const;
    bool FitsDepth() const;

    /// Makes the flow source of one opening of a box of the given size, placed and turned as
    /// the record lies on its face; the supply data go to an outlet (an inlet takes none).
    static void CreateOpening(GUID& id, IModelDocument* document, CParametricObj* object,
                              const CFlow& opening, const TPoint3D& boxSize, const CString& name,
                              double volumeFlow, const Array<GUID>& linkedInlets,
                              std::uint32_t nodeFlags, double angle,
                              const TSupplyData& supply = {});

    /// The supply data of the thermal model at `FlowRate`. Two points measured without flow
    /// give no temperature data and no shell power; two points at one return temperature
    /// supply the first point's temperature as a constant. Both are told in the session log
    /// under the unit's name, since they would otherwise reach the solver as infinite values.
    TSupplyData GetSupplyData(const CString& unitName) const;

    /// The first child of the object, when it is a component with a per-face look, gets
    /// `Color` on every face that is not textured.
    void PaintUntexturedFaces(CParametricObj* object) const;

    /// Makes one opening: a flow-source rectangle of the given size and position (object
    /// coordinates), turned by quarter turns about `turnAxis` (-1 none), with a fresh
    /// identifier (also returned), drawing (negative: sinking) `volumeFlow` m³/s of air and
    /// linked to the given inlets; supply-temperature data only when `supplyTemp` is positive.
    /// Added as a generated child of the object.
    static void CreateFlowSource(GUID& id, IModelDocument* document, CParametricObj* object,
                                 const CString& name, const TPoint3D& size,
                                 const TPoint3D& position, double volumeFlow,
                                 const Array<GUID>& linkedInlets, int turnAxis, int quarterTurns,
                                 std::uint32_t nodeFlags, double angle, double supplyTemp,
                                 double returnTemp, double risePer5K, double thermostatTemp);

    bool UseOperatingPoint = false;
    /// "Turned off / Failed".
    bool TurnedOff = false;
    bool ConstantSupply = false;
    bool ThermostaticControl = false;
    /// m, along z.
    double Depth = 0.0;
    /// m, along y.
    double Height = 0.0;
    /// m, along x.
    double Width = 0.0;
    /// K, operating point.
    double ReturnTemp = 0.0;
    double SupplyTemp = 0.0;
    double SupplyRisePer5K = 0.0;
    /// K and W, two measured points.
    double ReturnTemp1 = 0.0;
    double ReturnTemp2 = 0.0;
    double SensibleHeat1 = 0.0;
    double SensibleHeat2 = 0.0;
    /// m³/s.
    double FlowRate = 0.0;
    double ConstantSupplyTemp = 0.0;
    double ThermostatTemp = 0.0;
    COLORREF Color = kDefaultColor;

protected:
    /// A stored flag: one byte, 0 or 1.
    static void StoreFlag(CArchive& ar, bool value);
    static bool LoadFlag(CArchive& ar);
    /// The class tag of CCoolMdlLayout and the base fields, for the families' own forms.
    void SerializeBasePart(CArchive& ar);
};

/// The string id naming an equipment type; "Unknown" for any other value.
unsigned int GetEquipmentTypeNameId(int type);
