// CMiscSettings: the palette chosen, the last picture format, and the settings of the AVI
// export with the compressor's options record, which is kept as the bytes it was stored as.
#pragma once

#include "platform/CObject.h"
#include "platform/CString.h"

#include <array>
#include <cstddef>
#include <cstdint>

/// The AVI export settings, copied in and out of the AVI dialog as one record.
struct AviExportSettings
{
    /// The compressor's options record of the platform's video library, 56 bytes as it lay in
    /// memory; only its flags and its two pointers with their sizes are ever looked at.
    using TCompressOptions = std::array<std::uint8_t, 56>;
    static constexpr std::size_t kFlagsOffset = 20;
    static constexpr std::size_t kFormatPointerOffset = 24;
    static constexpr std::size_t kFormatSizeOffset = 32;
    static constexpr std::size_t kParamsPointerOffset = 40;
    static constexpr std::size_t kParamsSizeOffset = 48;
    /// The record's flag that its contents are valid.
    static constexpr std::uint32_t kValidFlag = 8;

    static constexpr double kParticleFps = 15.0;
    static constexpr double kTimeStepFps = 1.0;

    int bDisplayScale = 1;
    int bAutomatic = 1;
    int bTimeStamp = 0;
    double particleFps = kParticleFps;
    double timeStepFps = kTimeStepFps;
    TCompressOptions compressOptions = DefaultCompressOptions();

    /// Stream type "vids", handler "MSVC", a key frame every 10 frames, quality 7500, flags
    /// 12 (key frames, valid); everything else zero.
    static TCompressOptions DefaultCompressOptions();
    /// The frame rates asked for go back to their defaults, and the compression with either.
    void ResetDefaults(bool particles, bool timeSteps);
    void CopyFrom(const AviExportSettings& other) { *this = other; }
    /// The rates within what the writer accepts: particles 1 to 100, time steps 0.01 to 100.
    void ClampFrameRates();
    /// A record read back: the pointers and sizes of the old process are void, and the record
    /// is marked valid.
    static void SanitiseCompressOptions(TCompressOptions& options);
    bool operator==(const AviExportSettings&) const = default;
};

class CMiscSettings : public CObject
{
    DECLARE_SERIAL(CMiscSettings)

public:
    static constexpr unsigned int kSchema = 4;

    CMiscSettings() = default;
    ~CMiscSettings() override = default;
    CMiscSettings(const CMiscSettings&) = default;
    CMiscSettings& operator=(const CMiscSettings&) = default;

    void Serialize(CArchive& ar) override;

    /// Stored and read back; nothing else uses it.
    double m_reserved = 1.5;
    int m_paletteIndex = 0;
    AviExportSettings m_avi;
    /// Extension, without the dot, of the format last chosen when saving a picture.
    CString m_pictureFormat{"jpg"};
};
