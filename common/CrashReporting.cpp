// Crash reports: the set-up, the signal handler and the reading back at the next start.
//
// Everything the handler does is async-signal-safe: open, read, write, close, rename, time,
// getpid, sigaction and raise, over buffers filled at set-up. The frames come from the C
// library's unwinder, which is loaded at set-up (its first call loads it), so that in the
// handler it only walks the stack. Symbol names are never looked up there.
#include "common/CrashReporting.h"

#include "common/CrashReportFile.h"
#include "common/CrashSymbols.h"

#include "platform/CFileReplacement.h"
#include "platform/CStringTable.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

namespace
{
// This equals PATH_MAX on Linux, terminator included.
constexpr std::size_t kPathCapacity = 4096;
constexpr int kHandledSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};
/// A report read back is never larger than this (its memory map is the bulk of it).
constexpr std::uintmax_t kMaxReportSize = 16u << 20;
// ShowPendingCrashReports takes this extension as the mark of a report not yet turned into
// readable text, and removes the file once the readable one is written.
constexpr const char* kRawExtension = ".raw";
constexpr const char* kReadableExtension = ".txt";
constexpr const char* kPartExtension = ".part";

// A fixed-capacity text; what does not fit is dropped and remembered.
template <std::size_t Capacity> struct TFixedText
{
    char text[Capacity];
    // The length leaves out the terminator and stays at or below Capacity - 1. Until the first
    // Append or Clear a local object's text is uninitialised, so readers go by the length.
    std::size_t length = 0;
    bool overflow = false;

    void Clear()
    {
        length = 0;
        overflow = false;
        text[0] = '\0';
    }
    void Append(const char* bytes, std::size_t count)
    {
        // The last byte is kept for the terminator: with a capacity of 8, ten bytes are cut to
        // seven. A cut leaves the buffer full, so later pieces cannot slip in behind the gap, and
        // the overflow flag stays set until Clear.
        if (count > Capacity - 1 - length)
        {
            count = Capacity - 1 - length;
            overflow = true;
        }
        std::memcpy(text + length, bytes, count);
        length += count;
        text[length] = '\0';
    }
    void Append(const char* bytes) { Append(bytes, std::strlen(bytes)); }
    void AppendDecimal(std::uint64_t value, int width = 0)
    {
        char digits[24];
        int count = 0;
        // The digits come out lowest first and are appended in reverse. The do loop makes 0 give
        // one digit, and the width pads with zeros: 7 with width 2 stores '7', then '0', and
        // appends "07". A 64-bit value has at most 20 digits, so the array suffices while the
        // width stays within 24.
        do
        {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count < width)
            digits[count++] = '0';
        while (count > 0)
            Append(&digits[--count], 1);
    }
    void AppendHex(std::uint64_t value)
    {
        Append("0x");
        for (int shift = 60; shift >= 0; shift -= 4)
            Append(&"0123456789abcdef"[(value >> shift) & 0xF], 1);
    }
};

// Everything the handler needs, prepared at set-up.
struct TCrashState
{
    TFixedText<kPathCapacity> folder;    // the report folder, with a trailing '/'
    TFixedText<256> prefix;              // the file names' prefix
    TFixedText<8192> header;             // the report's fixed lines
    TFixedText<kPathCapacity> documents; // the copy's folder without a project; may be empty
    // Two buffers, so that SetCrashReportProject can fill one while the handler may be reading the
    // other.
    TFixedText<kPathCapacity> projects[2];
    std::atomic<int> project{-1}; // which of `projects` holds the project's folder; -1: none
    long utcOffset = 0;           // seconds east of UTC at set-up
    // The first crash sets this to 1 and nothing sets it back, so one process writes at most one
    // report.
    std::atomic<int> entered{0};
    // Set last in PrepareCrashState; while it is false the handler skips the report and goes
    // straight to the default action.
    bool prepared = false;
};

TCrashState g_crash;
// The handlers' own stack, so that a stack overflow can still be reported.
alignas(64) unsigned char g_alternateStack[256 * 1024];
// Serialises the writers of the project's folder (the handler only reads).
std::mutex g_projectMutex;

static_assert(std::atomic<int>::is_always_lock_free, "the handler needs a lock-free flag");

const char* SignalName(int signal)
{
    switch (signal)
    {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    case SIGQUIT:
        return "SIGQUIT";
    default:
        return "signal";
    }
}

// Writes all of `bytes`, going on after interruptions and short writes.
void WriteAll(int fd, const char* bytes, std::size_t count)
{
    while (count > 0)
    {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        // A result of 0 ends the loop as well; going on without progress could keep the handler
        // spinning for good.
        if (written <= 0)
            return;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

template <std::size_t Capacity> void WriteText(int fd, const TFixedText<Capacity>& text)
{
    WriteAll(fd, text.text, text.length);
}

// Copies the whole of file `from` to the open descriptor `to`; the last byte copied, or -1.
int CopyFileTo(const char* from, int to)
{
    const int fd = ::open(from, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char buffer[4096];
    int last = -1;
    for (;;)
    {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        WriteAll(to, buffer, static_cast<std::size_t>(count));
        // WriteReport compares this byte with '\n' to learn whether the copied text ended its last
        // line.
        last = static_cast<unsigned char>(buffer[count - 1]);
    }
    ::close(fd);
    return last;
}

// Year, month and day of a count of days since 1970-01-01 (proleptic Gregorian calendar).
void CivilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day)
{
    // The shift moves day 0 to 1 March of year 0. Years that begin in March have their leap day at
    // the end, so the month lengths follow one formula. Day 0 becomes 719468: era 4, day 135080 of
    // the era, year 369 of the era, day 306 of the year, month index 10, and so 1 January. The
    // year is 369 + 4 * 400, plus 1 because January and February belong to the next calendar year:
    // 1970.
    days += 719468;
    // An era is 400 years or 146097 days. Division truncates towards zero, so a negative count is
    // lowered first to get the floor, which keeps the day of the era within 0..146096.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

std::uint64_t FaultAddress(const void* context)
{
    if (!context)
        return 0;
    const auto* const uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    // The instruction pointer at the signal, which tells where the program was executing. For a
    // bad memory access the address it touched is si_addr, which has a header line of its own.
    return static_cast<std::uint64_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<std::uint64_t>(uc->uc_mcontext.pc);
#else
    (void)uc;
    return 0;
#endif
}

// Writes the report to `fd`.
void WriteReport(int fd, int signal, const siginfo_t* info, const void* context,
                 void* const* frames, int frameCount, const char* copyFolder,
                 const TFixedText<64>& when)
{
    // The prepared header starts with the title, which ParseCrashReport demands as the first line.
    // The order matters after it too: the frame count must be the last header line, because the
    // reader takes what follows it as addresses.
    WriteText(fd, g_crash.header);
    TFixedText<512> line;
    line.Append("Process: ");
    line.AppendDecimal(static_cast<std::uint64_t>(::getpid()));
    line.Append("\nTime: ");
    line.Append(when.text, when.length);
    line.Append("\nSignal: ");
    line.AppendDecimal(static_cast<std::uint64_t>(signal));
    line.Append(" ");
    line.Append(SignalName(signal));
    if (info)
    {
        line.Append("\nCode: ");
        // The code goes through 32 bits unsigned, as AppendDecimal knows no sign: a code of -6
        // appears as 4294967290.
        line.AppendDecimal(static_cast<std::uint64_t>(static_cast<std::uint32_t>(info->si_code)));
        line.Append("\nAddress: ");
        line.AppendHex(reinterpret_cast<std::uintptr_t>(info->si_addr));
    }
    // Zero stands for an unknown position, from a missing context or another processor, and then
    // the line is left out.
    if (const std::uint64_t fault = FaultAddress(context))
    {
        line.Append("\n");
        line.Append(kCrashKeyFault.data(), kCrashKeyFault.size());
        line.Append(": ");
        line.AppendHex(fault);
    }
    line.Append("\n");
    WriteText(fd, line);
    line.Clear();
    line.Append(kCrashKeyCopy.data(), kCrashKeyCopy.size());
    line.Append(": ");
    WriteText(fd, line);
    // The folder is written straight from its own buffer, since it can be up to 4095 bytes long
    // and the line buffer holds 511.
    WriteAll(fd, copyFolder, std::strlen(copyFolder));
    line.Clear();
    line.Append("\n");
    line.Append(kCrashKeyFrames.data(), kCrashKeyFrames.size());
    line.Append(": ");
    line.AppendDecimal(static_cast<std::uint64_t>(frameCount));
    line.Append("\n");
    WriteText(fd, line);
    for (int i = 0; i < frameCount; ++i)
    {
        line.Clear();
        line.AppendHex(reinterpret_cast<std::uintptr_t>(frames[i]));
        line.Append("\n");
        WriteText(fd, line);
    }
    line.Clear();
    line.Append(kCrashModulesLine.data(), kCrashModulesLine.size());
    line.Append("\n");
    WriteText(fd, line);
    // The end line must stand on a line of its own or the reader would not recognise it. When the
    // map cannot be read the result is -1 and an empty line goes out instead, which the reader
    // skips as no mapping.
    if (CopyFileTo("/proc/self/maps", fd) != '\n')
        WriteAll(fd, "\n", 1);
    line.Clear();
    line.Append(kCrashEndLine.data(), kCrashEndLine.size());
    line.Append("\n");
    WriteText(fd, line);
}

// Writes a file through a ".part" name and renames it into place, so that nobody reads it
// half-written; false when it could not be made.
template <class Writer> bool WriteWholeFile(const TFixedText<kPathCapacity>& path, Writer write)
{
    // A path that was cut would name some other file, so neither a cut target nor a cut part name
    // is ever opened.
    if (path.overflow)
        return false;
    TFixedText<kPathCapacity> part;
    part.Append(path.text, path.length);
    part.Append(kPartExtension);
    if (part.overflow)
        return false;
    // Mode 0600 keeps the report readable to its owner alone, and O_TRUNC lets a leftover part
    // file of the same name be reused.
    const int fd = ::open(part.text, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    write(fd);
    ::fsync(fd);
    ::close(fd);
    // The part file lies in the same folder, so the rename stays within one file system and
    // replaces the name in one step. The fsync before it puts the contents on disk before the
    // final name appears.
    return ::rename(part.text, path.text) == 0;
}

extern "C" void CrashSignalHandler(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    // The exchange lets one entry through. A second crash, in another thread or inside this
    // report, skips to the default action instead of starting over on the same state.
    if (g_crash.prepared && g_crash.entered.exchange(1) == 0)
    {
        void* frames[kMaxCrashFrames];
        const int frameCount = ::backtrace(frames, static_cast<int>(kMaxCrashFrames));

        // The local date and time, from the offset taken at set-up.
        const std::int64_t local = static_cast<std::int64_t>(::time(nullptr)) + g_crash.utcOffset;
        std::int64_t days = local / 86400;
        std::int64_t seconds = local % 86400;
        // The remainder is negative for times before 1970, and one day is borrowed: -1 gives 0
        // days and -1 seconds, which becomes day -1 and second 86399, that is 1969-12-31 23:59:59.
        if (seconds < 0)
        {
            seconds += 86400;
            --days;
        }
        std::int64_t year = 0;
        unsigned month = 0;
        unsigned day = 0;
        CivilFromDays(days, year, month, day);
        const auto yy = static_cast<std::uint64_t>(((year % 100) + 100) % 100);
        TFixedText<64> when;
        when.AppendDecimal(static_cast<std::uint64_t>(year), 4);
        when.Append("-");
        when.AppendDecimal(month, 2);
        when.Append("-");
        when.AppendDecimal(day, 2);
        when.Append(" ");
        when.AppendDecimal(static_cast<std::uint64_t>(seconds / 3600), 2);
        when.Append(":");
        when.AppendDecimal(static_cast<std::uint64_t>(seconds / 60 % 60), 2);
        when.Append(":");
        when.AppendDecimal(static_cast<std::uint64_t>(seconds % 60), 2);

        // <prefix>YYMMDD-HHMMSS-<process>
        TFixedText<512> name;
        name.Append(g_crash.prefix.text, g_crash.prefix.length);
        name.AppendDecimal(yy, 2);
        name.AppendDecimal(month, 2);
        name.AppendDecimal(day, 2);
        name.Append("-");
        name.AppendDecimal(static_cast<std::uint64_t>(seconds / 3600), 2);
        name.AppendDecimal(static_cast<std::uint64_t>(seconds / 60 % 60), 2);
        name.AppendDecimal(static_cast<std::uint64_t>(seconds % 60), 2);
        name.Append("-");
        name.AppendDecimal(static_cast<std::uint64_t>(::getpid()));

        // The acquire pairs with the release in SetCrashReportProject: whoever sees the new index
        // also sees the folder text written before it. No lock is taken here, because the
        // interrupted thread might hold it.
        const int project = g_crash.project.load(std::memory_order_acquire);
        const TFixedText<kPathCapacity>& copyFolder =
            project >= 0 ? g_crash.projects[project] : g_crash.documents;

        TFixedText<kPathCapacity> report;
        report.Append(g_crash.folder.text, g_crash.folder.length);
        report.Append(name.text, name.length);
        report.Append(kRawExtension);
        const bool written =
            WriteWholeFile(report,
                           [&](int fd)
                           {
                               WriteReport(fd, signal, info, context, frames, frameCount,
                                           copyFolder.text, when);
                           });

        // The copy beside the project, under the report's own name.
        bool copied = false;
        if (written && copyFolder.length > 0)
        {
            TFixedText<kPathCapacity> copy;
            copy.Append(copyFolder.text, copyFolder.length);
            copy.Append(name.text, name.length);
            copy.Append(kReadableExtension);
            // The copy holds the raw report's bytes under the readable extension.
            // ShowPendingCrashReports finds it by that name at the next start and replaces its
            // contents with the formatted text.
            copied = WriteWholeFile(copy, [&](int fd) { CopyFileTo(report.text, fd); });
        }

        TFixedText<kPathCapacity + 128> message;
        message.Append("Sorvik ran into a problem (");
        message.Append(SignalName(signal));
        message.Append(written ? "); crash report: " : "); no crash report could be written");
        if (written)
            message.Append(report.text, report.length);
        if (copied)
        {
            message.Append("; copy in ");
            message.Append(copyFolder.text, copyFolder.length);
        }
        message.Append("\n");
        WriteText(STDERR_FILENO, message);
    }
    // The program ends with the signal it had: the default action runs once this returns
    // (a fault repeats, a raised signal stays pending until then).
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
    // The code that was interrupted may be about to test errno, so the calls above must not leave
    // their own value in it.
    errno = savedErrno;
}

// Fills `target` with `text`; false when it does not fit.
template <std::size_t Capacity> bool SetFixed(TFixedText<Capacity>& target, const std::string& text)
{
    // A text that does not fit leaves the target empty rather than cut, since half a folder path
    // could name a different folder.
    target.Clear();
    target.Append(text.data(), text.size());
    if (!target.overflow)
        return true;
    target.Clear();
    return false;
}

std::string WithTrailingSlash(const std::filesystem::path& folder)
{
    // The handler joins folder and file name by plain appending, so the slash has to be there
    // already. An empty folder stays empty: a slash would turn "no folder" into the root folder.
    std::string text = folder.string();
    if (!text.empty() && text.back() != '/')
        text += '/';
    return text;
}

std::string OwnProgramPath()
{
    std::error_code error;
    // An error gives an empty path, and the header line then simply has an empty value.
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

// The report's fixed parts: folder, prefix, header lines, documents folder, clock offset.
void PrepareCrashState(const TCrashReportSetup& setup, const std::filesystem::path& dataFolder,
                       const std::filesystem::path& documents)
{
    // The folder is created now because the handler only opens files and makes no folders.
    const std::filesystem::path folder = GetCrashReportFolder(dataFolder, setup.appName);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    SetFixed(g_crash.folder, WithTrailingSlash(folder));
    SetFixed(g_crash.prefix, GetCrashReportPrefix(setup.appName));
    // A value with a line break would break the report's lines.
    const auto oneLine = [](std::string text)
    {
        std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; },
                        ' ');
        return text;
    };
    // Each entry brings the '\n' that ends the line before it, and the last '\n' closes the
    // header, so the handler can add its own lines directly. The title comes first because the
    // reader checks it before all else.
    std::string header(kCrashReportTitle);
    header += "\nApplication: " + oneLine(setup.appName);
    header += "\nVersion: " + oneLine(setup.versionText);
    header += "\nSupport: " + oneLine(setup.supportEMail);
    header += "\nWeb: " + oneLine(setup.supportUrl);
    header += "\nProgram: " + oneLine(OwnProgramPath());
    header += '\n';
    SetFixed(g_crash.header, header);
    SetFixed(g_crash.documents, documents.empty() ? std::string() : WithTrailingSlash(documents));
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    ::localtime_r(&now, &local);
    // Taken here because localtime_r is not async-signal-safe. The handler just adds the offset,
    // so a change to or from summer time after set-up does not show in its times.
    g_crash.utcOffset = local.tm_gmtoff;
    // The unwinder is loaded by its first use; after this the handler's call only walks.
    void* frames[4];
    ::backtrace(frames, 4);
    g_crash.prepared = true;
}

bool InstallHandlers()
{
    stack_t stack = {};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof g_alternateStack;
    stack.ss_flags = 0;
    bool installed = ::sigaltstack(&stack, nullptr) == 0;
    struct sigaction action = {};
    action.sa_sigaction = &CrashSignalHandler;
    // SA_ONSTACK moves the handler to the alternate stack; after a stack overflow there would be
    // no room left to run it on. SA_SIGINFO selects the three-argument form that brings the
    // fault's details and the register context.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // The sigaction call stands before the "&& installed", so the remaining signals get their
    // handler even after one has failed. The result is true only when the alternate stack and all
    // the handlers were accepted.
    for (const int signal : kHandledSignals)
        installed = ::sigaction(signal, &action, nullptr) == 0 && installed;
    return installed;
}

std::string ReadWholeFile(const std::filesystem::path& path, std::string& error)
{
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code)
    {
        error = code.message();
        return {};
    }
    if (size > kMaxReportSize)
    {
        error = "the report is too large";
        return {};
    }
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The iterators read the stream's buffer directly, so the stream's own state mainly tells
    // whether the file could be opened.
    if (!file && !file.eof())
        error = "the report could not be read";
    return bytes;
}

// Fills the first "%s" of `text` with `first` and the second with `second`.
std::string FillMessage(std::string text, const std::string& first, const std::string& second)
{
    std::size_t at = 0;
    for (const std::string* value : {&first, &second})
    {
        at = text.find("%s", at);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, *value);
        // The search goes on behind the inserted value, so a "%s" inside a file name is left as it
        // is and does not swallow the folder. A text with fewer places than values just ends the
        // loop early.
        at += value->size();
    }
    return text;
}
} // namespace

std::filesystem::path GetUserDataFolder()
{
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask. With neither
    // variable usable the path is empty, and the callers then leave reports alone altogether.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return xdg;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share";
    return {};
}

std::filesystem::path GetCrashReportFolder(const std::filesystem::path& dataFolder,
                                           const std::string& appName)
{
    return dataFolder / appName / "reports";
}

// Blanks are dropped from the file names but not from the folder: "My App" gives the folder "My
// App/reports" and the prefix "MyApp_error_report_".
std::string GetCrashReportPrefix(const std::string& appName)
{
    std::string prefix;
    std::copy_if(appName.begin(), appName.end(), std::back_inserter(prefix),
                 [](char c) { return c != ' '; });
    return prefix + "_error_report_";
}

std::optional<std::time_t> GetCrashReportDate(const std::string& fileName,
                                              const std::string& prefix)
{
    // At least one character must follow the six date digits, as the '-' does in the handler's
    // names.
    if (fileName.size() <= prefix.size() + 6 || fileName.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    int parts[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        const char high = fileName[prefix.size() + 2 * static_cast<std::size_t>(i)];
        const char low = fileName[prefix.size() + 2 * static_cast<std::size_t>(i) + 1];
        if (high < '0' || high > '9' || low < '0' || low > '9')
            return std::nullopt;
        parts[i] = (high - '0') * 10 + (low - '0');
    }
    // A coarse check only: 30 February passes, and mktime then moves it on into March.
    if (parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31)
        return std::nullopt;
    std::tm date = {};
    // The two digits are read as a year from 2000 to 2099, since tm_year counts from 1900:
    // "250314" gives tm_year 125, tm_mon 2 and tm_mday 14, local midnight of 14 March 2025. The -1
    // in tm_isdst below leaves it to mktime whether summer time applied.
    date.tm_year = 100 + parts[0];
    date.tm_mon = parts[1] - 1;
    date.tm_mday = parts[2];
    date.tm_isdst = -1;
    const std::time_t midnight = std::mktime(&date);
    if (midnight == static_cast<std::time_t>(-1))
        return std::nullopt;
    return midnight;
}

int PurgeOldCrashReports(const std::filesystem::path& dataFolder, const std::string& appName,
                         std::time_t now)
{
    if (dataFolder.empty())
        return 0;
    const std::string prefix = GetCrashReportPrefix(appName);
    int deleted = 0;
    std::error_code error;
    // A folder that does not exist sets the error, so the loop ends before its first pass and the
    // result is 0.
    for (std::filesystem::directory_iterator it(GetCrashReportFolder(dataFolder, appName), error),
         end;
         !error && it != end; it.increment(error))
    {
        const std::optional<std::time_t> date =
            GetCrashReportDate(it->path().filename().string(), prefix);
        std::error_code removeError;
        // Names without a valid date are kept. The extension plays no part, so raw and readable
        // reports age alike, and the age counts from midnight of the report's day, not from the
        // time of the crash.
        if (date && now - *date > kCrashReportLifetime &&
            std::filesystem::remove(it->path(), removeError))
            ++deleted;
    }
    return deleted;
}

std::vector<TCrashReportNotice> ShowPendingCrashReports(const TCrashReportSetup& setup)
{
    const std::filesystem::path dataFolder =
        setup.dataFolder.empty() ? GetUserDataFolder() : setup.dataFolder;
    std::vector<TCrashReportNotice> notices;
    if (dataFolder.empty())
        return notices;
    const std::filesystem::path folder = GetCrashReportFolder(dataFolder, setup.appName);
    const std::string prefix = GetCrashReportPrefix(setup.appName);
    std::vector<std::filesystem::path> pending;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
    {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0 && it->path().extension() == kRawExtension)
            pending.push_back(it->path());
    }
    // The names share the prefix and go on with YYMMDD-HHMMSS, so sorting by name shows the
    // reports oldest first.
    std::sort(pending.begin(), pending.end());

    for (const std::filesystem::path& raw : pending)
    {
        std::string cause;
        const std::string bytes = ReadWholeFile(raw, cause);
        std::string readable;
        std::filesystem::path copyFolder;
        if (cause.empty())
        {
            if (const std::optional<TCrashReport> report = ParseCrashReport(bytes, cause))
            {
                readable = FormatReadableCrashReport(*report, ResolveCrashFrames(*report));
                copyFolder = report->GetValue(kCrashKeyCopy);
            }
        }
        // Formatted text always begins with the title, so an empty one means that reading or
        // parsing failed and that the cause is set.
        if (readable.empty())
        {
            // Kept as it is, with what was wrong: the support needs the bytes more than we do.
            readable = "This crash report could not be read (" + cause + "); its bytes follow.\n";
            readable += bytes.substr(0, static_cast<std::size_t>(kMaxReportSize));
        }

        TCrashReportNotice notice;
        notice.reportPath = std::filesystem::path(raw).replace_extension(kReadableExtension);
        std::string writeCause;
        if (!WriteFileReplacing(notice.reportPath.string(), readable, writeCause))
            continue; // the raw report stays for a later start
        // The copy beside the project becomes readable too; without one the message names
        // the report folder.
        const std::filesystem::path copy =
            copyFolder.empty() ? std::filesystem::path()
                               : copyFolder / notice.reportPath.filename();
        std::error_code copyError;
        // An existing copy is updated but none is created: the project may have been moved or
        // deleted since the crash, or the handler may have failed to write there.
        if (!copy.empty() && std::filesystem::is_regular_file(copy, copyError) &&
            WriteFileReplacing(copy.string(), readable, writeCause))
            notice.copyFolder = copy.parent_path();
        else
            notice.copyFolder = folder;
        // Removed only after the readable report has been written; otherwise the same crash would
        // be announced again at the next start.
        std::filesystem::remove(raw, copyError);

        notice.message = FillMessage(LoadResString(kCrashReportMessageId).GetString(),
                                     notice.reportPath.filename().string(),
                                     notice.copyFolder.string());
        if (setup.showMessage)
            setup.showMessage(notice.message);
        notices.push_back(std::move(notice));
    }
    return notices;
}

// Old reports are purged first, then the state is prepared and the handlers are installed, since
// they need that state. Pending reports are read last, so that a crash while reading them is
// itself reported. The result is false as well when there is no data folder or the set-up asks for
// no handlers, and pending reports are still shown in the latter case.
bool InstallCrashReporting(const TCrashReportSetup& setup)
{
    const std::filesystem::path dataFolder =
        setup.dataFolder.empty() ? GetUserDataFolder() : setup.dataFolder;
    const std::time_t now = std::time(nullptr);
    for (const std::string& name : setup.purgedNames)
        PurgeOldCrashReports(dataFolder, name, now);

    bool installed = false;
    if (!dataFolder.empty())
    {
        PrepareCrashState(setup, dataFolder, setup.documentsFolder);
        if (setup.installHandlers)
            installed = InstallHandlers();
    }
    ShowPendingCrashReports(setup);
    return installed;
}

std::string GetCrashReportCopyFolder()
{
    const std::lock_guard lock(g_projectMutex);
    const int project = g_crash.project.load(std::memory_order_acquire);
    const TFixedText<kPathCapacity>& folder =
        project >= 0 ? g_crash.projects[project] : g_crash.documents;
    // Copied under the lock, because a later SetCrashReportProject may refill this very buffer.
    return std::string(folder.text, folder.length);
}

void SetCrashReportProject(const std::string& projectPath)
{
    // The folder is the path up to its last separator; a path without one has no folder.
    const std::size_t separator = projectPath.find_last_of("/\\");
    const std::lock_guard lock(g_projectMutex);
    if (separator == std::string::npos)
    {
        g_crash.project.store(-1, std::memory_order_release);
        return;
    }
    // Both separators count, and the last one becomes '/': "/work/p/a.prj" gives "/work/p/", and
    // "p\a.prj" gives "p/". The handler can then append the file name directly.
    std::string folder = projectPath.substr(0, separator + 1);
    folder.back() = '/';
    // The buffer the handler is not told about is filled, then becomes the one it reads.
    const int next = g_crash.project.load(std::memory_order_relaxed) == 0 ? 1 : 0;
    if (!SetFixed(g_crash.projects[next], folder))
    {
        // A folder too long for the buffer counts as no project, so the copy goes to the documents
        // folder, if there is one.
        g_crash.project.store(-1, std::memory_order_release);
        return;
    }
    g_crash.project.store(next, std::memory_order_release);
}
