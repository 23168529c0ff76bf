// CDefaultDocSettings: defaults of new documents, their archived form and the older raw form.
#include "app/CDefaultDocSettings.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

#include <cstring>

// Compares, archives and loads the starting values of new documents. Serialize writes and reads
// the archive form, while ReadRawForm takes the fixed 104-byte image, which has no schema number.
// The two forms order the first four values differently, so neither list can serve as a model for
// the other. In both, input that is refused leaves the object as it was.
IMPLEMENT_SERIAL(CDefaultDocSettings, CObject, VERSIONABLE_SCHEMA | CDefaultDocSettings::kSchema)

bool CDefaultDocSettings::operator==(const CDefaultDocSettings& o) const
{
    // Exact comparison of all fifteen values, with no tolerance; a NaN in one of them makes the
    // settings unequal even to themselves.
    return m_fReferenceTemperature == o.m_fReferenceTemperature &&
           m_fReferencePressure == o.m_fReferencePressure &&
           m_fAmbientTemperature == o.m_fAmbientTemperature &&
           m_fAmbientPressure == o.m_fAmbientPressure && m_nFlow == o.m_nFlow &&
           m_nRadiationModel == o.m_nRadiationModel &&
           m_nTemporalBehavior == o.m_nTemporalBehavior && m_fConductivity == o.m_fConductivity &&
           m_fSpare == o.m_fSpare && m_fDensity == o.m_fDensity &&
           m_fHeatCapacity == o.m_fHeatCapacity && m_fEmissivity == o.m_fEmissivity &&
           m_fAbsorptivity == o.m_fAbsorptivity && m_fGaugePressure == o.m_fGaugePressure &&
           m_fMinAllowedTemperature == o.m_fMinAllowedTemperature;
}

void CDefaultDocSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // This order is the stored format: both pressures come before both temperatures, unlike
        // the member order. The reading chain below must match it item by item.
        ar << m_fReferencePressure << m_fAmbientPressure << m_fReferenceTemperature
           << m_fAmbientTemperature << m_nFlow << m_nRadiationModel << m_nTemporalBehavior
           << m_fConductivity << m_fSpare << m_fDensity << m_fHeatCapacity << m_fEmissivity
           << m_fAbsorptivity << m_fGaugePressure << m_fMinAllowedTemperature;
        return;
    }
    // Checked before the first value is read, since the values that follow can be interpreted only
    // under a known schema.
    CheckArchiveSchema(ar, kSchema);
    // Into a copy: an archive that ends early leaves these settings as they were.
    CDefaultDocSettings read(*this);
    ar >> read.m_fReferencePressure >> read.m_fAmbientPressure >> read.m_fReferenceTemperature >>
        read.m_fAmbientTemperature >> read.m_nFlow >> read.m_nRadiationModel >>
        read.m_nTemporalBehavior >> read.m_fConductivity >> read.m_fSpare >> read.m_fDensity >>
        read.m_fHeatCapacity >> read.m_fEmissivity >> read.m_fAbsorptivity >>
        read.m_fGaugePressure >> read.m_fMinAllowedTemperature;
    *this = read;
}

namespace
{
template <class T> T ReadLE(const std::uint8_t* at)
{
    // The raw form is the little-endian memory image of the old structure.
    T value;
    // Copied bytewise because the position in the buffer need not be aligned for T; T must be
    // trivially copyable.
    std::memcpy(&value, at, sizeof value);
    return value;
}
} // namespace

bool CDefaultDocSettings::ReadRawForm(std::span<const std::uint8_t> bytes)
{
    // This one test covers every fixed offset below: the last read starts at 96 and ends at 104.
    if (bytes.size() != kRawSize)
        return false;
    const std::uint8_t* p = bytes.data();
    m_fReferenceTemperature = ReadLE<double>(p + 0);
    m_fReferencePressure = ReadLE<double>(p + 8);
    m_fAmbientTemperature = ReadLE<double>(p + 16);
    m_fAmbientPressure = ReadLE<double>(p + 24);
    m_nFlow = ReadLE<std::int32_t>(p + 32);
    m_nRadiationModel = ReadLE<std::int32_t>(p + 36);
    m_nTemporalBehavior = ReadLE<std::int32_t>(p + 40);
    // The third int ends at 44, but the next double starts at 48; bytes 44 to 47 are padding and
    // are skipped.
    m_fConductivity = ReadLE<double>(p + 48);
    m_fSpare = ReadLE<double>(p + 56);
    m_fDensity = ReadLE<double>(p + 64);
    m_fHeatCapacity = ReadLE<double>(p + 72);
    m_fEmissivity = ReadLE<double>(p + 80);
    m_fAbsorptivity = ReadLE<double>(p + 88);
    m_fGaugePressure = ReadLE<double>(p + 96);
    return true;
}
