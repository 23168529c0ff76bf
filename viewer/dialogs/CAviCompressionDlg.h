// CAviCompressionDlg: "Compression" of a film: full frames or Motion-JPEG, with the JPEG
// quality and the key-frame interval. The choice is kept in the AVI settings' compressor
// record, which older settings filled for another codec: that one reads as Motion-JPEG.
#pragma once

#include "viewer/settings/CMiscSettings.h"

#include "platform/image/CAviWriter.h"
#include "platform/window/CDialog.h"

class CAviCompressionDlg : public CDialog
{
public:
    static constexpr UINT kTemplateId = 133;
    enum EControl : int
    {
        kFullFrames = 1501,
        kMotionJpeg = 1502,
        kQuality = 1503,
        kKeyFrames = 1504,
    };
    /// The record's four-character codes of the kinds, and its fields.
    static constexpr std::size_t kHandlerOffset = 4;
    static constexpr std::size_t kKeyFrameOffset = 8;
    static constexpr std::size_t kQualityOffset = 12;
    /// The record's quality runs to this for JPEG quality 100.
    static constexpr std::uint32_t kRecordQualityMax = 10000;
    static constexpr int kMaxKeyFrameInterval = 1000;

    /// What the record holds: full frames for "DIB " (or no handler), Motion-JPEG for any
    /// other codec; quality and key-frame interval within their ranges.
    static TAviCompression FromOptions(const AviExportSettings::TCompressOptions& options);
    /// Writes the choice into the record, marked valid with key frames.
    static void ToOptions(const TAviCompression& compression,
                          AviExportSettings::TCompressOptions& options);

    CAviCompressionDlg(TAviCompression& compression, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_kind = 1;
    int m_quality = 75;
    int m_keyFrames = 1;

protected:
    const CDialogTemplate* GetDialogTemplate() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnKindClicked();
    DECLARE_MESSAGE_MAP()

private:
    void ApplyEnabling();

    TAviCompression& m_compression;
};
