// CAviWriter: the RIFF AVI 1.0 layout, its headers completed when the film is closed.
#include "platform/image/CAviWriter.h"

#include "platform/CFileReplacement.h"
#include "platform/image/ImageExport.h"
#include "platform/image/TDibImage.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace
{

// Builds a film in one forward pass and then goes back once to fix its start. Open writes
// provisional headers, and the two frame writers bring each picture to the film's storage form and
// pass it to AppendChunk, which adds one chunk to the file and one 16-byte entry to the index in
// memory. Close appends that index after the last chunk, overwrites the headers with the final
// counts and sizes, and commits the file. A non-null m_file means a film is open, and m_size is
// the file offset where the next chunk will start.
constexpr int kMaxSide = 16384;
/// The film has an index.
constexpr std::uint32_t kAviHasIndex = 0x10;
/// The index entry's key-frame flag.
constexpr std::uint32_t kIndexKeyFrame = 0x10;
/// RIFF header, hdrl list, movi list header: where the first frame chunk starts.
constexpr std::uint64_t kHeaderBytes = 224;
/// Offset of the 'movi' four-character code, the base of the index offsets.
constexpr std::uint64_t kMoviCode = 220;

// Shifting the value out byte by byte gives the little-endian order RIFF needs on any host: 224
// becomes E0 00 00 00.
void AviPut32(std::string& out, std::uint32_t v)
{
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    out.append(b, 4);
}

void AviPut16(std::string& out, std::uint16_t v)
{
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    out.append(b, 2);
}

// Copies exactly four bytes, so a shorter code has to be padded by the caller, as "AVI " and "DIB
// " are with a space.
void AviPutCode(std::string& out, const char* code)
{
    out.append(code, 4);
}

// Packs the first character into the lowest byte, so AviPut32 writes the code back in reading
// order: "00dc" is 0x63643030 and is stored as 30 30 64 63. The casts to unsigned char stop a
// negative char from spreading its sign into the higher bytes.
std::uint32_t AviCode(const char* code)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3])) << 24;
}

// Has the signature of TEncodedSink; the context must point to a std::string, and successive
// pieces are joined in it.
void AviAppendEncoded(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

} // namespace

CAviWriter::CAviWriter() = default;

// Defined here rather than in the header because destroying the unique_ptr needs the complete
// CFileReplacement, which the header only declares.
CAviWriter::~CAviWriter()
{
    Abandon();
}

std::uint32_t CAviWriter::RateOf(double framesPerSecond)
{
    // Upwards, but a product that misses a whole number by rounding noise stays on it.
    const double scaled = std::ceil(framesPerSecond * kRateScale - 1e-6);
    // The negated comparison also catches NaN, which would pass a plain "less than 1" test and
    // make the cast below undefined.
    if (!(scaled >= 1.0))
        return 1;
    if (scaled > 4294967295.0)
        return 4294967295u;
    return static_cast<std::uint32_t>(scaled);
}

bool CAviWriter::Open(const std::string& path, int width, int height, double framesPerSecond,
                      const TAviCompression& compression)
{
    // Opening again drops an unfinished film first, even when the arguments then turn out to be
    // invalid.
    Abandon();
    m_error.clear();
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
    {
        m_error = "The frame size is outside 1..16384 pixels";
        return false;
    }
    if (!(framesPerSecond > 0.0) || !std::isfinite(framesPerSecond))
    {
        m_error = "The frame rate is not positive";
        return false;
    }
    auto file = std::make_unique<CFileReplacement>(path);
    if (!file->IsOpen())
    {
        m_error = file->GetCause();
        return false;
    }
    // Handed over only once the file is open, so after a failure above m_file stays null and
    // IsOpen is false.
    m_file = std::move(file);
    m_compression = compression;
    if (m_compression.quality < 1)
        m_compression.quality = 1;
    if (m_compression.quality > 100)
        m_compression.quality = 100;
    m_width = width;
    m_height = height;
    m_rate = RateOf(framesPerSecond);
    m_frames = 0;
    m_largestChunk = 0;
    m_index.clear();
    // The headers are written now with what is known and completed by Close.
    const std::string headers = BuildHeaders();
    if (!m_file->Write(headers))
    {
        m_error = m_file->GetCause();
        m_file.reset();
        return false;
    }
    // From here m_size equals kHeaderBytes (224), the offset of the first chunk; AppendChunk
    // relies on this for its index offsets.
    m_size = headers.size();
    return true;
}

CAviWriter::Result CAviWriter::WriteFrame(const std::uint8_t* dibBits, int copies)
{
    if (!m_file)
        return Result::NotOpen;
    const std::size_t stride = TDibImage::StrideOf(m_width);
    const std::size_t dibSize = stride * static_cast<std::size_t>(m_height);
    if (m_compression.kind != TAviCompression::Kind::MotionJpeg)
        return AppendChunks(std::string_view(reinterpret_cast<const char*>(dibBits), dibSize),
                            false, copies);
    // The encoder takes red-green-blue rows from the top.
    m_rgb.resize(static_cast<std::size_t>(m_width) * 3 * static_cast<std::size_t>(m_height));
    auto* out = reinterpret_cast<std::uint8_t*>(m_rgb.data());
    for (int y = 0; y < m_height; ++y)
    {
        // Walks the bitmap from its last stored row: with a height of 2, y = 0 reads stored row 1,
        // which is the top of the picture. Starting each row from the stride also skips the
        // padding.
        const std::uint8_t* row = dibBits + stride * static_cast<std::size_t>(m_height - 1 - y);
        for (int x = 0; x < m_width; ++x, out += 3, row += 3)
        {
            out[0] = row[2];
            out[1] = row[1];
            out[2] = row[0];
        }
    }
    return AppendEncoded(reinterpret_cast<const std::uint8_t*>(m_rgb.data()), copies);
}

CAviWriter::Result CAviWriter::WriteRgbFrame(const std::uint8_t* rgb, int copies)
{
    if (!m_file)
        return Result::NotOpen;
    if (m_compression.kind == TAviCompression::Kind::MotionJpeg)
        return AppendEncoded(rgb, copies);
    // A bitmap's rows: blue, green, red, padded, the bottom row first.
    const std::size_t stride = TDibImage::StrideOf(m_width);
    const std::size_t rowBytes = static_cast<std::size_t>(m_width) * 3;
    // Filled with zeros for each picture because the loop writes only width * 3 bytes a row;
    // without it the padding would keep bytes from earlier use of the buffer.
    m_rgb.assign(stride * static_cast<std::size_t>(m_height), '\0');
    for (int y = 0; y < m_height; ++y)
    {
        const std::uint8_t* in = rgb + rowBytes * static_cast<std::size_t>(y);
        auto* out = reinterpret_cast<std::uint8_t*>(m_rgb.data()) +
                    stride * static_cast<std::size_t>(m_height - 1 - y);
        for (int x = 0; x < m_width; ++x, out += 3, in += 3)
        {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    return AppendChunks(m_rgb, false, copies);
}

CAviWriter::Result CAviWriter::AppendEncoded(const std::uint8_t* rgb, int copies)
{
    // The sink appends, so bytes left from the previous picture would otherwise end up in front of
    // this one. An encoder failure writes no chunk and leaves the film open.
    m_frameBytes.clear();
    if (!EncodeJpegTo(rgb, m_width, m_height, m_compression.quality, AviAppendEncoded,
                      &m_frameBytes))
    {
        m_error = "The picture could not be encoded";
        return Result::EncodeError;
    }
    return AppendChunks(m_frameBytes, true, copies);
}

// Each copy is a full chunk with its own index entry and counts as a frame. When a later copy
// fails, the copies before it have already been written and counted.
CAviWriter::Result CAviWriter::AppendChunks(std::string_view data, bool jpeg, int copies)
{
    Result result = Result::Ok;
    for (int i = 0; i < std::max(copies, 1) && result == Result::Ok; ++i)
        result = AppendChunk(data, jpeg);
    return result;
}

CAviWriter::Result CAviWriter::AppendChunk(std::string_view data, bool jpeg)
{
    const std::size_t dataSize = data.size();
    const std::size_t padded = dataSize + (dataSize & 1);
    // This chunk, the index with its entry, all below the limit.
    const std::uint64_t after = m_size + 8 + padded + 8 + m_index.size() + 16;
    // The sum is the size the closed file would have: a first frame of 16 bytes gives 224 + 8 + 16
    // + 8 + 16 = 272. Refusing here writes nothing and keeps the film open, so Close can still
    // finish it with the frames it has.
    if (after > m_limit)
    {
        m_error = "The film would be larger than an AVI 1.0 file can be (1 GB)";
        return Result::TooLarge;
    }
    std::string chunk;
    chunk.reserve(8);
    AviPutCode(chunk, jpeg ? "00dc" : "00db");
    // The size field holds the unpadded length, while m_size advances by the padded one: 5 bytes
    // of data are recorded as 5, occupy 6 and move m_size by 14.
    AviPut32(chunk, static_cast<std::uint32_t>(dataSize));
    bool written = m_file->Write(chunk) && m_file->Write(data);
    if (written && (dataSize & 1))
        written = m_file->Write(std::string_view("\0", 1));
    if (!written)
    {
        // The cause has to be copied before Abandon destroys the file object that holds it.
        m_error = m_file->GetCause();
        Abandon();
        return Result::FileError;
    }
    AviPut32(m_index, AviCode(jpeg ? "00dc" : "00db"));
    AviPut32(m_index, kIndexKeyFrame);
    // m_size still points at this chunk's header, so this must come before the addition below. The
    // first chunk gets 224 - 220 = 4.
    AviPut32(m_index, static_cast<std::uint32_t>(m_size - kMoviCode));
    AviPut32(m_index, static_cast<std::uint32_t>(dataSize));
    m_size += 8 + padded;
    if (dataSize > m_largestChunk)
        m_largestChunk = static_cast<std::uint32_t>(dataSize);
    ++m_frames;
    return Result::Ok;
}

// Called by Open and again by Close, which writes the result over the first one; the length must
// therefore be 224 bytes whatever the film's state, or the first chunk would be damaged.
std::string CAviWriter::BuildHeaders() const
{
    const bool jpeg = m_compression.kind == TAviCompression::Kind::MotionJpeg;
    const std::uint32_t dibSize =
        static_cast<std::uint32_t>(TDibImage::StrideOf(m_width) * static_cast<std::size_t>(m_height));
    const std::uint32_t buffer = jpeg ? std::max(m_largestChunk, 1u) : dibSize;
    const std::uint64_t moviBytes = m_size > kHeaderBytes ? m_size - kHeaderBytes : 0;
    const std::uint64_t fileBytes = (m_size > kHeaderBytes ? m_size : kHeaderBytes) +
                                    (m_index.empty() && m_frames == 0 ? 8 : 8 + m_index.size());
    // Taken from the rounded rate and not from the caller's value, so that the main header agrees
    // with the stream header's rate and scale.
    const double framesPerSecond = static_cast<double>(m_rate) / kRateScale;
    std::string out;
    out.reserve(kHeaderBytes);
    AviPutCode(out, "RIFF");
    AviPut32(out, static_cast<std::uint32_t>(fileBytes - 8));
    AviPutCode(out, "AVI ");
    AviPutCode(out, "LIST");
    // The 'hdrl' code, the avih chunk and the strl list: 4 + (8 + 56) + (8 + 116) = 192. It has to
    // change with any field added below.
    AviPut32(out, 192);
    AviPutCode(out, "hdrl");
    AviPutCode(out, "avih");
    AviPut32(out, 56);
    // Microseconds per frame: 25 frames a second give 40000.
    AviPut32(out, static_cast<std::uint32_t>(std::lround(1e6 / framesPerSecond)));
    AviPut32(out, static_cast<std::uint32_t>(
                   std::min(4294967295.0, std::ceil(buffer * framesPerSecond))));
    AviPut32(out, 0);
    AviPut32(out, kAviHasIndex);
    AviPut32(out, static_cast<std::uint32_t>(m_frames));
    AviPut32(out, 0);
    AviPut32(out, 1);
    AviPut32(out, buffer);
    AviPut32(out, static_cast<std::uint32_t>(m_width));
    AviPut32(out, static_cast<std::uint32_t>(m_height));
    for (int i = 0; i < 4; ++i)
        AviPut32(out, 0);
    AviPutCode(out, "LIST");
    // The 'strl' code, the strh chunk and the strf chunk: 4 + (8 + 56) + (8 + 40) = 116.
    AviPut32(out, 116);
    AviPutCode(out, "strl");
    AviPutCode(out, "strh");
    AviPut32(out, 56);
    AviPutCode(out, "vids");
    if (jpeg)
        AviPutCode(out, "MJPG");
    else
        AviPutCode(out, "DIB ");
    AviPut32(out, 0);          // flags
    AviPut16(out, 0);          // priority
    AviPut16(out, 0);          // language
    AviPut32(out, 0);          // initial frames
    AviPut32(out, kRateScale); // scale
    AviPut32(out, m_rate);
    AviPut32(out, 0); // start
    AviPut32(out, static_cast<std::uint32_t>(m_frames));
    AviPut32(out, buffer);
    AviPut32(out, 0xFFFFFFFFu); // quality: the default
    AviPut32(out, 0);           // sample size: frames vary
    AviPut16(out, 0);
    AviPut16(out, 0);
    AviPut16(out, static_cast<std::uint16_t>(m_width));
    AviPut16(out, static_cast<std::uint16_t>(m_height));
    AviPutCode(out, "strf");
    AviPut32(out, 40);
    // The second 40 is the bitmap header's own size field; the one before it is the chunk size.
    AviPut32(out, 40);
    AviPut32(out, static_cast<std::uint32_t>(m_width));
    // A positive height marks the rows as bottom-up, the order in which full frames are stored.
    AviPut32(out, static_cast<std::uint32_t>(m_height));
    AviPut16(out, 1);
    AviPut16(out, 24);
    AviPut32(out, jpeg ? AviCode("MJPG") : 0u);
    AviPut32(out, dibSize);
    for (int i = 0; i < 4; ++i)
        AviPut32(out, 0);
    AviPutCode(out, "LIST");
    AviPut32(out, static_cast<std::uint32_t>(4 + moviBytes));
    AviPutCode(out, "movi");
    return out;
}

bool CAviWriter::Close()
{
    if (!m_file)
        return false;
    std::string index;
    AviPutCode(index, "idx1");
    AviPut32(index, static_cast<std::uint32_t>(m_index.size()));
    index += m_index;
    // The index must directly follow the last chunk, so it is written before the headers are
    // touched.
    if (!m_file->Write(index))
    {
        m_error = m_file->GetCause();
        Abandon();
        return false;
    }
    const std::string headers = BuildHeaders();
    const int fd = m_file->GetDescriptor();
    std::size_t done = 0;
    while (done < headers.size())
    {
        // pwrite leaves the file position alone and may write less than asked, so the loop resumes
        // at the offset reached and retries after an interrupting signal.
        const ssize_t n = ::pwrite(fd, headers.data() + done, headers.size() - done,
                                   static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            m_error = std::strerror(errno);
            Abandon();
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (!m_file->Commit())
    {
        m_error = m_file->GetCause();
        m_file.reset();
        return false;
    }
    m_file.reset();
    return true;
}

// Does nothing when no film is open. The error text, frame count and size stay readable until the
// next Open.
void CAviWriter::Abandon()
{
    m_file.reset();
}
