// The film settings dialog and its compression dialog on the headless host, over results of
// the shared writer: the duration and rate by the film's kind, the duration that sets the
// time-step film's rate, the automatic settings, the limits, the time stamp of a one-step
// result, OK and Cancel, and the compressor record the compression is kept in.
#include "viewer/dialogs/CAviFileDlg.h"

#include "viewer/dialogs/CAviCompressionDlg.h"

#include "viewer/document/CPlot3DDoc.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "foundation/CUnitsTable.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

namespace
{
using Dlg = CAviFileDlg;
using Options = AviExportSettings::TCompressOptions;

// Builds a compressor record by hand: "vids" at byte 0, the handler at byte 4, the key frame
// interval at byte 8 and the quality at byte 12. The handler must point to at least four readable
// bytes. They are copied by count and not as a string, so a handler of four zero bytes works too.
Options Record(const char* handler, std::uint32_t keyFrames, std::uint32_t quality)
{
    // Bytes that are not written below stay zero.
    Options options{};
    std::memcpy(options.data(), "vids", 4);
    std::memcpy(options.data() + 4, handler, 4);
    for (int i = 0; i < 4; ++i)
    {
        // Both numbers go in low byte first, whatever the byte order of the machine: a quality of
        // 5000, 0x1388, becomes 88 13 00 00.
        options[8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(keyFrames >> (8 * i));
        options[12 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(quality >> (8 * i));
    }
    return options;
}

// Holds the document, units and settings that a dialog works on. A new dialog is made for each
// Run, but m_settings lives for the whole test, so what one run accepts is what the next run
// starts from.
class CAviFileDlgTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        m_host.Install();
        m_uiRegistration.emplace(m_ui);
        m_units.SetDefaults();
        m_folder = m_temp.Path();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the UI service registration ends before the
        // host is uninstalled.
        m_uiRegistration.reset();
        m_host.Uninstall();
    }
    // Writes a sample result with the given number of steps and opens it in the document. A failed
    // ASSERT here returns from this helper only, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    void Open(int steps)
    {
        const std::string path = (m_folder / "case.plt").string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(path, plotfile_test::RichModel(steps), cause)) << cause;
        // Set before the document is opened; this factory supplies no component data object.
        m_doc.SetComponentDataFactory([] { return nullptr; });
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
    }
    // Shows the dialog modally and runs the script on it while it is open. The duration and rate
    // are read after DoModal returns, while the dialog object still exists, and on Cancel as well
    // as on OK.
    INT_PTR Run(int mode, const std::function<void(Dlg&)>& script)
    {
        Dlg dialog(mode, &m_doc, m_settings, &m_units);
        // The script gets the concrete dialog instead of the base reference from the host, so it
        // can use the Dlg type. Capturing by reference works because DoModal returns before either
        // object goes out of scope.
        m_host.OnModal([&](CDialog&) { script(dialog); });
        const INT_PTR result = dialog.DoModal();
        m_duration = dialog.GetDuration();
        m_rate = dialog.GetFrameRate();
        return result;
    }
    // atof stops at the first character that is not part of a number and gives 0 for text without
    // one, so an empty field reads as 0.
    static double Shown(Dlg& d, int id) { return std::atof(d.GetDlgItemText(id).GetString()); }
    static bool Enabled(Dlg& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    CHeadlessHost m_host;
    CScriptedUiService m_ui;
    // Optional, so that the registration can start in SetUp and end in TearDown instead of sharing
    // the fixture's own lifetime.
    std::optional<TScopedRegistration<IUiService>> m_uiRegistration;
    CUnitsTable m_units;
    TempFolder m_temp{"avi-file-dlg"};
    std::filesystem::path m_folder;
    CPlot3DDoc m_doc;
    AviExportSettings m_settings;
    double m_duration = 0;
    double m_rate = 0;
};

TEST_F(CAviFileDlgTest, EachKindOfFilmOpensWithItsDurationAndRate)
{
    ASSERT_NO_FATAL_FAILURE(Open(3));
    // Four recorded section positions, a quarter second each.
    for (const double position : {0.0, 1.0, 2.0, 3.0})
        m_doc.GetSectionPart().AddSectionSweepPosition(position);
    // Four positions of 0.25 s make the 1 s film expected below, and one picture per position
    // gives 4 a second.
    m_doc.GetSectionPart().SetSectionSweepDuration(0.25);
    struct TCase
    {
        int mode;
        double duration;
        double rate;
        bool durationOn;
    };
    // The time-step film has 3 steps over 6 s, hence 0.5 a second. For the section film the
    // duration field is disabled, as its length comes from the recorded sweep.
    const TCase cases[] = {
        {Dlg::kParticles, 1, 15, true},  // no streamline: one second at the settings' rate
        {Dlg::kTimeSteps, 6, 0.5, true}, // two seconds a step
        {Dlg::kSectionPositions, 1, 4, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(Run(c.mode,
                      [&](Dlg& d)
                      {
                          EXPECT_DOUBLE_EQ(Shown(d, Dlg::kDuration), c.duration);
                          EXPECT_DOUBLE_EQ(Shown(d, Dlg::kFrameRate), c.rate);
                          EXPECT_EQ(Enabled(d, Dlg::kDuration), c.durationOn);
                          EXPECT_TRUE(Enabled(d, Dlg::kTimeStamp));
                          CHeadlessHost::Click(d, IDOK);
                      }),
                  IDOK);
        // The getters must give the shown values after the dialog has closed, too.
        EXPECT_DOUBLE_EQ(m_duration, c.duration);
        EXPECT_DOUBLE_EQ(m_rate, c.rate);
    }
}

TEST_F(CAviFileDlgTest, ATypedDurationGivesTheTimeStepFilmsRateInTheDisplayUnit)
{
    ASSERT_NO_FATAL_FAILURE(Open(3));
    ASSERT_TRUE(m_units.GetQuantity(Dlg::kTimeQuantity)->SetSelectedIndex(1)); // msec
    EXPECT_EQ(Run(Dlg::kTimeSteps,
                  [&](Dlg& d)
                  {
                      // The default 6 s, shown in milliseconds.
                      EXPECT_DOUBLE_EQ(Shown(d, Dlg::kDuration), 6000);
                      CHeadlessHost::Type(d, Dlg::kDuration, "10000");
                      // 10000 ms is 10 s, and 3 steps over 10 s give 0.3 a second.
                      EXPECT_DOUBLE_EQ(Shown(d, Dlg::kFrameRate), 0.3);
                      // Outside 0.1 .. 1000 s the rate stays as it was.
                      CHeadlessHost::Type(d, Dlg::kDuration, "50");
                      // 50 ms is 0.05 s, under the lower limit. Had it been used, the rate would
                      // have become 3 / 0.05 = 60.
                      EXPECT_DOUBLE_EQ(Shown(d, Dlg::kFrameRate), 0.3);
                      // A duration within the limits is typed again before OK, since a value out
                      // of range keeps the dialog open.
                      CHeadlessHost::Type(d, Dlg::kDuration, "10000");
                      CHeadlessHost::Click(d, IDOK);
                  }),
              IDOK);
    // The duration is handed out in seconds, whatever unit the field shows.
    EXPECT_DOUBLE_EQ(m_duration, 10.0);
    EXPECT_DOUBLE_EQ(m_settings.timeStepFps, 0.3);
}

TEST_F(CAviFileDlgTest, AutomaticSettingsFixTheParticleRateAndTheCompression)
{
    ASSERT_NO_FATAL_FAILURE(Open(3));
    m_settings.particleFps = 30;
    // Neither this record nor the rate of 30 is a default, so the checks below can tell that the
    // automatic settings replaced them.
    m_settings.compressOptions = Record("DIB ", 1, 5000);
    EXPECT_EQ(Run(Dlg::kParticles,
                  [&](Dlg& d)
                  {
                      // Auto (the default): back to 15 a second and the default compressor.
                      EXPECT_DOUBLE_EQ(Shown(d, Dlg::kFrameRate), 15);
                      EXPECT_FALSE(Enabled(d, Dlg::kFrameRate));
                      EXPECT_FALSE(Enabled(d, Dlg::kCompression));
                      // Switches the automatic settings off, which frees the rate and the
                      // compression button.
                      CHeadlessHost::Click(d, Dlg::kAuto);
                      EXPECT_TRUE(Enabled(d, Dlg::kFrameRate));
                      EXPECT_TRUE(Enabled(d, Dlg::kCompression));
                      CHeadlessHost::Type(d, Dlg::kFrameRate, "25");
                      CHeadlessHost::Click(d, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(m_settings.bAutomatic, 0);
    EXPECT_DOUBLE_EQ(m_settings.particleFps, 25);
    // Leaving the automatic settings does not bring the earlier "DIB " record back; the default
    // compressor stays.
    EXPECT_EQ(m_settings.compressOptions, AviExportSettings::DefaultCompressOptions());
}

TEST_F(CAviFileDlgTest, ValuesOutsideTheirRangesKeepTheDialogOpen)
{
    ASSERT_NO_FATAL_FAILURE(Open(3));
    // With the automatic settings on, the particle film's rate field would be disabled.
    m_settings.bAutomatic = 0;
    struct TCase
    {
        int field;
        const char* text;
    };
    // Each field is tried once below and once above its range.
    const TCase cases[] = {{Dlg::kDuration, "0.05"},
                           {Dlg::kDuration, "1001"},
                           {Dlg::kFrameRate, "0.5"},
                           {Dlg::kFrameRate, "101"}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const AviExportSettings before = m_settings;
        // The service keeps the boxes of earlier cases, so a refusal is counted as one more than
        // before the run.
        const std::size_t boxes = m_ui.GetBoxes().size();
        EXPECT_EQ(Run(Dlg::kParticles,
                      [&](Dlg& d)
                      {
                          CHeadlessHost::Type(d, c.field, c.text);
                          CHeadlessHost::Click(d, IDOK);
                          EXPECT_EQ(m_ui.GetBoxes().size(), boxes + 1);
                      }),
                  IDCANCEL); // still open after OK: the host's end of the script cancels it

        // A refused OK must leave the settings untouched, including the fields that were valid.
        EXPECT_EQ(m_settings, before);
    }
}

TEST_F(CAviFileDlgTest, AOneStepResultHasNoTimeStamp)
{
    ASSERT_NO_FATAL_FAILURE(Open(1));
    (void)Run(Dlg::kParticles, [&](Dlg& d) { EXPECT_FALSE(Enabled(d, Dlg::kTimeStamp)); });
}

TEST_F(CAviFileDlgTest, TheCompressionChosenIsKeptOnlyWhenTheSettingsAreAccepted)
{
    ASSERT_NO_FATAL_FAILURE(Open(3));
    // The compression button is enabled only with the automatic settings off.
    m_settings.bAutomatic = 0;
    // Cancel has to come first: the settings then still hold the default compression. After the OK
    // pass they hold full frames, and a Cancel could no longer be told from an OK by the values
    // expected below.
    for (const int ending : {IDCANCEL, IDOK})
    {
        SCOPED_TRACE(ending);
        EXPECT_EQ(
            Run(Dlg::kTimeSteps,
                [&](Dlg& d)
                {
                    // Set while the settings dialog is already running, so that the compression
                    // dialog opened by the next click gets this script.
                    m_host.OnModal(
                        [](CDialog& compression)
                        {
                            CHeadlessHost::Click(compression, CAviCompressionDlg::kFullFrames);
                            EXPECT_FALSE(compression.GetDlgItem(CAviCompressionDlg::kQuality)
                                             ->IsWindowEnabled());
                            CHeadlessHost::Type(compression, CAviCompressionDlg::kKeyFrames, "5");
                            CHeadlessHost::Click(compression, IDOK);
                        });
                    CHeadlessHost::Click(d, Dlg::kCompression);
                    // The compression dialog was accepted in both passes, so only this ending
                    // decides whether its choice is kept.
                    CHeadlessHost::Click(d, ending);
                }),
            ending);
        const TAviCompression kept = CAviCompressionDlg::FromOptions(m_settings.compressOptions);
        // Cancel leaves the default, Motion-JPEG with a key frame every 10; OK keeps full frames
        // and the 5 that was typed.
        EXPECT_EQ(kept.kind, ending == IDOK ? TAviCompression::Kind::FullFrames
                                            : TAviCompression::Kind::MotionJpeg);
        EXPECT_EQ(kept.keyFrameInterval, ending == IDOK ? 5 : 10);
    }
}

TEST(CAviCompressionDlgRecord, ReadsEveryHandlerAndWritesWhatItReads)
{
    struct TCase
    {
        const char* name;
        Options record;
        TAviCompression::Kind kind;
        int quality;
        int keyFrames;
    };
    // The record holds the quality in hundredths of a percent: 9000 reads as 90. Numbers out of
    // range are brought to the nearest limit: a quality of 20000 would be 200 and reads as 100,
    // and zeros read as 1. A zero handler counts as full frames, while "cvid" reads as
    // Motion-JPEG.
    const TCase cases[] = {
        {"the old default codec", AviExportSettings::DefaultCompressOptions(),
         TAviCompression::Kind::MotionJpeg, 75, 10},
        {"Motion-JPEG", Record("MJPG", 1, 9000), TAviCompression::Kind::MotionJpeg, 90, 1},
        {"full frames", Record("DIB ", 3, 7500), TAviCompression::Kind::FullFrames, 75, 3},
        {"no handler", Record("\0\0\0\0", 0, 0), TAviCompression::Kind::FullFrames, 1, 1},
        {"beyond the ranges", Record("cvid", 100000, 20000), TAviCompression::Kind::MotionJpeg, 100,
         CAviCompressionDlg::kMaxKeyFrameInterval},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TAviCompression read = CAviCompressionDlg::FromOptions(c.record);
        EXPECT_EQ(read.kind, c.kind);
        EXPECT_EQ(read.quality, c.quality);
        EXPECT_EQ(read.keyFrameInterval, c.keyFrames);
        // ToOptions changes a record in place, so it starts from a copy of the one that was read.
        Options written = c.record;
        CAviCompressionDlg::ToOptions(read, written);
        const TAviCompression again = CAviCompressionDlg::FromOptions(written);
        // The values are compared and not the bytes, because writing may change the bytes: a
        // quality stored as 0 reads as 1 and is written back from that 1.
        EXPECT_EQ(again.kind, read.kind);
        EXPECT_EQ(again.quality, read.quality);
        EXPECT_EQ(again.keyFrameInterval, read.keyFrameInterval);
        // Valid, with key frames, as the stored record must be to count.
        EXPECT_EQ(written[AviExportSettings::kFlagsOffset] & 12, 12);
        EXPECT_EQ(std::memcmp(written.data(), "vids", 4), 0);
    }
}

} // namespace
