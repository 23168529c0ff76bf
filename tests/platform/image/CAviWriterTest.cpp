// Tests of the AVI writer: films read back by ffprobe and ffmpeg, the stream's rate, the
// replacement of the target only when a film is whole, and the size limit of AVI 1.0.
#include "platform/image/CAviWriter.h"
#include "platform/image/TDibImage.h"

#include "tests/platform/TempFolder.h"
#include "tests/platform/image/AviProbe.h"
#include "tests/platform/image/DibRgbRows.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{

/// Frame k of a test film: gradients that change with k and a red block.
TDibImage TestFrame(int width, int height, int k)
{
    TDibImage image;
    image.Allocate(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            std::uint8_t* p = image.PixelFromTop(x, y);
            p[0] = static_cast<std::uint8_t>(x * 255 / width);             // blue
            // For k = 0 to 2 nothing wraps: green stays at or below 149 + 100 = 249 and red at or
            // below 180. A larger k wraps modulo 256, so k = 3 gives red 270 - 256 = 14.
            p[1] = static_cast<std::uint8_t>(y * 150 / height + 50 * k);   // green
            p[2] = static_cast<std::uint8_t>(k * 90);                      // red
            // The block lies only in the top left ninth, so a picture that comes back mirrored or
            // upside down no longer matches the one sent.
            if (x < width / 3 && y < height / 3)
            {
                p[0] = 0;
                p[1] = 0;
                p[2] = 255;
            }
        }
    return image;
}

// Counts regular files directly in the folder, without subfolders. The tests use it to notice a
// working file that the writer left beside the film, or in place of it.
int FilesIn(const std::filesystem::path& folder)
{
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        n += entry.is_regular_file() ? 1 : 0;
    return n;
}

} // namespace

TEST(CAviWriterTest, FilmsReadBackByAnotherPlayer)
{
    struct TCase
    {
        TAviCompression::Kind kind;
        int width;
        int height;
        double rate;
        const char* codec;
        // The exact text of the reduced fraction: 7.33333 is stored as 73334 / 10000, which halves
        // to 36667/5000.
        const char* probedRate;
        // The lowest accepted likeness in decibels. JPEG loses detail, so its films get lower
        // floors than the uncompressed one.
        double minPsnr;
    };
    // An odd width makes padded rows and odd JPEG sizes make padded chunks.
    const TCase cases[] = {
        {TAviCompression::Kind::FullFrames, 33, 20, 10.0, "rawvideo", "10/1", 99.0},
        {TAviCompression::Kind::MotionJpeg, 64, 48, 7.33333, "mjpeg", "36667/5000", 30.0},
        {TAviCompression::Kind::MotionJpeg, 31, 17, 0.5, "mjpeg", "1/2", 24.0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.codec + std::string(" ") + std::to_string(c.width));
        // A new folder for each case, so that the file count after Close sees this case's film
        // alone.
        TempFolder folder("avi-writer");
        const std::string path = folder / "film.avi";
        CAviWriter writer;
        TAviCompression compression;
        compression.kind = c.kind;
        compression.quality = 90;
        ASSERT_TRUE(writer.Open(path, c.width, c.height, c.rate, compression)) << writer.GetError();
        // The pictures sent, kept as top-down RGB rows because each frame is gone at the end of
        // its pass and the decoded film is compared in that form.
        std::vector<std::vector<std::uint8_t>> sent;
        for (int k = 0; k < 3; ++k)
        {
            const TDibImage frame = TestFrame(c.width, c.height, k);
            ASSERT_EQ(writer.WriteFrame(frame.bits.data()), CAviWriter::Result::Ok);
            sent.push_back(DibRgbRows(frame));
        }
        // Nothing under the target's name until the film is whole.
        EXPECT_FALSE(std::filesystem::exists(path));
        // Close puts the film under its final name. Probing and decoding must come after it, and
        // the count of one file shows that no working file remains.
        ASSERT_TRUE(writer.Close()) << writer.GetError();
        EXPECT_EQ(FilesIn(folder.Path()), 1);

        const TAviProbe probe = ProbeAvi(path);
        ASSERT_TRUE(probe.ok);
        EXPECT_EQ(probe.codec, c.codec);
        EXPECT_EQ(probe.width, c.width);
        EXPECT_EQ(probe.height, c.height);
        EXPECT_EQ(probe.rate, c.probedRate);
        EXPECT_EQ(probe.frames, 3);
        const auto decoded = DecodeAvi(path, c.width, c.height);
        // Must stop the test on a wrong count, since the loop below indexes decoded[0] to
        // decoded[2].
        ASSERT_EQ(decoded.size(), 3u);
        // The comparison with the next picture wraps round: frame 2 is held against picture 0.
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_GE(AviPsnr(decoded[k], sent[k]), c.minPsnr) << "frame " << k;
            // In its place: nearer its own picture than the next one.
            EXPECT_GT(AviPsnr(decoded[k], sent[k]), AviPsnr(decoded[k], sent[(k + 1) % 3]));
        }
    }
}

TEST(CAviWriterTest, RgbFramesMakeTheFilmThatBitmapFramesMake)
{
    // An odd width pads the bitmap's rows; both kinds of film.
    for (const auto kind : {TAviCompression::Kind::FullFrames, TAviCompression::Kind::MotionJpeg})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        TempFolder folder("avi-writer");
        TAviCompression compression;
        compression.kind = kind;
        compression.quality = 80;
        // The whole bytes of both films, headers and index included, so the writer may store
        // nothing that differs between two runs.
        std::string films[2];
        for (int way = 0; way < 2; ++way)
        {
            const std::string path = folder / ("film" + std::to_string(way) + ".avi");
            CAviWriter writer;
            ASSERT_TRUE(writer.Open(path, 37, 21, 5.0, compression)) << writer.GetError();
            for (int k = 0; k < 3; ++k)
            {
                const TDibImage frame = TestFrame(37, 21, k);
                // Way 0 hands over the bitmap's own rows, way 1 the same picture as RGB rows. The
                // temporary vector lives until the end of the full expression, so its data stays
                // valid during the call.
                ASSERT_EQ(way == 0 ? writer.WriteFrame(frame.bits.data())
                                   : writer.WriteRgbFrame(DibRgbRows(frame).data()),
                          CAviWriter::Result::Ok);
            }
            ASSERT_TRUE(writer.Close()) << writer.GetError();
            std::ifstream in(path, std::ios::binary);
            films[way].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        ASSERT_FALSE(films[0].empty());
        // Compared inside EXPECT_TRUE so that a failure does not print two binary files.
        EXPECT_TRUE(films[0] == films[1]);
    }
    // A writer that was never opened has to answer NotOpen; one RGB pixel is enough as the
    // argument.
    CAviWriter closed;
    const std::uint8_t pixel[3] = {};
    EXPECT_EQ(closed.WriteRgbFrame(pixel), CAviWriter::Result::NotOpen);
}

TEST(CAviWriterTest, APictureHeldForSeveralFramesMakesTheFilmOfSeparateFrames)
{
    // A held picture (the closing frames) is encoded once; the film must not tell.
    for (const auto kind : {TAviCompression::Kind::FullFrames, TAviCompression::Kind::MotionJpeg})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        TempFolder folder("avi-writer");
        TAviCompression compression;
        compression.kind = kind;
        // A different picture goes first, so that an encoded frame wrongly kept from the first
        // call would show up in the held ones.
        const TDibImage first = TestFrame(37, 21, 0);
        const TDibImage held = TestFrame(37, 21, 1);
        std::string films[3];
        // Way 0 sends the held picture in three calls, way 1 in one call with a count of 3, way 2
        // the same from RGB rows. Way 0 is the reference for the other two.
        for (int way = 0; way < 3; ++way)
        {
            const std::string path = folder / ("film" + std::to_string(way) + ".avi");
            CAviWriter writer;
            ASSERT_TRUE(writer.Open(path, 37, 21, 5.0, compression)) << writer.GetError();
            ASSERT_EQ(writer.WriteFrame(first.bits.data()), CAviWriter::Result::Ok);
            if (way == 0)
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(writer.WriteFrame(held.bits.data()), CAviWriter::Result::Ok);
            else if (way == 1)
                ASSERT_EQ(writer.WriteFrame(held.bits.data(), 3), CAviWriter::Result::Ok);
            else
                ASSERT_EQ(writer.WriteRgbFrame(DibRgbRows(held).data(), 3), CAviWriter::Result::Ok);
            // The count is of frames in the film, not of calls: 1 + 3 = 4 in each way, though ways
            // 1 and 2 make two calls.
            EXPECT_EQ(writer.GetFrameCount(), 4);
            ASSERT_TRUE(writer.Close()) << writer.GetError();
            std::ifstream in(path, std::ios::binary);
            films[way].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        ASSERT_FALSE(films[0].empty());
        EXPECT_TRUE(films[0] == films[1]);
        EXPECT_TRUE(films[0] == films[2]);
    }
}

TEST(CAviWriterTest, HeldPictureStopsAtTheSizeLimitWithTheFramesThatFit)
{
    TempFolder folder("avi-writer");
    const std::string path = folder / "film.avi";
    CAviWriter writer;
    TAviCompression compression;
    compression.kind = TAviCompression::Kind::FullFrames;
    ASSERT_TRUE(writer.Open(path, 40, 30, 10.0, compression));
    // One frame in the file: 30 rows of 120 bytes (40 pixels of 3 bytes, already a multiple of 4)
    // and the 8-byte chunk header, 3608 in all.
    const std::uint64_t frameBytes = TDibImage::StrideOf(40) * 30 + 8;
    // Headers, four frames, the index's chunk header and its four 16-byte entries come to 14728
    // bytes. Half a frame more makes 16532, while a fifth frame with its entry would need 3624
    // bytes beyond the 14728.
    writer.SetSizeLimit(224 + 4 * frameBytes + 8 + 4 * 16 + frameBytes / 2);
    const TDibImage frame = TestFrame(40, 30, 0);
    // One call can both add frames and fail: of the ten asked for, four stay in the film and the
    // result still reports the limit.
    EXPECT_EQ(writer.WriteFrame(frame.bits.data(), 10), CAviWriter::Result::TooLarge);
    EXPECT_EQ(writer.GetFrameCount(), 4);
    // Reaching the limit must not spoil the film: Close still has to finish it with the frames it
    // holds.
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(ProbeAvi(path).frames, 4);
}

TEST(CAviWriterTest, RateIsAFractionOverTenThousandTakenUpwards)
{
    // Upwards means that 7.33333 * 10000 = 73333.3 becomes 73334 and 250000.1 becomes 250001,
    // while whole products such as 100000 stay as they are. Rates too small to count, zero
    // included, give 1, so the stored rate is not zero.
    const std::pair<double, std::uint32_t> cases[] = {
        {7.33333, 73334}, {10.0, 100000}, {0.5, 5000},   {29.97, 299700},
        {0.1, 1000},      {1e-9, 1},      {0.0, 1},      {25.00001, 250001},
    };
    for (const auto& [rate, expected] : cases)
        EXPECT_EQ(CAviWriter::RateOf(rate), expected) << rate;
}

TEST(CAviWriterTest, RefusesFilmsItCannotWrite)
{
    TempFolder folder("avi-writer");
    struct TCase
    {
        std::string path;
        int width;
        int height;
        double rate;
    };
    // NAN needs its own case because it compares false with every number, so a plain test for rate
    // <= 0 lets it pass. The last path is in a folder that does not exist.
    const TCase cases[] = {
        {folder / "a.avi", 0, 10, 10.0},
        {folder / "a.avi", 10, 16385, 10.0},
        {folder / "a.avi", 10, 10, 0.0},
        {folder / "a.avi", 10, 10, NAN},
        {folder / "missing/a.avi", 10, 10, 10.0},
    };
    for (const TCase& c : cases)
    {
        CAviWriter writer;
        EXPECT_FALSE(writer.Open(c.path, c.width, c.height, c.rate, TAviCompression()))
            << c.path << " " << c.width << "x" << c.height << " at " << c.rate;
        EXPECT_FALSE(writer.GetError().empty());
        // The null pointer is there on purpose: after a refused Open the answer has to be NotOpen
        // before any pixel is read.
        EXPECT_EQ(writer.WriteFrame(nullptr), CAviWriter::Result::NotOpen);
    }
    // Refusals must not leave even an empty or partial file behind.
    EXPECT_EQ(FilesIn(folder.Path()), 0);
}

TEST(CAviWriterTest, AbandonedFilmLeavesTheOldFileAlone)
{
    TempFolder folder("avi-writer");
    const std::string path = folder / "film.avi";
    // The temporary stream closes at the end of this statement, so the old file is complete on
    // disk before the writer opens the same path.
    std::ofstream(path) << "the old film";
    {
        CAviWriter writer;
        ASSERT_TRUE(writer.Open(path, 16, 16, 10.0, TAviCompression()));
        const TDibImage frame = TestFrame(16, 16, 0);
        ASSERT_EQ(writer.WriteFrame(frame.bits.data()), CAviWriter::Result::Ok);
        // Dropped by the destructor.
    }
    // Read only after the block above has ended, because the destructor is what drops the
    // unfinished film.
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "the old film");
    // Only the old film remains; the working file must be gone as well.
    EXPECT_EQ(FilesIn(folder.Path()), 1);
}

TEST(CAviWriterTest, FilmStopsBelowTheSizeLimitAndStaysReadable)
{
    TempFolder folder("avi-writer");
    const std::string path = folder / "film.avi";
    CAviWriter writer;
    TAviCompression compression;
    compression.kind = TAviCompression::Kind::FullFrames;
    ASSERT_TRUE(writer.Open(path, 40, 30, 10.0, compression));
    const std::uint64_t frameBytes = TDibImage::StrideOf(40) * 30 + 8;
    // Room for the headers and four frames with their index, not five.
    writer.SetSizeLimit(224 + 4 * frameBytes + 8 + 4 * 16 + frameBytes / 2);
    int written = 0;
    CAviWriter::Result result = CAviWriter::Result::Ok;
    // Ends at the first result other than Ok. The bound of ten keeps the loop finite should the
    // limit not be applied.
    for (int k = 0; k < 10 && result == CAviWriter::Result::Ok; ++k)
    {
        const TDibImage frame = TestFrame(40, 30, k);
        result = writer.WriteFrame(frame.bits.data());
        written += result == CAviWriter::Result::Ok ? 1 : 0;
    }
    EXPECT_EQ(result, CAviWriter::Result::TooLarge);
    EXPECT_EQ(written, 4);
    // The text names 1 GB even though this test has set a limit of a few kilobytes.
    EXPECT_NE(writer.GetError().find("1 GB"), std::string::npos);
    ASSERT_TRUE(writer.Close());
    // The slack is only half a frame, so the bytes of a refused fifth frame left in the file would
    // break this bound.
    EXPECT_LE(std::filesystem::file_size(path), 224 + 4 * frameBytes + 8 + 4 * 16 + frameBytes / 2);
    EXPECT_EQ(ProbeAvi(path).frames, 4);
}
