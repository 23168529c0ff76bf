// CProbe: probe values from the current section's variables, and the probe's record.
#include "viewer/fields/CProbe.h"

#include "viewer/fields/CGrid.h"
#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CScalarField.h"
#include "viewer/fields/CScalarFieldContainer.h"
#include "viewer/fields/IPlotSectionSource.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

// Samples the current section's scalar and vector variables at a point and keeps the results with
// the probe. Setting a position triggers the sampling, while copying and loading do not. Where a
// lookup fails, the values held before remain.
IMPLEMENT_SERIAL(CProbe, CObject, VERSIONABLE_SCHEMA | 0)

namespace
{
constexpr unsigned int kProbeSchema = 0;
} // namespace

CProbe::CProbe() : m_source(IPlotSectionSource::GetProcessSource()) {}

// The source and position must both be set before the body samples; a null source falls back to
// the process source.
CProbe::CProbe(const TPoint3D& position, IPlotSectionSource* source)
    : m_source(source ? source : IPlotSectionSource::GetProcessSource()), m_position(position)
{
    UpdateValues();
}

CProbe::CProbe(const CProbe& other)
    : CObject(), m_source(other.m_source), m_position(other.m_position), m_scalar(other.m_scalar)
{
    for (int i = 0; i < 3; ++i)
        m_vector[i] = other.m_vector[i];
}

// The probe moves even when no values can be found at the new position.
void CProbe::SetPosition(const TPoint3D& position)
{
    m_position = position;
    UpdateValues();
}

void CProbe::UpdateValues()
{
    const CPlotSection* section = m_source ? m_source->GetCurrentSection() : nullptr;
    if (!section)
        return;
    const CGrid* root = m_source->GetRootGrid();
    const CScalarFieldContainer* fields = m_source->GetCurrentFields();
    if (!root || !fields)
        return;
    // One location, found from the root grid, serves the scalar and all three vector components.
    CGridLocation location;
    location.Reset();
    if (!root->LocatePoint(m_position, location, false))
        return;
    // A variable without a field in the step keeps its old value (the container answers
    // "no value").
    if (const CSVarDescriptor* scalar = section->GetScalarVariable())
        (void)fields->ValueAt(scalar, location, m_scalar);
    if (const CVVarDescriptor* vector = section->GetVectorVariable())
        for (int i = 0; i < 3; ++i)
            if (const CScalarField* field = fields->FindVectorComponentField(vector, i))
                m_vector[i] = field->ValueAt(location);
}

void CProbe::GetValues(double& scalar, double vector[3]) const
{
    scalar = m_scalar;
    for (int i = 0; i < 3; ++i)
        vector[i] = m_vector[i];
}

CProbe* CProbe::Clone() const
{
    return new CProbe(*this);
}

// The box is the point itself, with no extent. With `skip` the outputs are left untouched, yet the
// result is still true.
bool CProbe::GetBoundingBox(TPoint3D& lower, TPoint3D& upper, bool skip) const
{
    if (!skip)
    {
        lower = m_position;
        upper = m_position;
    }
    return true;
}

// Only the position is stored, in the order x, y, z. After loading, the values stay as they were
// until UpdateValues runs.
void CProbe::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_position.x << m_position.y << m_position.z;
        return;
    }
    (void)CheckArchiveSchema(ar, kProbeSchema);
    TPoint3D position;
    ar >> position.x >> position.y >> position.z;
    m_position = position;
}

CProbe* ReadProbe(CArchive& ar)
{
    // The cast is unchecked and relies on the class passed to ReadObject.
    return static_cast<CProbe*>(ar.ReadObject(RUNTIME_CLASS(CProbe)));
}
