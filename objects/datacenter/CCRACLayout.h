// CCRACLayout: the parameters of a computer-room air conditioner (its box, thermal model and
// flow from the equipment base; its inlets and outlets, the discharge angle, the return duct up
// to the drop ceiling and the turning vanes in the raised floor) and the build that turns them
// into the unit's shell, body, flow sources, duct walls and vanes.
#pragma once

#include "objects/datacenter/CCoolMdlLayout.h"
#include "objects/datacenter/CFlow.h"

#include "foundation/Array.h"

class CCRACLayout : public CCoolMdlLayout
{
    DECLARE_SERIAL(CCRACLayout)

public:
    static constexpr unsigned int kSchema = 1;

    /// An inlet of the oldest stored form: its four dimensions on the top face.
    struct TLegacyInlet
    {
        double D = 0.0;
        double C = 0.0;
        double B = 0.0;
        double A = 0.0;
    };

    /// The defaults of a new unit: two inlets on the top, two outlets on the bottom; the duct
    /// reaches the ceiling when the active document's room asks for return ducts.
    CCRACLayout();
    CCRACLayout(const CCRACLayout& other);
    ~CCRACLayout() override = default;

    /// The equipment base part under its class tag, then the unit's fields; the oldest form's
    /// inlet records become top inlets and one bottom outlet over the whole face.
    void Serialize(CArchive& ar) override;
    /// Every field and both opening lists; not the oldest form's inlet records.
    CObjLayout* Clone() const override;
    void Build(CParametricObj* owner) override;
    /// Only the height, and only while the duct does not reach the ceiling.
    bool IsSizeAxisEditable(int axis) const override { return axis == 1 && !DuctToCeiling; }
    void GetCheckFacts(TLayoutCheckFacts& facts) const override;
    int GetEquipmentType() const override { return EQUIPMENT_CRAC; }

    /// Every field and every opening equal (doubles exactly).
    bool IsSameAs(const CCRACLayout& other) const;

    bool TurningVanes = false;
    /// Discharge angle of the outlets' air, rad.
    double Alpha = 0.05;
    /// Height of the return duct above the unit, m; computed while DuctToCeiling is set.
    double DuctHeight = 0.0;
    bool DuctToCeiling = false;
    /// Filled only while an oldest-form unit loads, then converted and emptied.
    Array<TLegacyInlet> LegacyInlets;
    Array<CFlow> Inlets;
    Array<CFlow> Outlets;
};
