// The tip file's reader: checks first, then the lines as tips.
#include "app/frame/TipFile.h"

#include "platform/Cp1252.h"

#include <fstream>
#include <string>

namespace
{
// Reads a tip file into a list of UTF-8 tips, one for each line, or gives the reason it was
// refused. ReadTipFile checks the file and loads its bytes, and ParseTipFile splits them and
// applies the limits. A refusal returns a fresh result, so tips gathered before the bad line are
// dropped. The encoding is decided line by line: a line that passes IsUtf8 is kept, another is
// converted from Windows-1252.
bool IsUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size())
    {
        // The lead byte tells how many bytes follow. 0x80 to 0xC1 cannot start a valid character,
        // and leads above 0xF4 would pass the end of Unicode.
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        if (c < 0x80)
            extra = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            extra = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        // Cannot wrap, since i is below the size. A Windows-1252 line ending in 0xE9 fails here:
        // two bytes should follow and none do.
        if (extra > text.size() - i - 1)
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
        {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += extra + 1;
    }
    return true;
}

TTipFile Refuse(const std::string& why)
{
    TTipFile result;
    result.error = why.c_str();
    return result;
}
} // namespace

TTipFile ParseTipFile(std::string_view bytes)
{
    if (bytes.size() > TTipFile::kMaxBytes)
        return Refuse("it is larger than " + std::to_string(TTipFile::kMaxBytes) + " bytes");
    TTipFile result;
    std::size_t start = 0;
    std::size_t lineNumber = 0;
    // A final newline adds no tip, but blank lines in between do: "a\n\nb\n" gives "a", an empty
    // tip and "b".
    while (start < bytes.size())
    {
        ++lineNumber;
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        // Dropped before the length check, so a Windows line ending does not count towards the
        // limit.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find('\0') != std::string_view::npos)
            return Refuse("line " + std::to_string(lineNumber) +
                          " holds a zero byte, so it is not a text file");
        if (line.size() > TTipFile::kMaxTipLength)
            return Refuse("line " + std::to_string(lineNumber) + " is longer than " +
                          std::to_string(TTipFile::kMaxTipLength) + " characters");
        // Tested before adding, so a file with exactly kMaxTips lines is accepted.
        if (result.tips.size() == TTipFile::kMaxTips)
            return Refuse("it holds more than " + std::to_string(TTipFile::kMaxTips) + " tips");
        result.tips.emplace_back(IsUtf8(line) ? std::string(line) : Cp1252ToUtf8(line));
    }
    return result;
}

TTipFile ReadTipFile(const std::filesystem::path& path)
{
    // A missing file is no error: the result has neither tips nor a reason.
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return {};
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return Refuse("its size cannot be read (" + error.message() + ")");
    // Checked before the buffer is allocated; ParseTipFile repeats the test for bytes that come
    // from elsewhere.
    if (size > TTipFile::kMaxBytes)
        return Refuse("it is larger than " + std::to_string(TTipFile::kMaxBytes) + " bytes");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Refuse("it cannot be opened");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Cuts the buffer to what was really read, in case the file became shorter after its size was
    // taken; leftover zero bytes would get it refused.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return ParseTipFile(bytes);
}
