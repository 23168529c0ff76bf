// Tests of the AVI frame pipe: a film written through the pipe's thread is the film the same
// frames make through the writer in line, also when the size limit stops it part way and the
// caller, not yet knowing, hands over more frames before it writes its closing picture.
#include "platform/image/CAviFramePipe.h"
#include "platform/image/CAviWriter.h"
#include "platform/image/TDibImage.h"

#include "tests/platform/TempFolder.h"
#include "tests/platform/image/DibRgbRows.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace avi_pipe_test
{

constexpr int kWidth = 37; // rows padded in a bitmap
constexpr int kHeight = 21;

/// Picture k >= 0: a gradient and a block that move with k, so that no two encode alike;
/// k < 0: a plain grey of level -k, whose JPEG is smaller the nearer the level is to 128.
TDibImage Picture(int k)
{
    TDibImage image;
    image.Allocate(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            std::uint8_t* p = image.PixelFromTop(x, y);
            if (k < 0)
            {
                p[0] = p[1] = p[2] = static_cast<std::uint8_t>(-k);
                continue;
            }
            const bool block = x >= 2 * k && x < 2 * k + 8 && y < 10;
            p[0] = static_cast<std::uint8_t>(block ? 0 : x * 6);
            p[1] = static_cast<std::uint8_t>(block ? 0 : y * 10 + 20 * k);
            p[2] = static_cast<std::uint8_t>(block ? 255 : 40 * k);
        }
    return image;
}

/// One frame handed over: picture, as red-green-blue rows or a bitmap's bits, how many times.
struct TFrame
{
    int picture;
    bool rgb;
    int copies;
};

// The sixth frame's plain picture is no larger than the closing one: in a film that the
// limit stops at the fifth frame with room for one closing frame, it would fit were it
// written after the failure.
const TFrame kFrames[] = {{0, true, 1},  {1, false, 1},   {2, true, 3}, {3, true, 1},
                          {4, false, 2}, {-128, true, 1}, {6, true, 1}, {7, false, 1}};
/// The closing picture, written three times by the caller itself after the frames.
constexpr int kClosing = -250;

std::vector<std::uint8_t> Pixels(const TFrame& frame)
{
    const TDibImage image = Picture(frame.picture);
    return frame.rgb ? DibRgbRows(image) : image.bits;
}

struct TFilm
{
    std::string bytes;
    int frames = 0;
    CAviWriter::Result framesResult = CAviWriter::Result::Ok;
    CAviWriter::Result closingResult = CAviWriter::Result::Ok;
    /// The writer's size and frame count after each frame written and after the closing.
    std::vector<std::pair<std::uint64_t, int>> sizes;
};

/// Opens the film, writes the frames through `writeFrames`, then the closing picture in line.
template <typename TWriteFrames>
TFilm Film(const std::string& path, const TAviCompression& compression, std::uint64_t limit,
           TWriteFrames writeFrames)
{
    TFilm film;
    CAviWriter writer;
    EXPECT_TRUE(writer.Open(path, kWidth, kHeight, 10.0, compression)) << writer.GetError();
    writer.SetSizeLimit(limit);
    writeFrames(writer, film);
    film.closingResult = writer.WriteRgbFrame(DibRgbRows(Picture(kClosing)).data(), 3);
    film.sizes.emplace_back(writer.GetSize(), writer.GetFrameCount());
    film.frames = writer.GetFrameCount();
    EXPECT_TRUE(writer.Close()) << writer.GetError();
    std::ifstream in(path, std::ios::binary);
    film.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return film;
}

/// The frames written in line, the first failure ending them.
TFilm InLine(const std::string& path, const TAviCompression& compression, std::uint64_t limit)
{
    return Film(path, compression, limit,
                [](CAviWriter& writer, TFilm& film)
                {
                    for (const TFrame& frame : kFrames)
                    {
                        const std::vector<std::uint8_t> pixels = Pixels(frame);
                        film.framesResult = frame.rgb
                                                ? writer.WriteRgbFrame(pixels.data(), frame.copies)
                                                : writer.WriteFrame(pixels.data(), frame.copies);
                        if (film.framesResult != CAviWriter::Result::Ok)
                            break;
                        film.sizes.emplace_back(writer.GetSize(), writer.GetFrameCount());
                    }
                });
}

/// The same through the pipe: every frame handed over whatever the answers, as a caller that
/// learns of a failure a frame or two late does.
TFilm Piped(const std::string& path, const TAviCompression& compression, std::uint64_t limit)
{
    return Film(path, compression, limit,
                [](CAviWriter& writer, TFilm& film)
                {
                    CAviFramePipe pipe(writer);
                    EXPECT_TRUE(pipe.IsThreaded());
                    for (const TFrame& frame : kFrames)
                    {
                        pipe.NextBuffer() = Pixels(frame);
                        (void)pipe.Submit(frame.rgb, frame.copies);
                    }
                    film.framesResult = pipe.Finish();
                });
}

TEST(CAviFramePipeTest, PipedFilmIsTheFilmWrittenInLine)
{
    for (const auto kind : {TAviCompression::Kind::FullFrames, TAviCompression::Kind::MotionJpeg})
    {
        TempFolder folder("avi-pipe");
        TAviCompression compression;
        compression.kind = kind;
        compression.quality = 80;
        const TFilm whole = InLine(folder / "whole.avi", compression, CAviWriter::kMaxFileBytes);
        ASSERT_EQ(whole.sizes.size(), std::size(kFrames) + 1);
        // Room for the first four frames (seven chunks) and one closing frame's chunk.
        const auto [fourSize, fourCount] = whole.sizes[3];
        const std::uint64_t closingChunk =
            (whole.sizes.back().first - whole.sizes[std::size(kFrames) - 1].first) / 3;
        const std::uint64_t cut = fourSize + closingChunk + 8 + 16 * (fourCount + 1);
        for (const std::uint64_t limit : {CAviWriter::kMaxFileBytes, cut})
        {
            SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + " " + std::to_string(limit));
            const TFilm line = InLine(folder / "line.avi", compression, limit);
            const TFilm piped = Piped(folder / "piped.avi", compression, limit);
            EXPECT_EQ(piped.framesResult, line.framesResult);
            EXPECT_EQ(piped.closingResult, line.closingResult);
            EXPECT_EQ(piped.frames, line.frames);
            ASSERT_FALSE(line.bytes.empty());
            EXPECT_TRUE(piped.bytes == line.bytes);
            if (limit == cut)
            {
                // Stopped in the fifth frame; one chunk more: the fifth frame's first of two
                // (full frames) or the first closing frame of three (Motion-JPEG).
                EXPECT_EQ(line.framesResult, CAviWriter::Result::TooLarge);
                EXPECT_EQ(line.closingResult, CAviWriter::Result::TooLarge);
                EXPECT_EQ(line.frames, fourCount + 1);
            }
        }
    }
}

} // namespace avi_pipe_test
