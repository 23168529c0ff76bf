// The profile store: its JSON file form, loading with damage handling, and the locked
// read-change-replace cycle of every write.
//
// File form: one object whose members are the sections; each section an object whose
// members are the values: a JSON string for a string, an integer number for an integer,
// and {"Binary": "<lowercase hex>"} for a binary value.
#include "platform/CProfileStore.h"

#include "platform/CFileReplacement.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/NumberText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/// Bigger files are not ours: a profile holds settings of a few kilobytes.
constexpr off_t kMaxFileSize = 64 * 1024 * 1024;

// Folds the 26 ASCII capitals and leaves other bytes alone, so the bytes of a UTF-8 character are
// not altered and the result does not depend on the locale: 'G' becomes 'g', while a capital
// umlaut stays different from its small form.
char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Registry names compare without regard to case; the first spelling written is kept.
struct TNoCaseLess
{
    // Orders by the first differing folded byte, taken as unsigned so that UTF-8 bytes sort after
    // ASCII. When one name begins the other, the shorter comes first: "Grid" sorts before "GRIDS",
    // while "Grid" and "GRID" are one key. The maps also iterate in this order, which therefore
    // becomes the order in the file and in the name lists.
    bool operator()(const CString& a, const CString& b) const
    {
        const std::string& x = a.str();
        const std::string& y = b.str();
        const size_t n = std::min(x.size(), y.size());
        for (size_t i = 0; i < n; ++i)
        {
            const char cx = AsciiLower(x[i]);
            const char cy = AsciiLower(y[i]);
            if (cx != cy)
                return static_cast<unsigned char>(cx) < static_cast<unsigned char>(cy);
        }
        return x.size() < y.size();
    }
};

using TBytes = std::vector<std::uint8_t>;
using TValue = std::variant<CString, std::uint32_t, TBytes>;
using TSection = std::map<CString, TValue, TNoCaseLess>;
using TSections = std::map<CString, TSection, TNoCaseLess>;

/// Which version of the file we hold: a replaced file has another inode, size or time.
struct TFileId
{
    // False with all else zero stands for "no file". Refresh relies on this: a default TFileId
    // equals the loaded id of a missing file, so nothing is read again.
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    time_t seconds = 0;
    // Tells apart two versions written within the same second that happen to have the same size.
    long nanoseconds = 0;

    static TFileId Of(const struct stat& st)
    {
        return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    }
    bool operator==(const TFileId&) const = default;
};

// The result of LoadFile. Sections hold data in the Good state and are empty otherwise, so Adopt
// can take them over without looking at the state first.
struct TLoaded
{
    enum class EState
    {
        Missing,
        Good,
        Damaged,
    };
    EState state = EState::Missing;
    TSections sections;
    TFileId id;
    std::string reason; ///< why a damaged file could not be used
};

// Owns one descriptor. In ModifyLocked its destructor also ends the folder's lock, since a flock
// lasts until the descriptor that holds it is closed.
class CFd
{
public:
    explicit CFd(int fd = -1) : m_fd(fd) {}
    ~CFd() { Close(); }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    int Close()
    {
        const int result = m_fd >= 0 ? ::close(m_fd) : 0;
        // Forgotten even when close reports an error: Linux has freed the number by then, and a
        // second close could hit a file that another thread has just opened.
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

std::string ErrnoText(int error)
{
    return std::strerror(error);
}

// Two lowercase digits for each byte, high half first: 0x3F gives 3 and 15, written "3f". FromHex
// reverses it.
std::string ToHex(const TBytes& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes)
    {
        hex += digits[b >> 4];
        hex += digits[b & 0xF];
    }
    return hex;
}

// False for an odd length or a character that is no hex digit; `bytes` may then be partly filled
// and must be dropped, as FromJson does. An empty string is valid and gives an empty value.
bool FromHex(const std::string& hex, TBytes& bytes)
{
    if (hex.size() % 2 != 0)
        return false;
    bytes.resize(hex.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        const int high = HexDigitValue(hex[2 * i]);
        const int low = HexDigitValue(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        // For "3f" this is 3 << 4 | 15, that is 48 + 15 = 63.
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return true;
}

/// Turns the parsed file into sections; false, with the reason, when its shape is not ours.
bool FromJson(const nlohmann::json& root, TSections& sections, std::string& reason)
{
    if (!root.is_object())
    {
        reason = "not a JSON object";
        return false;
    }
    for (const auto& [sectionName, members] : root.items())
    {
        if (!members.is_object())
        {
            reason = "section \"" + sectionName + "\" is not an object";
            return false;
        }
        // Section names that differ only in case land in the same section here, so their entries
        // are merged. insert_or_assign below then keeps the first spelling of an entry and the
        // last value.
        TSection& section = sections[CString(sectionName)];
        for (const auto& [name, value] : members.items())
        {
            // Integers are held as 32 unsigned bits. A file may give them as 0 to 4294967295 or as
            // a negative number down to INT32_MIN, so -1 and 4294967295 both load as 0xFFFFFFFF.
            // Anything beyond that range falls through to the refusal at the end instead of being
            // cut off.
            const CString entry(name);
            if (value.is_string())
                section.insert_or_assign(entry, CString(value.get<std::string>()));
            else if (value.is_number_unsigned() && value.get<std::uint64_t>() <= 0xFFFFFFFFu)
                section.insert_or_assign(entry,
                                         static_cast<std::uint32_t>(value.get<std::uint64_t>()));
            else if (value.is_number_integer() && !value.is_number_unsigned() &&
                     value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= 0)
                section.insert_or_assign(entry,
                                         static_cast<std::uint32_t>(
                                             static_cast<std::int32_t>(value.get<std::int64_t>())));
            else if (value.is_object() && value.size() == 1 && value.contains("Binary") &&
                     value["Binary"].is_string())
            {
                TBytes bytes;
                if (!FromHex(value["Binary"].get<std::string>(), bytes))
                {
                    reason = "value \"" + name + "\" has bad binary data";
                    return false;
                }
                section.insert_or_assign(entry, std::move(bytes));
            }
            else
            {
                // One bad value refuses the whole file. Skipping it would lose it silently at the
                // next write, which stores just what was loaded.
                reason = "value \"" + name + "\" in section \"" + sectionName +
                         "\" is not a string, 32-bit integer or binary value";
                return false;
            }
        }
    }
    return true;
}

std::string ToJsonText(const TSections& sections)
{
    // The ordered variant keeps members as they are inserted, so the file follows the order of
    // TNoCaseLess rather than a sorting by plain bytes.
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    for (const auto& [sectionName, section] : sections)
    {
        nlohmann::ordered_json& members = root[sectionName.str()];
        // Makes the section an object even when it has no entries. Left as it is created it would
        // be null, and FromJson would refuse the file at the next load.
        members = nlohmann::ordered_json::object();
        for (const auto& [name, value] : section)
        {
            // Numbers are written unsigned: a value loaded as -5 goes back as 4294967291, which
            // loads to the same 32 bits.
            if (const auto* text = std::get_if<CString>(&value))
                members[name.str()] = text->str();
            else if (const auto* number = std::get_if<std::uint32_t>(&value))
                members[name.str()] = *number;
            else
                members[name.str()] = {{"Binary", ToHex(std::get<TBytes>(value))}};
        }
    }
    // Text is UTF-8 in memory; a stray invalid byte is stored as U+FFFD rather than failing.
    return root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// Never throws for bad JSON. A missing file is a normal state with no sections, while any other
// failure to open, read or understand it comes back as Damaged with a reason for the user.
TLoaded LoadFile(const std::filesystem::path& path)
{
    TLoaded loaded;
    CFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsOpen())
    {
        if (errno == ENOENT)
            return loaded;
        loaded.state = TLoaded::EState::Damaged;
        loaded.reason = ErrnoText(errno);
        // The file exists but cannot be opened. Its id is still wanted: Refresh compares against
        // it, so the failed load is not repeated at each access, and FirstReportOf uses it to
        // report the file once.
        struct stat st = {};
        if (::stat(path.c_str(), &st) == 0)
            loaded.id = TFileId::Of(st);
        return loaded;
    }
    struct stat st = {};
    if (::fstat(fd.Get(), &st) != 0)
    {
        loaded.state = TLoaded::EState::Damaged;
        loaded.reason = ErrnoText(errno);
        return loaded;
    }
    // Taken from the open descriptor, so the id belongs to the very content read below, even if
    // another process replaces the path in the meantime.
    loaded.id = TFileId::Of(st);
    // Damaged until proved otherwise: each early return below then needs to set just the reason,
    // and Good is set after the last step.
    loaded.state = TLoaded::EState::Damaged;
    if (!S_ISREG(st.st_mode))
    {
        loaded.reason = "not a regular file";
        return loaded;
    }
    // Checked before the buffer is allocated, since its size comes straight from the file.
    if (st.st_size > kMaxFileSize)
    {
        loaded.reason = "file too large";
        return loaded;
    }
    std::string text(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    // A read may deliver less than asked for, so it goes on until the size is reached. If the file
    // has shrunk since fstat, read gives 0 and the text is cut to what came.
    while (done < text.size())
    {
        const ssize_t n = ::read(fd.Get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            loaded.reason = ErrnoText(errno);
            return loaded;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    text.resize(done);
    try
    {
        if (!FromJson(nlohmann::json::parse(text), loaded.sections, loaded.reason))
        {
            // FromJson may have filled some sections before it met the bad value; a half-read
            // profile must not be used.
            loaded.sections.clear();
            return loaded;
        }
    }
    catch (const nlohmann::json::exception& e)
    {
        // Drop the library's "[json.exception.parse_error.101] " tag; the rest says where.
        const std::string what = e.what();
        // The search runs backwards from the first space, so a "] " later in the message is not
        // taken for the end of the tag. In the tag quoted above the space is at index 32 and "] "
        // is found at 31, so the text from index 33 on is kept.
        const size_t tagEnd = what.rfind("] ", what.find(' '));
        loaded.reason = tagEnd == std::string::npos ? what : what.substr(tagEnd + 2);
        return loaded;
    }
    loaded.state = TLoaded::EState::Good;
    return loaded;
}

/// Writes `bytes` to a temporary file beside `path`, flushes it and renames it over `path`.
/// On failure the old file stays as it was, no temporary file remains, and errno tells why.
bool ReplaceFile(const std::filesystem::path& path, const std::string& bytes, TFileId& written)
{
    std::error_code ec;
    // Must be asked before the replacement, as afterwards the path exists in either case.
    const bool existed = std::filesystem::exists(path, ec);
    struct stat st = {};
    int error = 0;
    {
        // The inner block ends the replacement object before errno is set below, so its cleanup
        // cannot overwrite the error meant for the caller.
        CFileReplacement file(path.string());
        // A new profile is the user's own; a replaced one keeps the permissions it was given.
        const bool ok = file.IsOpen() && (existed || ::fchmod(file.GetDescriptor(), 0600) == 0) &&
                        file.Write(bytes) && ::fstat(file.GetDescriptor(), &st) == 0 &&
                        file.Commit();
        // The replacement's own error goes first; errno serves for the fchmod and fstat calls made
        // here.
        if (!ok)
            error = file.GetErrorCode() != 0 ? file.GetErrorCode() : errno;
    }
    if (error != 0)
    {
        errno = error;
        return false;
    }
    // The status was taken from the temporary file after its last write. A rename keeps inode,
    // size and modification time, so this id matches what Refresh will see at the path.
    written = TFileId::Of(st);
    return true;
}

/// Renames a damaged file to "<name>.damaged" (or "<name>.damaged-2", ... when taken) and
/// gives the new path; empty when it could not be moved.
std::filesystem::path SetAside(const std::filesystem::path& path)
{
    // Tries one name after another while they are taken, and gives up after 100 or at the first
    // other error. Earlier damaged files are thus kept, not overwritten.
    for (int n = 1; n <= 100; ++n)
    {
        std::filesystem::path target = path;
        target += n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno == EEXIST)
            continue;
        if (errno == EINVAL || errno == ENOSYS)
        {
            // The file system cannot refuse to replace; check first instead.
            std::error_code ec;
            if (std::filesystem::exists(target, ec))
                continue;
            if (::rename(path.c_str(), target.c_str()) == 0)
                return target;
        }
        return {};
    }
    return {};
}

// Takes the text from the string table, or the English fallback when the id has no string there,
// and puts the arguments in for %1, %2 and so on in their order.
CString MessageText(unsigned int id, const char* fallback, std::initializer_list<CString> args)
{
    CString text;
    if (!LoadResString(id, text))
        text = fallback;
    int n = 1;
    for (const CString& arg : args)
        text.Replace(FormatString("%%%d", n++), arg);
    return text;
}

/// Damaged files already reported by this process, so that stores opened again (the viewer
/// opens the modeller's store read-only at each access) do not repeat the message.
bool FirstReportOf(const std::filesystem::path& path, const TFileId& id)
{
    static std::mutex lock;
    static std::set<std::string> reported;
    // The id is part of the key, so a file that is damaged again later, with another inode, size
    // or time, gets a new message.
    const std::string key = path.string() + '|' + std::to_string(id.device) + ':' +
                            std::to_string(id.inode) + ':' + std::to_string(id.size) + ':' +
                            std::to_string(id.seconds) + '.' + std::to_string(id.nanoseconds);
    const std::lock_guard guard(lock);
    // The second member is true when the key was not in the set yet, so asking also marks the file
    // as reported.
    return reported.insert(key).second;
}

// The name becomes one folder below the maker's folder. A separator or ".." would lead elsewhere;
// the explicit length 3 is needed to include the null character in the search, as a plain literal
// would end before it.
bool IsPlainFolderName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}
} // namespace

// The store's state. The getters of the store are const for their callers, but they refresh
// this cache from the file when another process has replaced it.
class CProfileStore::CImpl
{
public:
    // Throws for a bad program name before the disk is touched. Otherwise it loads the file at
    // once, so damage is reported on opening; the folder is not created until the first write.
    CImpl(std::string_view programName, EAccess access, const std::filesystem::path& configFolder)
        : m_programName(programName), m_readOnly(access == EAccess::ReadOnly)
    {
        if (!IsPlainFolderName(programName))
            throw std::invalid_argument("bad program name for a profile store: \"" +
                                        std::string(programName) + "\"");
        const std::filesystem::path base =
            configFolder.empty() ? GetDefaultConfigFolder() : configFolder;
        m_folder = base / kMakerFolder / std::string(programName);
        m_path = m_folder / kFileName;
        Refresh();
        ShowMessages();
    }

    const CString m_programName;
    const bool m_readOnly;
    std::filesystem::path m_folder;
    std::filesystem::path m_path;

    /// The sections as of the last read or write, refreshed first when the file changed.
    const TSections& Current()
    {
        Refresh();
        ShowMessages();
        return m_sections;
    }

    // Null when a name is null, the section or entry is missing, or the store holds nothing. The
    // pointer leads into m_sections and may dangle after the next access that refreshes or writes,
    // so the getters copy the value at once.
    const TValue* Find(const char* section, const char* entry)
    {
        if (!section || !entry)
            return nullptr;
        const TSections& sections = Current();
        const auto s = sections.find(CString(section));
        if (s == sections.end())
            return nullptr;
        const auto e = s->second.find(CString(entry));
        return e == s->second.end() ? nullptr : &e->second;
    }

    /// Applies `change` to the file as it is now on disk, under the folder's lock.
    template <typename F> bool Modify(F change)
    {
        if (m_readOnly)
            return false;
        // The lock is gone when this returns. Messages come after it, as a box left open on the
        // screen would otherwise block other processes that want to write.
        const bool ok = ModifyLocked(change);
        ShowMessages();
        return ok;
    }

private:
    TSections m_sections;
    TFileId m_loadedId;
    bool m_writeFailureReported = false;
    std::vector<CString> m_messages; ///< shown once no lock is held

    // Costs one stat while the file is unchanged. A deleted file gives the default id, which
    // differs from the loaded one, so the load then finds it missing and empties the sections.
    void Refresh()
    {
        struct stat st = {};
        TFileId current;
        if (::stat(m_path.c_str(), &st) == 0)
            current = TFileId::Of(st);
        if (current == m_loadedId)
            return;
        Adopt(LoadFile(m_path));
    }

    /// Takes what was read from disk; a damaged file is set aside and reported.
    void Adopt(TLoaded loaded)
    {
        // Remembered for a damaged file as well: if it stays in place, it is not read again until
        // it changes.
        m_loadedId = loaded.id;
        m_sections = std::move(loaded.sections);
        if (loaded.state != TLoaded::EState::Damaged)
            return;
        // A read-only store leaves the file where it is, for the program that owns it to deal
        // with.
        const std::filesystem::path keptAs =
            m_readOnly ? std::filesystem::path() : SetAside(m_path);
        if (!keptAs.empty())
            m_loadedId = TFileId(); // the file is gone now
        // Uses the id that was read, as m_loadedId may have just been reset.
        if (!FirstReportOf(m_path, loaded.id))
            return;
        if (keptAs.empty())
            m_messages.push_back(MessageText(
                IDS_PROFILE_DAMAGED,
                "The settings file\n%1\ncould not be read (%2).\nThe default settings are used.",
                {m_path.c_str(), loaded.reason}));
        else
            m_messages.push_back(MessageText(IDS_PROFILE_DAMAGED_KEPT,
                                             "The settings file\n%1\ncould not be read (%2).\n"
                                             "It has been kept as\n%3\nand the default settings "
                                             "are used.",
                                             {m_path.c_str(), loaded.reason, keptAs.c_str()}));
    }

    template <typename F> bool ModifyLocked(F change)
    {
        std::error_code ec;
        // Its error is not acted on here, because the open below decides; it then gives the reason
        // if both fail.
        std::filesystem::create_directories(m_folder, ec);
        // The lock is taken on the folder because each write replaces the file by a new inode: a
        // lock on the old file would not keep out a process that opens the new one.
        CFd folder(::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folder.IsOpen())
            return WriteFailed(ec ? ec.message() : ErrnoText(errno));
        // Waits as long as another process holds the lock; a signal merely restarts the wait.
        while (::flock(folder.Get(), LOCK_EX) != 0)
            if (errno != EINTR)
                return WriteFailed(ErrnoText(errno));

        // Read again under the lock even when the cache looks current. If two programs each change
        // a different entry, the second one starts from the first one's result and both changes
        // survive.
        Adopt(LoadFile(m_path));
        // The change is made on a copy, so after a failed write the cache still shows what was
        // loaded and not a setting that never reached the disk.
        TSections changed = m_sections;
        change(changed);
        // Writing an equal value or deleting something that is not there succeeds without
        // replacing the file, so other processes have nothing to reload.
        if (changed == m_sections)
            return true;
        TFileId written;
        if (!ReplaceFile(m_path, ToJsonText(changed), written))
            return WriteFailed(ErrnoText(errno));
        m_sections = std::move(changed);
        // Spares the next Refresh from reading back what was just written.
        m_loadedId = written;
        return true;
    }

    // Answers false so that callers can return it directly. The user is told once per store
    // object, as each further setting would probably fail for the same reason.
    bool WriteFailed(const std::string& reason)
    {
        if (!m_writeFailureReported)
        {
            m_writeFailureReported = true;
            m_messages.push_back(MessageText(IDS_PROFILE_WRITE_FAILED,
                                             "The settings could not be saved to\n%1\n(%2).",
                                             {m_path.c_str(), reason}));
        }
        return false;
    }

    void ShowMessages()
    {
        std::vector<CString> messages;
        // Emptied before the first box is shown: if showing it leads back into the store, the same
        // messages do not appear again.
        messages.swap(m_messages);
        for (const CString& text : messages)
            AfxMessageBox(text, MB_OK | MB_ICONWARNING);
    }
};

// Takes XDG_CONFIG_HOME as it stands when it is an absolute path; a relative one is ignored, as
// the XDG rules demand. Otherwise ".config" is added to the home folder, which comes from HOME,
// then from the user database, then falls back to /tmp: HOME=/home/user gives /home/user/.config.
std::filesystem::path CProfileStore::GetDefaultConfigFolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
    {
        const struct passwd* user = ::getpwuid(::getuid());
        home = user && user->pw_dir ? user->pw_dir : "/tmp";
    }
    return std::filesystem::path(home) / ".config";
}

CProfileStore::CProfileStore(std::string_view programName, EAccess access,
                             const std::filesystem::path& configFolder)
    : m_impl(std::make_unique<CImpl>(programName, access, configFolder))
{
}

// Defaulted here and not in the class, because destroying the unique_ptr needs the complete CImpl.
CProfileStore::~CProfileStore() = default;
// A store that was moved from has no CImpl, and the methods use it without a check, so it may just
// be destroyed or assigned to.
CProfileStore::CProfileStore(CProfileStore&&) noexcept = default;
CProfileStore& CProfileStore::operator=(CProfileStore&&) noexcept = default;

const CString& CProfileStore::GetProgramName() const
{
    return m_impl->m_programName;
}

bool CProfileStore::IsReadOnly() const
{
    return m_impl->m_readOnly;
}

const std::filesystem::path& CProfileStore::GetFilePath() const
{
    return m_impl->m_path;
}

// A value of another type counts as absent: an entry stored as an integer gives the default here,
// not its digits.
CString CProfileStore::GetProfileString(const char* section, const char* entry,
                                        const char* defaultValue) const
{
    const TValue* value = m_impl->Find(section, entry);
    if (const auto* text = value ? std::get_if<CString>(value) : nullptr)
        return *text;
    return CString(defaultValue);
}

bool CProfileStore::WriteProfileString(const char* section, const char* entry, const char* value)
{
    // Null is a command, not a value: a null entry deletes the whole section, whatever `value` is,
    // and a null value deletes the entry. An empty string, by contrast, is stored.
    if (!entry)
        return DeleteSection(section);
    if (!value)
        return DeleteEntry(section, entry);
    if (!section)
        return false;
    return m_impl->Modify(
        [&](TSections& sections)
        { sections[CString(section)].insert_or_assign(CString(entry), CString(value)); });
}

// The 32 bits come back unsigned, so a stored or default -1 is returned as 4294967295; converting
// it to int restores the sign.
unsigned int CProfileStore::GetProfileInt(const char* section, const char* entry,
                                          int defaultValue) const
{
    const TValue* value = m_impl->Find(section, entry);
    if (const auto* number = value ? std::get_if<std::uint32_t>(value) : nullptr)
        return *number;
    return static_cast<unsigned int>(defaultValue);
}

bool CProfileStore::WriteProfileInt(const char* section, const char* entry, int value)
{
    if (!section || !entry)
        return false;
    return m_impl->Modify(
        [&](TSections& sections)
        {
            sections[CString(section)].insert_or_assign(CString(entry),
                                                        static_cast<std::uint32_t>(value));
        });
}

// The result tells an empty binary value (true) from a missing entry or one of another type
// (false); `data` is empty in both cases.
bool CProfileStore::GetProfileBinary(const char* section, const char* entry,
                                     std::vector<std::uint8_t>& data) const
{
    const TValue* value = m_impl->Find(section, entry);
    if (const auto* bytes = value ? std::get_if<TBytes>(value) : nullptr)
    {
        data = *bytes;
        return true;
    }
    data.clear();
    return false;
}

bool CProfileStore::WriteProfileBinary(const char* section, const char* entry,
                                       std::span<const std::uint8_t> data)
{
    if (!section || !entry)
        return false;
    return m_impl->Modify(
        [&](TSections& sections) {
            // An empty span is stored as an entry with no bytes; it does not delete the entry.
            sections[CString(section)].insert_or_assign(CString(entry),
                                                        TBytes(data.begin(), data.end()));
        });
}

// True also when there was nothing to delete. A section that loses its last entry stays in the
// file as an empty object; DeleteSection removes it.
bool CProfileStore::DeleteEntry(const char* section, const char* entry)
{
    if (!section || !entry)
        return false;
    return m_impl->Modify(
        [&](TSections& sections)
        {
            // Looked up with find, since operator[] would add an empty section for an unknown name
            // and so cause a write.
            const auto s = sections.find(CString(section));
            if (s != sections.end())
                s->second.erase(CString(entry));
        });
}

bool CProfileStore::DeleteSection(const char* section)
{
    if (!section)
        return false;
    return m_impl->Modify([&](TSections& sections) { sections.erase(CString(section)); });
}

// Names come in the spelling that was stored, sorted without regard to ASCII case; sections
// without entries are included.
std::vector<CString> CProfileStore::GetSectionNames() const
{
    std::vector<CString> names;
    for (const auto& [name, section] : m_impl->Current())
        names.push_back(name);
    return names;
}

// An unknown section gives an empty list, just as one without entries does.
std::vector<CString> CProfileStore::GetEntryNames(const char* section) const
{
    std::vector<CString> names;
    if (!section)
        return names;
    const TSections& sections = m_impl->Current();
    const auto s = sections.find(CString(section));
    if (s != sections.end())
        for (const auto& [name, value] : s->second)
            names.push_back(name);
    return names;
}
