// CProps_PVR: the porous volume resistance's accessors, copies, copies turned for solver
// pieces, equality and archive forms old and new.
#include "model/props/CProps_PVR.h"

#include "model/IDefaultDocSettings.h"
#include "model/IModelDocument.h"
#include "model/IPropsDialogs.h"
#include "model/props/CProps_HS3.h"
#include "model/props/CScalarPropImpl.h"
#include "model/props/CSurfacePropImpl.h"
#include "model/props/LoadStaged.h"
#include "model/props/PropsArchiveFields.h"
#include "model/props/PropsKindTable.h"
#include "model/props/SolidPropsCommon.h"

#include "foundation/CTransform.h"

#include <algorithm>
#include <cmath>

// Keeps the values of a porous volume in one struct, m_values, beside a heat source held by the
// base class, and hands single values out to callers through small accessor objects. Copying,
// comparing, loading and storing each work on that pair, so a new field needs a look at Serialize,
// Load and IsEqual, while the copies take it along with the struct. Loading fills a staged set
// first and then moves both parts over. Solver pieces come from Clone, after which conductivities
// and heat source are adapted to the piece.
IMPLEMENT_SERIAL(CProps_PVR, CModelProps, VERSIONABLE_SCHEMA | CProps_PVR::kSchema)

CProps_PVR::CProps_PVR() : CHeatSourceOwnerProps(RUNTIME_CLASS(CProps_HS3))
{
    // The base constructor has to run first, because SetDefaults also resets the heat source.
    SetDefaults(nullptr);
}

CProps_PVR::CProps_PVR(const CProps_PVR& other)
    : CHeatSourceOwnerProps(other), m_values(other.m_values)
{
}

void CProps_PVR::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        // A direct call knows no stored schema: it reads the newest form.
        const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
        // Load fills a staged set, and the second step takes over its struct and heat source
        // together. The struct is replaced whole, so checkAsBox, which Load does not read, is
        // overwritten with the staged set's value.
        LoadStaged(
            *this, [&](CProps_PVR& staged) { staged.Load(ar, schema); },
            [this](const CProps_PVR& staged)
            {
                m_values = staged.m_values;
                m_heatSource = staged.m_heatSource;
            });
        return;
    }

    const TValues& v = m_values;
    // The fields carry no names in the archive, so their order and width are the format. The
    // sequence below has to match what Load reads for schema 10; a field added, dropped or moved
    // needs a higher kSchema and a matching branch in Load.
    SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    WriteInt32(ar, v.thermalType);
    WriteDependentProp(ar, v.fixedTemperature);
    WriteDoubles(ar, {v.conductivity[0], v.conductivity[1], v.conductivity[2]});
    ar << v.initialTemperature;
    WriteDependentProp(ar, v.density);
    WriteDependentProp(ar, v.heatCapacity);
    WriteDoubles(ar, {v.emissivity, v.inertialResistance, v.permeability, v.legacyOpenRatio});
    WriteInt32s(ar, {v.emissivityEnabled, v.type});
    WriteDoubles(ar, {v.expertOpenRatio, v.libVelocity, v.libPressureDrop, v.libOpenRatio});
    WriteInt32s(ar, {v.libFilter, v.libFlowAxis, v.customInput});
    WriteDependentProp(ar, v.customFlowRate);
    WriteDoubles(ar, {v.customVelocity, v.customPressureDrop, v.customOpenRatio});
    WriteInt32(ar, v.customFlowAxis);
    WriteDependentProp(ar, v.conductivityTable);
    WriteInt32s(ar, {v.pinFinModel, v.pinFinKind, v.pinsWidthwise, v.pinsLengthwise});
    WriteDoubles(
        ar, {v.pinSizeWidthwise, v.pinSizeLengthwise, v.pinOffsetWidthwise, v.pinOffsetLengthwise});
    ar << v.solarAbsorptivity;
    ar.WriteObject(m_heatSource.Get());
}

// Schemas 0 and 1 carry no base tag and plain doubles; up to 8 the heat source's power follows
// the conductivities; up to 2 the resistance was given by coefficients only.
void CProps_PVR::Load(CArchive& ar, unsigned int schema)
{
    TValues& v = m_values;
    // Collects the power of old files while the other fields are read. It can't go to the heat
    // source at once, because schema 8 stores a second, temperature-dependent part near the end of
    // the record.
    CLegacyHeatSourcePower legacyPower;
    SerializePropsBasePart(ar, schema <= 1 ? 0 : schema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });

    ReadInt32(ar, v.thermalType);
    if (schema <= 1)
        ReadPlainDependentProp(ar, v.fixedTemperature);
    else
        ReadDependentProp(ar, v.fixedTemperature);
    ReadDoubles(ar, {&v.conductivity[0], &v.conductivity[1], &v.conductivity[2]});
    if (schema <= 8)
        legacyPower.ReadPower(ar, schema <= 1);
    // Schemas 0 and 1 store no initial temperature; the value the set had before loading stays.
    if (schema >= 2)
        ar >> v.initialTemperature;
    // Density and specific heat could not vary before schema 10, so older files hold them in the
    // plain form. Reading them with the newer reader would shift every field after them.
    if (schema <= 9)
    {
        ReadPlainDependentProp(ar, v.density);
        ReadPlainDependentProp(ar, v.heatCapacity);
    }
    else
    {
        ReadDependentProp(ar, v.density);
        ReadDependentProp(ar, v.heatCapacity);
    }
    ReadDoubles(ar, {&v.emissivity, &v.inertialResistance, &v.permeability, &v.legacyOpenRatio});

    // Schema 0 stores no emissivity switch, so it counts as on; each later schema overwrites this.
    v.emissivityEnabled = 1;
    if (schema <= 2)
    {
        if (schema >= 1)
            ReadInt32(ar, v.emissivityEnabled);
        // With no stored type the set becomes one given by coefficients, and the single open ratio
        // of the file serves as theirs: a stored 0.4 ends up in both legacyOpenRatio and
        // expertOpenRatio.
        v.type = TYPE_COEFFICIENTS;
        v.expertOpenRatio = v.legacyOpenRatio;
        v.customInput = 1;
    }
    else
    {
        ReadInt32s(ar, {&v.emissivityEnabled, &v.type});
        ReadDoubles(ar, {&v.expertOpenRatio, &v.libVelocity, &v.libPressureDrop, &v.libOpenRatio});
        ReadInt32s(ar, {&v.libFilter, &v.libFlowAxis});
        if (schema >= 7)
        {
            ReadInt32(ar, v.customInput);
            ReadDependentProp(ar, v.customFlowRate);
        }
        else
        {
            // Schemas 3 to 6 know a custom filter only by velocity and pressure drop, so that
            // input is selected and customFlowRate keeps its earlier value.
            v.customInput = 1;
        }
        ReadDoubles(ar, {&v.customVelocity, &v.customPressureDrop, &v.customOpenRatio});
        ReadInt32(ar, v.customFlowAxis);
    }

    // Before schema 4 there is no table. It gets the x component as a constant, so a file with
    // conductivities 5, 2 and 2 yields 5.
    if (schema >= 4)
        ReadDependentProp(ar, v.conductivityTable);
    else
        v.conductivityTable.SetIndependentValue(v.conductivity[0]);
    if (schema >= 5)
    {
        ReadInt32s(ar, {&v.pinFinModel, &v.pinFinKind, &v.pinsWidthwise, &v.pinsLengthwise});
        ReadDoubles(ar, {&v.pinSizeWidthwise, &v.pinSizeLengthwise, &v.pinOffsetWidthwise,
                         &v.pinOffsetLengthwise});
    }
    else
    {
        v.pinFinModel = v.pinFinKind = v.pinsWidthwise = v.pinsLengthwise = 0;
        v.pinSizeWidthwise = v.pinSizeLengthwise = 0.0;
        v.pinOffsetWidthwise = v.pinOffsetLengthwise = 0.0;
    }
    v.solarAbsorptivity = 0.9;
    if (schema >= 6)
        ar >> v.solarAbsorptivity;

    // From schema 9 the heat source is stored as an object with its own power. Returning here
    // keeps the empty legacy power from being applied over it.
    if (schema >= 9)
    {
        ReadEmbeddedHeatSource(ar, m_heatSource);
        return;
    }
    if (schema == 8)
        legacyPower.ReadPowerVsTemperature(ar);
    // Reached only for schemas 0 to 8. A schema 5 file, for example, arrives here with its power
    // read after the conductivities, its pin-fin fields read and solar absorptivity at 0.9.
    legacyPower.ApplyTo(*m_heatSource);
}

CModelProps* CProps_PVR::Clone() const
{
    return new CProps_PVR(*this);
}

void CProps_PVR::CopyFrom(const CModelProps& other)
{
    // A set of another kind, or this set itself, leaves everything as it was.
    const CProps_PVR* source = DynamicDowncast<CProps_PVR>(&other);
    if (!source || source == this)
        return;
    m_values = source->m_values;
    CopyHeatSourceFrom(*source);
}

void CProps_PVR::SetDefaults(IModelDocument* document)
{
    const IDefaultDocSettings& defaults = TRegistry<const IDefaultDocSettings>::Get();
    // Starts from a fresh struct, so the filter, pin-fin and checkAsBox values are reset too; the
    // application's defaults then replace four of its values. These come from the registry, not
    // from the document, and are needed even when the constructor passes null.
    m_values = TValues();
    m_values.density.SetIndependentValue(defaults.GetDensity());
    m_values.heatCapacity.SetIndependentValue(defaults.GetHeatCapacity());
    m_values.emissivity = defaults.GetEmissivity();
    m_values.solarAbsorptivity = defaults.GetSolarAbsorptivity();
    // Both temperatures start equal, at 293.15. ApplyDocumentSettings may later change the initial
    // one, without touching the fixed one.
    m_values.initialTemperature = m_values.fixedTemperature.GetIndependentValue();
    SetHeatSourceDefaults(document);
}

void CProps_PVR::ApplyDocumentSettings(IModelDocument* document)
{
    if (document)
        document->GetAmbientTemperature(m_values.initialTemperature);
}

int CProps_PVR::GetTypeCode() const
{
    return PROPS_PVR;
}

bool CProps_PVR::GetEmissivityProp(TObjRef<ISurfaceProp>& prop)
{
    // Both sides point to the same member, so the two can't differ.
    return MakeSwitchedSurfaceProp(m_values.emissivityEnabled != 0, &m_values.emissivity,
                                   &m_values.emissivity, prop);
}

bool CProps_PVR::GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const
{
    return MakeSwitchedSurfaceProp(m_values.emissivityEnabled != 0, &m_values.emissivity,
                                   &m_values.emissivity, prop);
}

bool CProps_PVR::GetTemperatureProp(TObjRef<IScalarProp>& prop)
{
    // The accessor gets the member's address, not a copy of the value, so it refers to this set's
    // own storage.
    prop = new CScalarPropImpl(&m_values.initialTemperature);
    return true;
}

bool CProps_PVR::GetTemperatureProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_values.initialTemperature);
    return true;
}

bool CProps_PVR::SelectConductivity(bool smallest, int& axis) const
{
    const double* k = m_values.conductivity;
    if (!smallest)
    {
        // Starting at x, a later axis wins when it is at least as large: 5, 5, 2 gives y. With all
        // three 0 this ends at z and still answers true, unlike the search for the smallest.
        axis = 0;
        for (int i = 1; i < 3; ++i)
            if (k[i] >= k[axis])
                axis = i;
        return true;
    }
    // -1 means that no non-zero component has been found yet, and testing it first keeps k[axis]
    // from being read at -1. For 0, 2, 2 the search takes y, then z on the tie.
    axis = -1;
    for (int i = 0; i < 3; ++i)
        if (k[i] != 0.0 && (axis < 0 || k[i] <= k[axis]))
            axis = i;
    if (axis >= 0)
        return true;
    // Callers index the array before they look at the answer, so the axis has to be valid even on
    // failure.
    axis = 0;
    return false;
}

bool CProps_PVR::GetConductivityProp(TObjRef<IScalarProp>& prop, bool smallest)
{
    int axis = 0;
    const bool found = SelectConductivity(smallest, axis);
    prop = new CScalarPropImpl(&m_values.conductivity[axis]);
    return found;
}

bool CProps_PVR::GetConductivityProp(TObjRef<IScalarPropConst>& prop, bool smallest) const
{
    int axis = 0;
    const bool found = SelectConductivity(smallest, axis);
    prop = new CScalarPropConstImpl(&m_values.conductivity[axis]);
    return found;
}

bool CProps_PVR::IsConductivityZero() const
{
    const double* k = m_values.conductivity;
    // Only the three components count; conductivityTable is not consulted.
    return k[0] == 0.0 && k[1] == 0.0 && k[2] == 0.0;
}

bool CProps_PVR::IsConducting() const
{
    // Holds for either thermal type and even with zero conductivities; IsConductivityZero answers
    // that question separately.
    return true;
}

void CProps_PVR::DisableEmissivity()
{
    // Only the switch changes. The emissivity value stays and is still stored and copied.
    m_values.emissivityEnabled = 0;
}

bool CProps_PVR::GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop)
{
    prop = new CScalarPropImpl(&m_values.solarAbsorptivity);
    return true;
}

bool CProps_PVR::GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_values.solarAbsorptivity);
    return true;
}

// The flow axes stay local: the solver input maps them.
bool CProps_PVR::CloneTransformed(CCompObj* component, const CTransform& placement, double fraction,
                                  ObjRefHolder<CModelProps>& clone)
{
    // The holder owns the copy while it is being adapted, and the caller's clone is assigned only
    // once that is done. The cast relies on Clone making a CProps_PVR. This set itself is not
    // changed.
    ObjRefHolder<CModelProps> copy(Clone());
    auto* piece = static_cast<CProps_PVR*>(copy.Get());
    TurnConductivity(placement, piece->m_values.conductivity);
    // The copy keeps its own heat source should the piece come back empty or shared.
    TakeHeatSourcePiece(*piece, component, placement, fraction);
    clone = std::move(copy);
    return true;
}

int CProps_PVR::GetMaxTableSize() const
{
    const TValues& v = m_values;
    // The heat source and the four dependent values count whatever the thermal type, so the result
    // may exceed what the current settings use. The flow rate joins in only for a custom filter:
    // with table sizes of 3 and 5 here and 8 for the flow rate, the answer is 8 for that type and
    // 5 for the others.
    int size =
        std::max({m_heatSource->GetMaxTableSize(), GetDependentPropTableSize(v.fixedTemperature),
                  GetDependentPropTableSize(v.conductivityTable),
                  GetDependentPropTableSize(v.density), GetDependentPropTableSize(v.heatCapacity)});
    if (v.type == TYPE_CUSTOM_FILTER)
        size = std::max(size, GetDependentPropTableSize(v.customFlowRate));
    return size;
}

bool CProps_PVR::HasPropertiesDialog() const
{
    return true;
}

bool CProps_PVR::EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().RunPropsDialog(*this, component, document, parent,
                                                          nullptr);
}

CWnd* CProps_PVR::CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                         CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().CreatePropsDialog(*this, component, document, parent);
}

// The three conductivity components, density, specific heat, emissivity switch and the flow
// axis of the library filter take no part beyond what the base compares.
bool CProps_PVR::IsEqual(const CModelProps& other) const
{
    if (!CHeatSourceOwnerProps::IsEqual(other))
        return false;
    const CProps_PVR* source = DynamicDowncast<CProps_PVR>(&other);
    if (!source)
        return false;
    const TValues& a = m_values;
    const TValues& b = source->m_values;
    // Doubles are compared exactly, with no tolerance. Values of resistance types not selected
    // count as well, so two volumes given by coefficients differ if only their libVelocity does.
    // checkAsBox counts although it is not stored, so a volume with it set differs from the same
    // volume read back from a file.
    return a.type == b.type && a.pinFinModel == b.pinFinModel && a.pinFinKind == b.pinFinKind &&
           a.libFilter == b.libFilter && a.customInput == b.customInput &&
           a.thermalType == b.thermalType && a.pinsWidthwise == b.pinsWidthwise &&
           a.pinsLengthwise == b.pinsLengthwise && a.pinOffsetWidthwise == b.pinOffsetWidthwise &&
           a.pinOffsetLengthwise == b.pinOffsetLengthwise &&
           a.pinSizeWidthwise == b.pinSizeWidthwise && a.pinSizeLengthwise == b.pinSizeLengthwise &&
           a.customFlowAxis == b.customFlowAxis && a.customFlowRate.IsEqual(b.customFlowRate) &&
           a.fixedTemperature.IsEqual(b.fixedTemperature) &&
           a.conductivityTable.IsEqual(b.conductivityTable) &&
           a.customVelocity == b.customVelocity && a.libVelocity == b.libVelocity &&
           a.inertialResistance == b.inertialResistance && a.permeability == b.permeability &&
           a.legacyOpenRatio == b.legacyOpenRatio && a.customOpenRatio == b.customOpenRatio &&
           a.expertOpenRatio == b.expertOpenRatio && a.libOpenRatio == b.libOpenRatio &&
           a.customPressureDrop == b.customPressureDrop && a.libPressureDrop == b.libPressureDrop &&
           a.checkAsBox == b.checkAsBox;
}

bool CProps_PVR::IsHeatSourceInUse() const
{
    // At a fixed temperature the heat source is out of use but not dropped: it is still held,
    // copied and written to the archive.
    return m_values.thermalType == THERMAL_CONDUCTING;
}
