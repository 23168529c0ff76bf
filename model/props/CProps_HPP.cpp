// CProps_HPP: the heat pipe's archive form, copies and equality.
#include "model/props/CProps_HPP.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"

#include "model/IPropsDialogs.h"
#include "model/props/PropsKindTable.h"

#include "platform/CArchive.h"

#include <cstdint>

// Moves a resistance and a material code between the archive, copies, the dialogs and the report.
// Loading goes through locals before the members change, and Clone relies on the defaulted copy
// constructor while CopyFrom assigns the two values by hand. A new field therefore has to be added
// to Serialize, CopyFrom, SetDefaults and IsEqual alike.
IMPLEMENT_SERIAL(CProps_HPP, CModelProps, VERSIONABLE_SCHEMA | CProps_HPP::kSchema)

void CProps_HPP::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                               [&] { CModelProps::Serialize(ar); });
        // The material is stored as exactly 32 bits after the double; the read below must keep
        // this order and these widths.
        ar << m_thermalResistance << static_cast<std::int32_t>(m_nPipeMaterial);
        return;
    }
    CheckArchiveSchema(ar, kSchema);
    // The only form carries the base tag, so it is read as for a tagged schema.
    SerializePropsBasePart(ar, 1, RUNTIME_CLASS(CModelProps), [&] { CModelProps::Serialize(ar); });
    // Both values are read before either member is set, so an exception from a truncated archive
    // leaves the set unchanged.
    double resistance = 0.0;
    std::int32_t material = 0;
    ar >> resistance >> material;
    m_thermalResistance = resistance;
    m_nPipeMaterial = material;
}

CModelProps* CProps_HPP::Clone() const
{
    return new CProps_HPP(*this);
}

void CProps_HPP::CopyFrom(const CModelProps& other)
{
    // A set of another kind fails the downcast and changes nothing.
    if (const CProps_HPP* source = DynamicDowncast<CProps_HPP>(&other))
    {
        m_thermalResistance = source->m_thermalResistance;
        m_nPipeMaterial = source->m_nPipeMaterial;
    }
}

void CProps_HPP::SetDefaults(IModelDocument* /*document*/)
{
    m_thermalResistance = kDefaultThermalResistance;
    m_nPipeMaterial = HEAT_PIPE_COPPER;
}

int CProps_HPP::GetTypeCode() const
{
    return PROPS_HPP;
}

bool CProps_HPP::HasPropertiesDialog() const
{
    return true;
}

bool CProps_HPP::EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().RunPropsDialog(*this, component, document, parent,
                                                          nullptr);
}

CWnd* CProps_HPP::CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                         CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().CreatePropsDialog(*this, component, document, parent);
}

bool CProps_HPP::IsEqual(const CModelProps& other) const
{
    // The base comparison comes first, then the kind. The resistance is compared exactly, without
    // a tolerance, so 0.5 and 0.5000001 count as different.
    if (!CModelProps::IsEqual(other))
        return false;
    const CProps_HPP* source = DynamicDowncast<CProps_HPP>(&other);
    return source && m_thermalResistance == source->m_thermalResistance &&
           m_nPipeMaterial == source->m_nPipeMaterial;
}

void CProps_HPP::WriteReport(IReportWriter& writer, const CTransform* /*transform*/,
                             CNodeObj* /*node*/, IModelDocument* /*document*/)
{
    using namespace ReportRow;
    writer.BeginSection(kProperties);
    Real(writer, kThermalResistance, m_thermalResistance);
    Enum(writer, kPipeMaterial, m_nPipeMaterial);
    writer.EndSection();
}
