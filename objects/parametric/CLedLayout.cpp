// The LED's parameters and defaults, the generator of its block (and junction probe), and its
// archive form.
#include "objects/parametric/CLedLayout.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"

#include "document/IProgramLog.h"

#include "model/ModelArchive.h"
#include "model/parametric/CParametricObj.h"
#include "model/parametric/CVisualPropsStorage.h"
#include "model/props/CDependentPropObjImpl.h"
#include "model/props/CProps_HSx.h"
#include "model/props/CProps_RES.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include "platform/CStringTable.h"

#include <algorithm>
#include <cstdint>

// Models an LED as one resistor block with a thermal network, heated by the part of its electrical
// power that does not leave as light. Build creates the block, passes it the junction resistances
// and sets its heat source, either to a constant power or to a table over the temperature at a
// probe in the block's centre. The parameters are the lasting state; the block and probe are made
// anew from them each time.
IMPLEMENT_SERIAL(CLedLayout, CObjLayout, VERSIONABLE_SCHEMA | CLedLayout::kSchema)

namespace
{
constexpr double kLedDefaultSize = 0.003;
constexpr double kLedDefaultResistance = 20.0;
constexpr double kLedDefaultCurrent = 0.2;
constexpr double kLedDefaultVoltage = 2.0;
constexpr double kLedDefaultEfficiency = 25.0;
} // namespace

CLedLayout::CLedLayout()
{
    // The document is not used by the defaults, so null will do. A new layout can thus be built at
    // once.
    SetDefaults(nullptr);
}

CLedLayout::CLedLayout(const CLedLayout& other)
    : CObjLayout(other), Size(other.Size), ModelKind(other.ModelKind),
      RJunctionBoard(other.RJunctionBoard), RJunctionCase(other.RJunctionCase),
      RJunctionSide(other.RJunctionSide), ForwardCurrent(other.ForwardCurrent),
      Efficiency(other.Efficiency)
{
    ForwardVoltage.Assign(other.ForwardVoltage);
}

CLedLayout::~CLedLayout() = default;

CObjLayout* CLedLayout::Clone() const
{
    return new CLedLayout(*this);
}

void CLedLayout::SetDefaults(IModelDocument* /*document*/)
{
    Size = {kLedDefaultSize, kLedDefaultSize, kLedDefaultSize};
    ModelKind = 0;
    RJunctionBoard = kLedDefaultResistance;
    RJunctionCase = kLedDefaultResistance;
    RJunctionSide = 0.0;
    ForwardCurrent = kLedDefaultCurrent;
    ForwardVoltage.Assign(CDependentPropImpl(kLedDefaultVoltage));
    Efficiency = kLedDefaultEfficiency;
}

// The heat per volt of forward voltage. With the defaults it is (1 - 0.25) * 0.2 A = 0.15 W per
// volt, so 2 V give 0.3 W. The clamp is needed because the efficiency is a public field and can be
// set without a check.
double CLedLayout::GetHeatFactor() const
{
    const double efficiency = std::clamp(Efficiency, 0.0, 100.0);
    return (1.0 - efficiency * 0.01) * ForwardCurrent;
}

void CLedLayout::Build(CParametricObj* owner)
{
    if (!owner)
        return;
    CVisualPropsStorage looks(owner);
    // Has to run while the old children are still there.
    looks.Store();
    owner->RemoveGeneratedChildren();

    ObjRefHolder<CCompObj> block = CreateComponent(kResistorCode, GEOM_BOX);
    auto* resistor = block ? dynamic_cast<CProps_RES*>(block->GetProps()) : nullptr;
    ObjRefHolder<CProps_HSx> source;
    // The block is usable only with resistor properties that offer a heat source, so both are
    // checked before anything is set.
    if (!resistor || !resistor->GetHeatSourceProps(source) || !source)
        return;
    block->SetName(owner->GetName());
    block->SetSize(Size);
    // The network model is set whatever ModelKind is; in this code that field affects just the
    // report.
    resistor->SetModelType(RESISTOR_MODEL_NETWORK);
    resistor->SetResistanceJB(RJunctionBoard);
    resistor->SetResistanceJC(RJunctionCase);
    resistor->SetResistanceJS(RJunctionSide);

    const double a = GetHeatFactor();
    if (ForwardVoltage.IsDependent())
    {
        // The heat follows the junction's temperature through the scaled voltage table.
        CDependentPropObjImpl& power = source->GetTemperaturePower();
        // Scaling by a turns volts into watts: a table entry of 1.9 V becomes 0.285 W with the
        // default current and efficiency.
        power.AssignScaled(ForwardVoltage, a, 1.0);
        ObjRefHolder<CCompObj> probe = CreateComponent(kProbeCode, GEOM_POINT);
        if (probe)
        {
            probe->SetName(LoadResStringOr(kProbeNameId, "Monitor Probe"));
            CTransform at;
            // The probe is a sibling of the block, not its child, so the centre is given in the
            // owner's frame: 0.0015 on each axis by default.
            at.SetTranslation({Size.x / 2, Size.y / 2, Size.z / 2});
            probe->SetTransform(at);
            power.SetArgumentMode(CDependentPropObjImpl::kNodeAndConstant);
            power.SetConstC(0.0);
            // Ties the table's argument to the probe just made. It is a new node on every Build,
            // so the binding has to be made again each time.
            power.SetBoundNode(0, probe.Get());
            source->SetMode(HEAT_SOURCE_TEMPERATURE);
            owner->AddGeneratedChild(probe.Get());
        }
    }
    else
    {
        // A constant voltage needs no probe: 2 V * 0.15 gives 0.3 W.
        source->SetPower(ForwardVoltage.GetIndependentValue() * a);
    }
    // Added after the probe, if there is one, so the block is then the second generated child.
    owner->AddGeneratedChild(block.Get());
    // The looks go onto the new children, so this must follow the last addition.
    looks.Restore(true);
}

bool CLedLayout::GetMinSize(double& x, double& y, double& z) const
{
    x = y = z = kMinSize;
    return true;
}

bool CLedLayout::IsAxisResizable(int /*axis*/) const
{
    return true;
}

bool CLedLayout::IsEqual(const CObjLayout& other) const
{
    const auto* o = dynamic_cast<const CLedLayout*>(&other);
    // Exact comparison of all parameters, including ModelKind, which does not change the generated
    // block.
    return o && Size == o->Size && ModelKind == o->ModelKind &&
           RJunctionBoard == o->RJunctionBoard && RJunctionCase == o->RJunctionCase &&
           RJunctionSide == o->RJunctionSide && ForwardCurrent == o->ForwardCurrent &&
           Efficiency == o->Efficiency && ForwardVoltage.IsEqual(o->ForwardVoltage);
}

void CLedLayout::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        StoreBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
        // The kind is written with a fixed width of 32 bits, so the archive does not depend on the
        // size of int.
        ar << Size.x << Size.y << Size.z << static_cast<std::int32_t>(ModelKind) << RJunctionBoard
           << RJunctionCase << ForwardCurrent;
        WriteDependentProp(ar, ForwardVoltage);
        // The side resistance comes last, apart from the other two, because archives of schema 0
        // end at the efficiency.
        ar << Efficiency << RJunctionSide;
        return;
    }
    const unsigned int schema = CheckArchiveSchema(ar, kSchema);
    LoadBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
    std::int32_t kind = 0;
    ar >> Size.x >> Size.y >> Size.z >> kind >> RJunctionBoard >> RJunctionCase >> ForwardCurrent;
    ModelKind = kind;
    ReadDependentProp(ar, ForwardVoltage);
    ar >> Efficiency;
    // An archive of schema 0 has no side resistance. Reading one would consume the data that
    // follows, so a fixed value stands in, which is separate from the default of 0 for a new LED.
    RJunctionSide = kOldSideResistance;
    if (schema >= 1)
        ar >> RJunctionSide;
    // The negated test also catches a value that is not a number, which then becomes 0. So 120 is
    // taken as 100, and -5 as 0.
    if (!(Efficiency >= 0.0 && Efficiency <= 100.0))
    {
        // Outside 0 to 100 % the heat would be negative or above the electrical power.
        const double stored = Efficiency;
        Efficiency = stored > 100.0 ? 100.0 : 0.0;
        CString line;
        line.Format("LED: the stored efficiency of %g %% is taken as %g %%.", stored, Efficiency);
        TRegistry<IProgramLog>::Get().AppendSessionLog(line);
    }
}

void CLedLayout::WriteReport(IReportWriter* writer, CNodeObj* /*owner*/,
                             IModelDocument* /*document*/)
{
    using namespace ReportRow;
    writer->BeginSection(kProperties);
    Real(*writer, kWidth, Size.x);
    Real(*writer, kLength, Size.y);
    Real(*writer, kThickness, Size.z);
    Real(*writer, kThermalResistance, RJunctionBoard);
    // The junction-to-case resistance is reported for kind 1 alone, although Build passes it on
    // for every kind.
    if (ModelKind == 1)
        Real(*writer, kJunctionCase, RJunctionCase);
    Real(*writer, kCurrent, ForwardCurrent);
    // A table only when the voltage depends on temperature.
    ForwardVoltage.WriteReport(*writer, kVoltage, kVoltageTable, false, 0.0);
    Real(*writer, kWallPlugEfficiency, Efficiency);
    writer->EndSection();
}
