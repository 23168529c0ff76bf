// CAviWriter: films in the RIFF AVI 1.0 form: one video stream of 24-bit pictures, stored
// either whole (uncompressed bitmaps, '00db' chunks) or each as a JPEG picture (Motion-JPEG,
// '00dc' chunks), with an index that marks every frame a key frame. The film is written to a
// new file beside the target and takes the target's name only when Close finishes it, so an
// abandoned film leaves an existing file of that name as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CFileReplacement;

/// How the frames of a film are stored.
struct TAviCompression
{
    enum class Kind : std::int32_t
    {
        FullFrames = 0,
        MotionJpeg = 1
    };
    Kind kind = Kind::MotionJpeg;
    /// JPEG quality, 1..100.
    int quality = 75;
    /// Frames between key frames as the user chose it; every frame of both kinds stands alone.
    int keyFrameInterval = 1;
};

class CAviWriter
{
public:
    /// RIFF AVI 1.0 files end below this size.
    static constexpr std::uint64_t kMaxFileBytes = 1ull << 30;
    /// The stream's time base: the rate is a count of frames per this many seconds.
    static constexpr std::uint32_t kRateScale = 10000;

    enum class Result
    {
        Ok,
        /// The file could not be created or written.
        FileError,
        /// The film would pass kMaxFileBytes; the frame was not written.
        TooLarge,
        /// The picture could not be encoded.
        EncodeError,
        /// The writer is not open.
        NotOpen
    };

    CAviWriter();
    /// Abandons a film that was not closed.
    ~CAviWriter();
    CAviWriter(const CAviWriter&) = delete;
    CAviWriter& operator=(const CAviWriter&) = delete;

    /// The stream's rate over kRateScale for `framesPerSecond`, taken upwards
    /// (7.33333 frames a second give 73334). At least 1.
    static std::uint32_t RateOf(double framesPerSecond);

    /// Starts a film of `width` x `height` pictures at `framesPerSecond` beside `path`. False
    /// (GetError tells why) for a size below 1 or above 16384, a rate that is not positive, or
    /// a file that cannot be made.
    bool Open(const std::string& path, int width, int height, double framesPerSecond,
              const TAviCompression& compression);
    /// Appends one picture `copies` times (at least once): 24-bit blue-green-red pixels, rows
    /// padded to 32-bit words, the bottom row first (a device-independent bitmap's bits). A
    /// Motion-JPEG film encodes the picture once and stores its bytes in every copy's frame.
    Result WriteFrame(const std::uint8_t* dibBits, int copies = 1);
    /// Appends one picture given as red-green-blue pixels, rows from the top, unpadded (the
    /// JPEG encoder's input): a Motion-JPEG film encodes them as they are, a film of full
    /// frames turns them into a bitmap's rows first. The film gets the bytes WriteFrame would
    /// give it for the same picture, `copies` times as there.
    Result WriteRgbFrame(const std::uint8_t* rgb, int copies = 1);
    /// Writes the index, completes the headers and renames the film over the target. False
    /// when that fails (the target is left as it was).
    bool Close();
    /// Drops the film; the target is left as it was.
    void Abandon();

    bool IsOpen() const { return m_file != nullptr; }
    int GetFrameCount() const { return m_frames; }
    /// Bytes written so far (headers and frames, before the index).
    std::uint64_t GetSize() const { return m_size; }
    const std::string& GetError() const { return m_error; }

    /// A smaller limit than kMaxFileBytes, so that the limit can be tried on small films.
    void SetSizeLimit(std::uint64_t bytes) { m_limit = bytes; }

private:
    std::string BuildHeaders() const;
    /// Encodes red-green-blue rows as JPEG and appends them as `copies` frames.
    Result AppendEncoded(const std::uint8_t* rgb, int copies);
    /// Appends `data` as the next `copies` frames' chunks (compressed or not) with their index
    /// entries; stops at the first that cannot be written.
    Result AppendChunks(std::string_view data, bool jpeg, int copies);
    /// Appends `data` as the next frame's chunk (compressed or not) with its index entry.
    Result AppendChunk(std::string_view data, bool jpeg);

    std::unique_ptr<CFileReplacement> m_file;
    TAviCompression m_compression;
    int m_width = 0;
    int m_height = 0;
    std::uint32_t m_rate = 0;
    int m_frames = 0;
    std::uint32_t m_largestChunk = 0;
    std::uint64_t m_size = 0;
    std::uint64_t m_limit = kMaxFileBytes;
    /// Index entries: chunk id, flags, offset, size (16 bytes each).
    std::string m_index;
    std::string m_frameBytes;
    std::string m_rgb;
    std::string m_error;
};
