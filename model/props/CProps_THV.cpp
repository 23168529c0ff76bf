// CProps_THV: defaults, copies, archive forms, accessors, size control and the effective
// values of the via patch.
#include "model/props/CProps_THV.h"

#include "model/ActiveDocument.h"
#include "model/IPcbBoardAccess.h"
#include "model/IPropsDialogs.h"
#include "model/props/CScalarPropImpl.h"
#include "model/props/LoadStaged.h"
#include "model/props/PropsArchiveFields.h"
#include "model/props/PropsKindTable.h"
#include "model/props/SolidPropsCommon.h"
#include "model/props/ThermalViaEffectiveProps.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/TPoint3D.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// Stores a patch of thermal vias as inputs (geometry, count, fill, materials) together with the
// effective conductivity, density and heat capacity derived from them. ApplyMaterialRows first
// refreshes the material numbers, then ComputeEffectiveProps turns the inputs into effective
// values, with the board's data when there is a board. SetDefaults runs this without a board and
// ApplySize runs it with the board of the enclosing PCB. The accessors hand out the stored
// results, so a changed input shows in them only after another computation. Loading restores the
// results as they were saved.
IMPLEMENT_SERIAL(CProps_THV, CModelProps, VERSIONABLE_SCHEMA | CProps_THV::kSchema)

namespace
{
// What files of the earliest form did not store: the pure copper plating and no fill.
constexpr double kOldFileCopperDensity = 9000.784;
constexpr double kOldFileCopperHeatCapacity = 385.0217;

/// The PCB object the node lies in; null when there is none.
CNewPcbObj* FindPcbAncestor(const CNodeObj* node)
{
    // The walk starts at the parent, so the node itself is never the answer, and the nearest PCB
    // wins when several enclose it. A null node skips the loop.
    for (CNodeObj* parent = node ? node->GetParent() : nullptr; parent;
         parent = parent->GetParent())
        if (CNewPcbObj* pcb = parent->AsNewPcbObj())
            return pcb;
    return nullptr;
}
} // namespace

CProps_THV::CProps_THV()
{
    // SetDefaults ignores the document. It loads the material rows and computes the effective
    // values, so a new object is consistent before anyone sets a size.
    SetDefaults(nullptr);
}

void CProps_THV::Serialize(CArchive& ar)
{
    TViaValues& v = m_values;
    if (ar.IsStoring())
    {
        SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                               [&] { CModelProps::Serialize(ar); });
        // The sequence is fixed by the reads below, which take these fourteen doubles in blocks of
        // two, five and seven, followed by the count, the fill percentage and the two material
        // choices.
        WriteDoubles(
            ar, {v.viaDiameter, v.platingThickness, v.platingConductivity, v.fillConductivity,
                 v.effectiveConductivity[0], v.effectiveConductivity[1], v.effectiveConductivity[2],
                 v.effectiveDensity, v.effectiveHeatCapacity, v.initialTemperature,
                 v.platingDensity, v.platingHeatCapacity, v.fillDensity, v.fillHeatCapacity});
        WriteInt32(ar, v.viaCount);
        ar << v.fillPercent;
        WriteInt32s(ar, {v.platingMaterial, v.fillMaterial});
        return;
    }

    // A direct call knows no stored schema: it reads the newest form.
    const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
    // Every form carries the base tag, so it is read as for a tagged schema.
    SerializePropsBasePart(ar, 1, RUNTIME_CLASS(CModelProps), [&] { CModelProps::Serialize(ar); });

    // The lambda writes to the object it is handed and never names m_values. New fields should do
    // the same, because a read or the count check can throw halfway through.
    LoadStaged(
        m_values,
        [&](TViaValues& read)
        {
            // The two fields that open every form. A schema 1 file then passes through both the
            // old via array block and the block for schema 1 and later.
            ReadDoubles(ar, {&read.viaDiameter, &read.platingThickness});
            if (schema < 2)
            {
                // The old via array: two values no longer used and a count along each direction.
                double unused[2] = {0.0, 0.0};
                int countX = 0;
                int countY = 0;
                // Read only to move the archive on to the counts.
                ReadDoubles(ar, {&unused[0], &unused[1]});
                ReadInt32s(ar, {&countX, &countY});
                // Multiplied in 64 bits so that the range test sees the true product: 50000 by
                // 50000 gives 2500000000, which does not fit in 32 bits and is refused, while 4 by
                // 5 gives 20 vias.
                const std::int64_t count = std::int64_t{countX} * countY;
                // The signs are tested one by one because two negative counts would give a
                // believable product: -3 by -4 is 12.
                if (countX < 0 || countY < 0 || count > std::numeric_limits<std::int32_t>::max())
                    ar.ThrowException(CArchiveException::genericException);
                read.viaCount = static_cast<int>(count);
                read.fillPercent = 0.0;
                // The old form stores material numbers but no choice of material.
                // ApplyMaterialRows replaces the numbers for choices 0 and 1, so the custom mark
                // stands for values that come from the file.
                read.platingMaterial = kViaMaterialCustom;
                read.fillMaterial = kViaMaterialCustom;
            }
            ReadDoubles(ar, {&read.platingConductivity, &read.fillConductivity,
                             &read.effectiveConductivity[0], &read.effectiveConductivity[1],
                             &read.effectiveConductivity[2]});
            if (schema >= 1)
            {
                ReadDoubles(ar,
                            {&read.effectiveDensity, &read.effectiveHeatCapacity,
                             &read.initialTemperature, &read.platingDensity,
                             &read.platingHeatCapacity, &read.fillDensity, &read.fillHeatCapacity});
            }
            else
            {
                read.initialTemperature = kDefaultInitialTemperature;
                // Effective and plating values are set alike, the same rule ComputeEffectiveProps
                // follows when there is no board.
                read.platingDensity = read.effectiveDensity = kOldFileCopperDensity;
                read.platingHeatCapacity = read.effectiveHeatCapacity = kOldFileCopperHeatCapacity;
                read.fillDensity = 0.0;
                read.fillHeatCapacity = 0.0;
            }
            if (schema >= 2)
            {
                // The count is read here, after all the doubles, whereas the older forms have
                // theirs ahead of the conductivities; that is why the schema is tested in two
                // places.
                ReadInt32(ar, read.viaCount);
                ReadDoubles(ar, {&read.fillPercent});
                ReadInt32s(ar, {&read.platingMaterial, &read.fillMaterial});
            }
        });
}

CModelProps* CProps_THV::Clone() const
{
    return new CProps_THV(*this);
}

void CProps_THV::CopyFrom(const CModelProps& other)
{
    // Takes the effective values along with the inputs, so nothing is recomputed. A set of another
    // kind is ignored, and the base's part stays as it is.
    if (const CProps_THV* source = DynamicDowncast<CProps_THV>(&other))
        m_values = source->m_values;
}

void CProps_THV::SetDefaults(IModelDocument* /*document*/)
{
    m_values = TViaValues();
    // Row 0 is dereferenced without a test, so both material tables must have one.
    const TViaMaterial& plating = *GetViaPlatingMaterial(0);
    m_values.platingConductivity = plating.conductivity;
    m_values.platingDensity = plating.density;
    m_values.platingHeatCapacity = plating.heatCapacity;
    const TViaMaterial& fill = *GetViaFillMaterial(0);
    m_values.fillConductivity = fill.conductivity;
    m_values.fillDensity = fill.density;
    m_values.fillHeatCapacity = fill.heatCapacity;
    // With a null board group the patch size has no influence, and the effective values come out
    // equal to those of the plating.
    ComputeEffectiveProps(kDefaultPatchSize, kDefaultPatchSize, nullptr);
}

int CProps_THV::GetTypeCode() const
{
    return PROPS_THV;
}

bool CProps_THV::GetTemperatureProp(TObjRef<IScalarProp>& prop)
{
    prop = new CScalarPropImpl(&m_values.initialTemperature);
    return true;
}

bool CProps_THV::GetTemperatureProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_values.initialTemperature);
    return true;
}

bool CProps_THV::GetConductivityProp(TObjRef<IScalarProp>& prop, bool smallest)
{
    // A negative axis means that no component was selected. The accessor is then bound to
    // component 0, so that it never points outside the array, and the answer is false: -1 gives
    // component 0 and false, 2 gives component 2 and true.
    const int axis = SelectConductivityComponent(m_values.effectiveConductivity, smallest);
    prop = new CScalarPropImpl(&m_values.effectiveConductivity[std::max(axis, 0)]);
    return axis >= 0;
}

bool CProps_THV::GetConductivityProp(TObjRef<IScalarPropConst>& prop, bool smallest) const
{
    const int axis = SelectConductivityComponent(m_values.effectiveConductivity, smallest);
    prop = new CScalarPropConstImpl(&m_values.effectiveConductivity[std::max(axis, 0)]);
    return axis >= 0;
}

bool CProps_THV::GetDensityProp(TObjRef<IScalarProp>& prop)
{
    // Hands out the derived density, not that of plating or fill. A value written through the
    // accessor lasts until the next ComputeEffectiveProps.
    prop = new CScalarPropImpl(&m_values.effectiveDensity);
    return true;
}

bool CProps_THV::GetDensityProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_values.effectiveDensity);
    return true;
}

bool CProps_THV::GetHeatCapacityProp(TObjRef<IScalarProp>& prop)
{
    // The accessor is set even though the answer is false; the return value is what callers must
    // test.
    prop = new CScalarPropImpl(&m_values.effectiveHeatCapacity);
    return false;
}

bool CProps_THV::GetHeatCapacityProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_values.effectiveHeatCapacity);
    return false;
}

bool CProps_THV::HasPropertiesDialog() const
{
    return true;
}

CWnd* CProps_THV::CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                         CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().CreatePropsDialog(*this, component, document, parent);
}

bool CProps_THV::EditPropertiesDialogWith(CCompObj* component, IModelDocument* document,
                                          CWnd* parent, int value)
{
    // The address is that of this function's own parameter: it is valid only during the call, and
    // a change made through it does not reach the caller.
    return TRegistry<IPropsDialogs>::Get().RunPropsDialog(*this, component, document, parent,
                                                          &value);
}

bool CProps_THV::ControlsSize() const
{
    return true;
}

bool CProps_THV::IsSizeFixed(int /*axis*/) const
{
    return true;
}

bool CProps_THV::HasAxisSizeRule() const
{
    return true;
}

bool CProps_THV::IsSizeAxisEditable(int axis) const
{
    // Axes are 0 to 2; any other number is answered with false.
    return axis >= 0 && axis < 3;
}

bool CProps_THV::GetMinimumSize(double& x, double& y, double& z) const
{
    x = y = z = GetMinObjectSize();
    return true;
}

// Fits the shape to the requested size and then brings the effective values into line with it.
// Without a shape neither happens.
void CProps_THV::ApplySize(const TPoint3D& size, CCompObj* component, CCompGeom* shape)
{
    if (!shape)
        return;
    TPoint3D minimum;
    GetMinimumSize(minimum.x, minimum.y, minimum.z);
    TPoint3D applied;
    bool anyReached = false;
    for (int axis = 0; axis < 3; ++axis)
    {
        // A value that is not a number fails the comparison and takes the minimum.
        const bool reached = size[axis] >= minimum[axis];
        // Each axis is raised on its own. If the minimum were 0.001, a request of 0.02, 0, 0.01
        // would be applied as 0.02, 0.001, 0.01.
        applied[axis] = reached ? size[axis] : minimum[axis];
        anyReached = anyReached || reached;
    }
    // When all three axes fall short the request is dropped as a whole, and the shape keeps its
    // present size instead of shrinking to the minimum.
    if (!anyReached)
        return;
    shape->SetSize(applied);

    // Outside a PCB the shape still takes its new size, but the effective values stay as they
    // were.
    if (CNewPcbObj* pcb = FindPcbAncestor(component))
    {
        // Uses the applied size, not the requested one, so that the values match the shape. The z
        // size plays no part.
        ComputeEffectiveProps(applied.x, applied.y,
                              TRegistry<IPcbBoardAccess>::Get().GetBoardGroup(pcb));
    }
}

bool CProps_THV::IsEqual(const CModelProps& other) const
{
    if (!CModelProps::IsEqual(other))
        return false;
    const CProps_THV* source = DynamicDowncast<CProps_THV>(&other);
    if (!source)
        return false;
    const TViaValues& a = m_values;
    const TViaValues& b = source->m_values;
    // Compares the inputs exactly. The effective values and the initial temperature are not in
    // this list.
    return a.fillDensity == b.fillDensity && a.platingDensity == b.platingDensity &&
           a.viaDiameter == b.viaDiameter && a.fillHeatCapacity == b.fillHeatCapacity &&
           a.platingHeatCapacity == b.platingHeatCapacity &&
           a.platingThickness == b.platingThickness && a.fillConductivity == b.fillConductivity &&
           a.platingConductivity == b.platingConductivity && a.viaCount == b.viaCount &&
           a.fillPercent == b.fillPercent && a.platingMaterial == b.platingMaterial &&
           a.fillMaterial == b.fillMaterial;
}

bool CProps_THV::IsParamSupported(int /*type*/) const
{
    return false;
}

bool CProps_THV::GetParamValue(int type, double& value) const
{
    // Reads from the effective conductivity, even though IsParamSupported answers false for every
    // type and none can be set.
    return GetConductivityParam(m_values.effectiveConductivity, type, value);
}

bool CProps_THV::SetParamValue(int /*type*/, double /*value*/)
{
    return false;
}

void CProps_THV::ApplyMaterialRows()
{
    // Only choices 0 and 1 have a row to copy; any other choice keeps the numbers already stored.
    // The test also guards the dereference below. Plating and fill are decided separately, so one
    // can be custom while the other follows its row.
    if (m_values.platingMaterial == 0 || m_values.platingMaterial == 1)
    {
        const TViaMaterial& plating = *GetViaPlatingMaterial(m_values.platingMaterial);
        m_values.platingConductivity = plating.conductivity;
        m_values.platingDensity = plating.density;
        m_values.platingHeatCapacity = plating.heatCapacity;
    }
    if (m_values.fillMaterial == 0 || m_values.fillMaterial == 1)
    {
        const TViaMaterial& fill = *GetViaFillMaterial(m_values.fillMaterial);
        m_values.fillConductivity = fill.conductivity;
        m_values.fillDensity = fill.density;
        m_values.fillHeatCapacity = fill.heatCapacity;
    }
}

void CProps_THV::ComputeEffectiveProps(double width, double length, const CNodeObj* boardGroup)
{
    TPcbBoardProps board;
    // A null group is tested first, so the registry is not asked for it. A group whose board data
    // cannot be had is treated like no board at all.
    if (boardGroup && TRegistry<IPcbBoardPropsQuery>::Get().GetBoardProps(*boardGroup, board))
    {
        ComputeEffectiveProps(width, length, board);
        return;
    }
    ApplyMaterialRows();
    // Without a board the patch counts as solid plating: a plating conductivity of 385 gives 385
    // along all three axes, whatever the via count, fill or patch size.
    for (double& k : m_values.effectiveConductivity)
        k = m_values.platingConductivity;
    m_values.effectiveDensity = m_values.platingDensity;
    m_values.effectiveHeatCapacity = m_values.platingHeatCapacity;
    m_values.initialTemperature = kDefaultInitialTemperature;
}

void CProps_THV::ComputeEffectiveProps(double width, double length, const TPcbBoardProps& board)
{
    // Must come before the layout is filled, or the layout would carry the numbers of a material
    // chosen earlier.
    ApplyMaterialRows();
    TThermalViaLayout layout;
    layout.viaCount = m_values.viaCount;
    layout.viaDiameter = m_values.viaDiameter;
    layout.platingThickness = m_values.platingThickness;
    layout.fillPercent = m_values.fillPercent;
    layout.platingConductivity = m_values.platingConductivity;
    layout.platingDensity = m_values.platingDensity;
    layout.platingHeatCapacity = m_values.platingHeatCapacity;
    layout.fillConductivity = m_values.fillConductivity;
    layout.fillDensity = m_values.fillDensity;
    layout.fillHeatCapacity = m_values.fillHeatCapacity;
    const TThermalViaEffective effective = ComputeThermalViaEffective(layout, width, length, board);
    // The target array must be at least as long as the source, since the copy runs over the
    // source's length.
    std::copy(std::begin(effective.conductivity), std::end(effective.conductivity),
              std::begin(m_values.effectiveConductivity));
    m_values.effectiveDensity = effective.density;
    m_values.effectiveHeatCapacity = effective.heatCapacity;
    // A negative board temperature leaves the stored one in place: -1 changes nothing, while 0 or
    // 293.15 is taken over.
    if (board.initialTemperature >= 0.0)
        m_values.initialTemperature = board.initialTemperature;
}
