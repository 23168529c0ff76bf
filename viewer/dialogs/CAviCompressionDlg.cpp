// CAviCompressionDlg: the compressor record's reading and writing, and the dialog's exchange.
#include "viewer/dialogs/CAviCompressionDlg.h"

#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <algorithm>
#include <cstring>

namespace
{
// Four characters, the last one a space, which counts in the comparison. The terminating zero is
// neither compared nor copied, hence the fixed length of 4 in both places.
constexpr char kFullFramesHandler[] = "DIB ";
constexpr char kMotionJpegHandler[] = "MJPG";
// Bits 4 and 8 together. ToOptions adds them to the flags word and leaves its other bits alone.
constexpr std::uint32_t kKeyFramesValidFlags = 12;

// Puts the word together from its bytes, lowest first, so that the result depends neither on the
// machine's byte order nor on alignment. The bytes 10 27 00 00 (hexadecimal) give 0x2710, which is
// 10000.
std::uint32_t RecordWord(const AviExportSettings::TCompressOptions& options, std::size_t offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | options[offset + static_cast<std::size_t>(i)];
    return value;
}

// The reverse of RecordWord: 7500, or 0x1D4C, is stored as the bytes 4C 1D 00 00.
void PutRecordWord(AviExportSettings::TCompressOptions& options, std::size_t offset,
                   std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        options[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
} // namespace

BEGIN_MESSAGE_MAP(CAviCompressionDlg, CDialog)
    ON_BN_CLICKED(CAviCompressionDlg::kFullFrames, OnKindClicked)
    ON_BN_CLICKED(CAviCompressionDlg::kMotionJpeg, OnKindClicked)
END_MESSAGE_MAP()

TAviCompression CAviCompressionDlg::FromOptions(const AviExportSettings::TCompressOptions& options)
{
    TAviCompression compression;
    const bool noHandler = RecordWord(options, kHandlerOffset) == 0;
    compression.kind =
        noHandler || std::memcmp(options.data() + kHandlerOffset, kFullFramesHandler, 4) == 0
            ? TAviCompression::Kind::FullFrames
            : TAviCompression::Kind::MotionJpeg;
    // The word is capped before 50 is added, since a value near the 32-bit limit would otherwise
    // wrap round to a tiny quality. The division rounds to the nearest step: 7549 gives 75, 7550
    // gives 76, and 20 gives 0, which is raised to 1.
    const std::uint32_t quality = std::min(RecordWord(options, kQualityOffset), kRecordQualityMax);
    compression.quality = std::clamp(static_cast<int>((quality + 50) / 100), 1, 100);
    // Clamped while still unsigned, so that a huge word becomes 1000 and not a negative number; 0
    // becomes 1.
    compression.keyFrameInterval = static_cast<int>(
        std::clamp<std::uint32_t>(RecordWord(options, kKeyFrameOffset), 1, kMaxKeyFrameInterval));
    return compression;
}

// Changes four words of the record (handler, key frames, quality and flags) and keeps the rest as
// it finds it. Values are clamped again here because the caller may not have come through the
// dialog. Quality 75 is stored as 7500, which FromOptions reads back as 75.
void CAviCompressionDlg::ToOptions(const TAviCompression& compression,
                                   AviExportSettings::TCompressOptions& options)
{
    std::memcpy(options.data() + kHandlerOffset,
                compression.kind == TAviCompression::Kind::FullFrames ? kFullFramesHandler
                                                                      : kMotionJpegHandler,
                4);
    PutRecordWord(options, kKeyFrameOffset,
                  static_cast<std::uint32_t>(
                      std::clamp(compression.keyFrameInterval, 1, kMaxKeyFrameInterval)));
    PutRecordWord(options, kQualityOffset,
                  static_cast<std::uint32_t>(std::clamp(compression.quality, 1, 100)) * 100);
    PutRecordWord(options, AviExportSettings::kFlagsOffset,
                  RecordWord(options, AviExportSettings::kFlagsOffset) | kKeyFramesValidFlags);
}

CAviCompressionDlg::CAviCompressionDlg(TAviCompression& compression, CWnd* parent)
    : CDialog(kTemplateId, parent), m_compression(compression)
{
}

const CDialogTemplate* CAviCompressionDlg::GetDialogTemplate()
{
    return FindViewerDialogTemplate("quenvale/dialogs/133-avi-compression.json");
}

// Each range check follows directly on its own field's exchange, so that a refusal points the user
// to that field. The quality is read and checked for full frames too, although its box is disabled
// then.
void CAviCompressionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, kFullFrames, m_kind);
    DDX_Text(pDX, kQuality, m_quality);
    DDV_MinMaxInt(pDX, m_quality, 1, 100);
    DDX_Text(pDX, kKeyFrames, m_keyFrames);
    DDV_MinMaxInt(pDX, m_keyFrames, 1, kMaxKeyFrameInterval);
}

BOOL CAviCompressionDlg::OnInitDialog()
{
    // The members are set before the base call, whose exchange shows them; enabling comes after
    // it, when the controls are filled.
    m_kind = m_compression.kind == TAviCompression::Kind::FullFrames ? 0 : 1;
    m_quality = m_compression.quality;
    m_keyFrames = m_compression.keyFrameInterval;
    const BOOL result = CDialog::OnInitDialog();
    ApplyEnabling();
    return result;
}

// Only the quality depends on the kind; the key-frame interval stays open to editing for both.
void CAviCompressionDlg::ApplyEnabling()
{
    if (CWnd* quality = GetDlgItem(kQuality))
        quality->EnableWindow(m_kind == 1);
}

void CAviCompressionDlg::OnKindClicked()
{
    // A click runs no data exchange, so the kind is read from the button itself. Both radio
    // buttons lead here.
    m_kind = IsDlgButtonChecked(kFullFrames) ? 0 : 1;
    ApplyEnabling();
}

// The caller's object is changed only after all fields have passed their checks, so after Cancel
// or a refused value it still holds the old choice.
void CAviCompressionDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_compression.kind =
        m_kind == 0 ? TAviCompression::Kind::FullFrames : TAviCompression::Kind::MotionJpeg;
    m_compression.quality = m_quality;
    m_compression.keyFrameInterval = m_keyFrames;
    EndDialog(IDOK);
}
