// CProfileStore: the per-user settings of one program, in place of the registry profile.
// It keeps the profile's shape (sections holding named strings, 32-bit integers and binary
// values, names compared without regard to ASCII case) in one JSON file per program:
// <config folder>/Orvo Research Corp./<program>/profile.json, the config folder being
// $XDG_CONFIG_HOME or ~/.config. A program may open another program's store by its name.
//
// The file is read when the store is opened and again whenever another process has replaced
// it. Each write takes the folder's lock, applies the one change to the file as it is on disk
// (so concurrent writers of different values lose nothing) and replaces the file atomically:
// temporary file in the same folder, flush to disk, rename. A file that cannot be read is
// renamed aside with a ".damaged" suffix, the defaults are used, and the user is told once.
// A store object is used by one thread at a time; stores in several processes may share a file.
#pragma once

#include "platform/CString.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

/// String ids of the store's messages; %1 and the following are filled in.
inline constexpr unsigned int IDS_PROFILE_DAMAGED_KEPT = 61824; ///< file, reason, kept as
inline constexpr unsigned int IDS_PROFILE_DAMAGED = 61825;      ///< file, reason
inline constexpr unsigned int IDS_PROFILE_WRITE_FAILED = 61826; ///< file, reason

class CProfileStore
{
public:
    enum class EAccess
    {
        ReadWrite,
        ReadOnly,
    };

    /// The maker's folder below the configuration folder, holding one folder per program.
    static constexpr const char* kMakerFolder = "Orvo Research Corp.";
    static constexpr const char* kFileName = "profile.json";

    /// $XDG_CONFIG_HOME when it is an absolute path, otherwise the home folder's ".config".
    static std::filesystem::path GetDefaultConfigFolder();

    /// Opens the store of `programName` ("Sorvik", "Quenvale") below `configFolder`, or below
    /// the default configuration folder when that is empty. Throws std::invalid_argument for
    /// a name that is not a plain folder name. Nothing is created until the first write.
    explicit CProfileStore(std::string_view programName, EAccess access = EAccess::ReadWrite,
                           const std::filesystem::path& configFolder = {});
    ~CProfileStore();
    CProfileStore(CProfileStore&&) noexcept;
    CProfileStore& operator=(CProfileStore&&) noexcept;

    const CString& GetProgramName() const;
    bool IsReadOnly() const;
    const std::filesystem::path& GetFilePath() const;

    /// The string value; `defaultValue` (empty when null) when absent or not a string.
    CString GetProfileString(const char* section, const char* entry,
                             const char* defaultValue = nullptr) const;
    /// Sets a string value. A null `value` deletes the entry; a null `entry` deletes the
    /// whole section. False when the store is read-only or the file could not be written.
    [[nodiscard]] bool WriteProfileString(const char* section, const char* entry,
                                          const char* value);

    /// The integer value as written (a 32-bit word); `defaultValue` when absent or not an
    /// integer.
    unsigned int GetProfileInt(const char* section, const char* entry, int defaultValue) const;
    [[nodiscard]] bool WriteProfileInt(const char* section, const char* entry, int value);

    /// The bytes of a binary value (possibly none); false with `data` emptied when absent or
    /// not binary.
    bool GetProfileBinary(const char* section, const char* entry,
                          std::vector<std::uint8_t>& data) const;
    [[nodiscard]] bool WriteProfileBinary(const char* section, const char* entry,
                                          std::span<const std::uint8_t> data);

    /// Deleting what is not there succeeds: afterwards it is absent either way.
    [[nodiscard]] bool DeleteEntry(const char* section, const char* entry);
    [[nodiscard]] bool DeleteSection(const char* section);

    std::vector<CString> GetSectionNames() const;
    std::vector<CString> GetEntryNames(const char* section) const;

private:
    class CImpl;
    std::unique_ptr<CImpl> m_impl;
};
