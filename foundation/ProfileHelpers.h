// Settings kept in the program's profile store beyond strings and integers: binary values
// copied into a caller's buffer or taken as owned blobs, objects serialised in the archive
// format (class tag and data), and window placements as a text of eleven integers.
#pragma once

#include "platform/CString.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CObject;
class CProfileStore;
struct CRuntimeClass;

/// The bytes of a binary profile value or of a serialised object, owned; empty when there is
/// none.
struct TProfileBlob
{
    std::vector<std::uint8_t> bytes;

    bool IsEmpty() const { return bytes.empty(); }
    const std::uint8_t* GetFirst() const { return bytes.data(); }
    std::size_t GetSize() const { return bytes.size(); }
};

/// The length field of a filled-in placement (the platform structure's size).
inline constexpr unsigned int kWindowPlacementLength = 44;

/// A window's placement, with the fields of the platform's structure.
struct WINDOWPLACEMENT
{
    struct TPoint
    {
        int x = 0;
        int y = 0;
        bool operator==(const TPoint&) const = default;
    };
    struct TRect
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        bool operator==(const TRect&) const = default;
    };

    /// The structure's size in the platform's form: 44 in a filled-in placement.
    unsigned int length = 0;
    unsigned int flags = 0;
    unsigned int showCmd = 0;
    TPoint ptMinPosition;
    TPoint ptMaxPosition;
    TRect rcNormalPosition;

    bool operator==(const WINDOWPLACEMENT&) const = default;
};

/// The packed version (major << 24 | minor << 16 | build) of the program that last wrote the
/// profile, from "CurrentVersion"/"VersionNumber"; 0 when missing. Each program's settings
/// are read only when that version is one it knows.
std::uint32_t GetProfileVersion(const CProfileStore& profile);

/// Copies a binary value to the start of `buffer`. False, with the buffer untouched, when the
/// value is absent or longer than the buffer.
bool GetProfileBinaryTo(const CProfileStore& profile, const char* section, const char* entry,
                        std::span<std::uint8_t> buffer);

/// The binary value as a blob; false (the blob emptied) when it is absent.
bool GetProfileBlob(const CProfileStore& profile, const char* section, const char* entry,
                    TProfileBlob& blob);
/// Gives the blob's memory back; the blob is empty afterwards.
void FreeProfileBlob(TProfileBlob& blob);

/// Reads one object from the blob (class tag and data, as WriteObjectToBlob writes them): of
/// `requested` or a class derived from it, or with null of any registered class. A stored
/// object of another class is refused by its class tag, before its reader runs. The object is
/// new and the caller's; it may be null when a null object was stored. Any error while
/// reading gives false with a null object, as does a reference-counted object: the archive
/// it was read through frees it when the read ends, so it cannot be handed out bare.
[[nodiscard]] bool ReadObjectFromBlob(const TProfileBlob& blob, CObject*& object,
                                      const CRuntimeClass* requested = nullptr);
/// The object in the archive format (class tag and data; a null object as the null tag).
/// Any error while writing gives the empty blob; a written object is never empty.
TProfileBlob WriteObjectToBlob(const CObject* object);

/// The object stored under the entry; null when the value is absent or unreadable, or, with
/// `requiredClass` given, when the stored object is of another class (refused by its class
/// tag, so no other class's reader runs). The object is new and the caller's.
[[nodiscard]] CObject* GetProfileObject(const CProfileStore& profile, const char* section,
                                        const char* entry, const CRuntimeClass* requiredClass);
/// Stores the object as a binary value. When it cannot be serialised the stored value is left
/// as it was and the result is false; false also when the store could not be written.
[[nodiscard]] bool WriteProfileObject(CProfileStore& profile, const char* section,
                                      const char* entry, const CObject* object);

/// Reads up to values.size() decimal integers one after another from the text, each after
/// optional blanks, into the front of `values`; stops at the first text that is not a number
/// and leaves the values not read as they were. Returns how many were read.
int ReadProfileInts(const CString& text, std::span<int> values);

/// Reads the placement text: length, flags, showCmd, ptMaxPosition x and y, ptMinPosition x
/// and y, rcNormalPosition left, top, right and bottom. Unless all eleven integers are there,
/// the placement becomes all zeros and the result is false.
bool GetProfileWindowPlacement(const CProfileStore& profile, const char* section, const char* entry,
                               WINDOWPLACEMENT& placement);
/// Writes the placement text (the length as 44 when it is 44, else as 0).
[[nodiscard]] bool WriteProfileWindowPlacement(CProfileStore& profile, const char* section,
                                               const char* entry, const WINDOWPLACEMENT& placement);
