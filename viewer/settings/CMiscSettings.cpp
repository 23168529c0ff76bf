// The miscellaneous settings with the AVI record, schema 0 to 4.
#include "viewer/settings/CMiscSettings.h"

#include "viewer/settings/SettingsArchive.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <algorithm>
#include <cstring>

// Stores and restores the miscellaneous settings, with the AVI export settings embedded in the
// same record. Frame rates and compressor options are written only when the automatic flag is 0;
// otherwise loading puts the defaults in their place. A compressor record that is read passes
// through SanitiseCompressOptions, and the rates through ClampFrameRates, before loading goes on.
// Later schemas only append fields, so loading stops asking for them as the schema gets lower.
IMPLEMENT_SERIAL(CMiscSettings, CObject, VERSIONABLE_SCHEMA | CMiscSettings::kSchema)

namespace
{
// Writes the lowest byte first, whatever the byte order of the machine: 7500 is 0x1D4C and becomes
// 4C 1D 00 00. The caller must leave room for four bytes after the offset.
void PutWord(AviExportSettings::TCompressOptions& record, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        record[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetWord(const AviExportSettings::TCompressOptions& record, std::size_t offset)
{
    // Inverse of PutWord. Each byte is widened to 32 bits before the shift, so that a high top
    // byte does not run into the sign of an int.
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(record[offset + static_cast<std::size_t>(i)]) << (8 * i);
    return value;
}
} // namespace

AviExportSettings::TCompressOptions AviExportSettings::DefaultCompressOptions()
{
    TCompressOptions record{};
    std::memcpy(record.data(), "vids", 4);
    std::memcpy(record.data() + 4, "MSVC", 4);
    PutWord(record, 8, 10);
    PutWord(record, 12, 7500);
    PutWord(record, kFlagsOffset, 12);
    return record;
}

void AviExportSettings::ResetDefaults(bool particles, bool timeSteps)
{
    if (particles)
        particleFps = kParticleFps;
    if (timeSteps)
        timeStepFps = kTimeStepFps;
    // Both rates share one compression record, so resetting either rate resets it too.
    if (particles || timeSteps)
        compressOptions = DefaultCompressOptions();
}

void AviExportSettings::ClampFrameRates()
{
    // A NaN is no rate at all: it takes the default rather than passing every comparison.
    particleFps = particleFps == particleFps ? std::clamp(particleFps, 1.0, 100.0) : kParticleFps;
    // A NaN differs from itself, which is what the comparison tests. A stored 0 becomes 0.01 here,
    // but 1 for particles.
    timeStepFps = timeStepFps == timeStepFps ? std::clamp(timeStepFps, 0.01, 100.0) : kTimeStepFps;
}

void AviExportSettings::SanitiseCompressOptions(TCompressOptions& options)
{
    // Each pointer field takes eight bytes and its size four. Pointer and size are cleared
    // together, so that no size is left describing a block that is gone.
    std::fill_n(options.begin() + kFormatPointerOffset, 8, std::uint8_t(0));
    PutWord(options, kFormatSizeOffset, 0);
    std::fill_n(options.begin() + kParamsPointerOffset, 8, std::uint8_t(0));
    PutWord(options, kParamsSizeOffset, 0);
    // The other flags survive: 4 becomes 12, and 12 stays 12.
    PutWord(options, kFlagsOffset, GetWord(options, kFlagsOffset) | kValidFlag);
}

void CMiscSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // The constant 1.0 holds a place in the record; loading reads it into a variable it then
        // drops.
        ar << m_reserved << 1.0 << m_paletteIndex << m_avi.bAutomatic;
        // Rates set by hand are not kept while the flag is on: after a save and a load they are
        // back at 15 and 1.
        if (m_avi.bAutomatic == 0)
        {
            ar << m_avi.particleFps << m_avi.timeStepFps;
            ar.Write(m_avi.compressOptions.data(),
                     static_cast<unsigned int>(m_avi.compressOptions.size()));
        }
        ar << m_avi.bDisplayScale << m_avi.bTimeStamp;
        ar.WriteCString(m_pictureFormat);
        return;
    }
    const unsigned int schema = LoadSettingsSchema(ar, kSchema, ENewerSchema::ReadAsCurrent);
    double skipped = 0.0;
    ar >> m_reserved >> skipped >> m_paletteIndex;
    if (schema == 0)
    {
        // A schema 0 record ends at the palette index, so reading on would take bytes of whatever
        // follows. The picture format is left as it was.
        m_avi = AviExportSettings{};
        return;
    }
    ar >> m_avi.bAutomatic;
    if (m_avi.bAutomatic == 0)
    {
        ar >> m_avi.particleFps >> m_avi.timeStepFps;
        const auto size = static_cast<unsigned int>(m_avi.compressOptions.size());
        // Read may return fewer bytes than asked for, so a short count is turned into an
        // end-of-file exception. The object is then partly loaded.
        if (ar.Read(m_avi.compressOptions.data(), size) != size)
            ar.ThrowException(CArchiveException::endOfFile);
        AviExportSettings::SanitiseCompressOptions(m_avi.compressOptions);
        m_avi.ClampFrameRates();
    }
    else
    {
        m_avi.ResetDefaults(true, true);
    }
    // From here a field the record lacks keeps the value the object had before loading, which is
    // the default only for a fresh object.
    if (schema >= 2)
        ar >> m_avi.bDisplayScale;
    if (schema >= 3)
        ar >> m_avi.bTimeStamp;
    if (schema >= 4)
        ar.ReadCString(m_pictureFormat);
}
