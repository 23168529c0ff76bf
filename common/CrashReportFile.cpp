// Reading a crash report and writing it out for people.
#include "common/CrashReportFile.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>

namespace
{
// Splits off the next line (without its '\n'); false at the end of the text.
bool NextLine(std::string_view& text, std::string_view& line)
{
    if (text.empty())
        return false;
    // A last line without its '\n' still counts: end is then npos, so substr takes all that is
    // left. The text "a\nb" gives "a", then "b", then false. A blank line inside the text comes
    // back as an empty line with true.
    const std::size_t end = text.find('\n');
    line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    return true;
}

// The whole text must be digits of the base: from_chars skips no blanks and takes no sign or 0x
// here, and the end check refuses trailing characters. A number beyond 64 bits fails too. After a
// false the value may already be overwritten: "12x" leaves 12 in it.
bool ParseNumber(std::string_view text, int base, std::uint64_t& value)
{
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseAddress(std::string_view text, std::uint64_t& value)
{
    // At least one digit must follow the prefix, so "0x" alone fails. The 16 digits that AppendHex
    // writes fill the 64 bits exactly.
    if (text.size() < 3 || text.substr(0, 2) != "0x")
        return false;
    return ParseNumber(text.substr(2), 16, value);
}

// The next blank-separated word of `text`, taken off it.
std::string_view NextWord(std::string_view& text)
{
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
    {
        text = {};
        return {};
    }
    text.remove_prefix(start);
    const std::size_t end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end);
    return word;
}

std::string_view FileNameOf(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
} // namespace

std::string TCrashReport::GetValue(std::string_view key) const
{
    for (const auto& [name, value] : header)
    {
        if (name == key)
            return value;
    }
    return {};
}

// NextWord takes five words off the line, and the rest is the path. From "1000-3000 r-xp 2000
// 08:01 42   /lib/a b.so" come start 0x1000, end 0x3000, offset 0x2000, the decimal inode 42 and
// the path "/lib/a b.so", whose inner blank survives. Permissions and device need only be present.
// A false may leave some fields overwritten, so the callers use the mapping only after a true.
bool ParseModuleMapping(std::string_view line, TCrashModuleMapping& mapping)
{
    const std::string_view range = NextWord(line);
    const std::string_view perms = NextWord(line);
    const std::string_view offset = NextWord(line);
    const std::string_view device = NextWord(line);
    const std::string_view inode = NextWord(line);
    const std::size_t dash = range.find('-');
    if (dash == std::string_view::npos || perms.empty() || device.empty() ||
        !ParseNumber(range.substr(0, dash), 16, mapping.start) ||
        !ParseNumber(range.substr(dash + 1), 16, mapping.end) || mapping.end < mapping.start ||
        !ParseNumber(offset, 16, mapping.offset) || !ParseNumber(inode, 10, mapping.inode))
        return false;
    const std::size_t path = line.find_first_not_of(' ');
    mapping.path = path == std::string_view::npos ? std::string() : std::string(line.substr(path));
    return true;
}

std::vector<TCrashModuleMapping> ParseModuleMappings(std::string_view text)
{
    std::vector<TCrashModuleMapping> modules;
    std::string_view line;
    TCrashModuleMapping mapping;
    while (NextLine(text, line))
    {
        // The leading slash keeps file paths and drops names such as [stack] and memory without a
        // name. One mapping object can serve all lines because a successful parse sets all its
        // fields.
        if (ParseModuleMapping(line, mapping) && !mapping.path.empty() && mapping.path[0] == '/')
            modules.push_back(mapping);
    }
    return modules;
}

// The end address is outside the mapping: for 1000-3000 the address 0x2fff matches and 0x3000 does
// not. The result points into the vector, so it holds only while the vector is alive and
// unchanged.
const TCrashModuleMapping* FindModuleMapping(const std::vector<TCrashModuleMapping>& modules,
                                             std::uint64_t address)
{
    for (const TCrashModuleMapping& mapping : modules)
    {
        if (address >= mapping.start && address < mapping.end)
            return &mapping;
    }
    return nullptr;
}

std::optional<TCrashReport> ParseCrashReport(std::string_view text, std::string& error)
{
    std::string_view line;
    if (!NextLine(text, line) || line != kCrashReportTitle)
    {
        error = "not a crash report of this program";
        return std::nullopt;
    }
    TCrashReport report;
    std::uint64_t frameCount = 0;
    bool framesSeen = false;
    while (!framesSeen)
    {
        if (!NextLine(text, line))
        {
            error = "the report ends before its frames";
            return std::nullopt;
        }
        // The first ": " splits the line, so a value may contain the same pair again. A value may
        // also be empty, as on the handler's "Copy: " line when there is no folder for a copy.
        const std::size_t colon = line.find(": ");
        if (colon == 0 || colon == std::string_view::npos)
        {
            error = "a header line has no key";
            return std::nullopt;
        }
        const std::string_view key = line.substr(0, colon);
        const std::string_view value = line.substr(colon + 2);
        if (key == kCrashKeyFrames)
        {
            // The bound is applied before the reserve below, so a damaged count cannot ask for a
            // huge allocation. This line also ends the header; it is not stored in it.
            if (!ParseNumber(value, 10, frameCount) || frameCount > kMaxCrashFrames)
            {
                error = "the frame count is not valid";
                return std::nullopt;
            }
            framesSeen = true;
        }
        else if (report.header.size() == kMaxCrashHeaderLines)
        {
            error = "the header is too long";
            return std::nullopt;
        }
        else
            report.header.emplace_back(key, value);
    }
    report.frames.reserve(static_cast<std::size_t>(frameCount));
    for (std::uint64_t i = 0; i < frameCount; ++i)
    {
        std::uint64_t address = 0;
        if (!NextLine(text, line) || !ParseAddress(line, address))
        {
            error = "a frame address is missing or not valid";
            return std::nullopt;
        }
        report.frames.push_back(address);
    }
    // The memory map and the end line; a report cut short keeps what it has.
    if (!NextLine(text, line))
        return report;
    if (line != kCrashModulesLine)
    {
        error = "the memory map is missing";
        return std::nullopt;
    }
    std::size_t lines = 0;
    TCrashModuleMapping mapping;
    while (NextLine(text, line))
    {
        if (line == kCrashEndLine)
        {
            report.complete = true;
            break;
        }
        // Skipped lines count too, so the bound limits the work and not just the stored modules.
        // The end line is tested first: exactly 100000 lines followed by it still pass.
        if (++lines > kMaxCrashModuleLines)
        {
            error = "the memory map is too long";
            return std::nullopt;
        }
        if (ParseModuleMapping(line, mapping) && !mapping.path.empty() && mapping.path[0] == '/')
            report.modules.push_back(mapping);
    }
    return report;
}

std::string FormatReadableCrashReport(const TCrashReport& report,
                                      const std::vector<TResolvedFrame>& resolved)
{
    std::string text(kCrashReportTitle);
    text += '\n';
    for (const auto& [key, value] : report.header)
        text += key + ": " + value + '\n';
    if (!report.complete)
        text += "The report was cut short; what follows is what it holds.\n";
    text += "Stack:\n";
    char buffer[64];
    for (std::size_t i = 0; i < report.frames.size(); ++i)
    {
        const std::uint64_t address = report.frames[i];
        std::snprintf(buffer, sizeof buffer, "#%-3zu 0x%016" PRIx64, i, address);
        text += buffer;
        if (const TCrashModuleMapping* mapping = FindModuleMapping(report.modules, address))
        {
            // The sum is the position in the mapped file, which does not depend on where the
            // module was loaded. With a mapping 1000-3000 of offset 0x2000, address 0x1234 gives
            // +0x2234. The subtraction cannot wrap, since FindModuleMapping returned a mapping
            // that starts at or below the address.
            std::snprintf(buffer, sizeof buffer, "+0x%" PRIx64,
                          address - mapping->start + mapping->offset);
            text += " (";
            text += FileNameOf(mapping->path);
            text += buffer;
            text += ')';
        }
        if (i < resolved.size() && !resolved[i].function.empty())
            text += " in " + resolved[i].function;
        if (i < resolved.size() && !resolved[i].file.empty())
            text += " at " + resolved[i].file + ':' + std::to_string(resolved[i].line);
        text += '\n';
    }
    text += kCrashModulesLine;
    text += '\n';
    for (const TCrashModuleMapping& mapping : report.modules)
    {
        std::snprintf(buffer, sizeof buffer, "%016" PRIx64 "-%016" PRIx64 " %08" PRIx64 " ",
                      mapping.start, mapping.end, mapping.offset);
        text += buffer + mapping.path + '\n';
    }
    return text;
}
