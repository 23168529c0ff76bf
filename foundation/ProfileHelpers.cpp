// Binary values, serialised objects and window placements in the profile store.
#include "foundation/ProfileHelpers.h"

#include "platform/CArchive.h"
#include "platform/CMemFile.h"
#include "platform/CObject.h"
#include "platform/CProfileStore.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace
{
/// Archive buffer of the object blobs and growth step of the memory file they are written to.
constexpr int kArchiveBuffer = 4096;
constexpr unsigned int kBlobGrowBytes = 256;

/// The next integer of a placement text, after blanks; the text may go on after it.
bool ParseNextInt(const char*& cursor, const char* end, int& value)
{
    // The cast matters: isspace is undefined for a negative char, which bytes above 127 can be.
    while (cursor != end && std::isspace(static_cast<unsigned char>(*cursor)))
        ++cursor;
    const char* first = cursor;
    // from_chars takes a minus sign but not a plus sign.
    if (first != end && *first == '+')
    {
        // Having skipped the plus, from_chars would accept a minus next, so "+-5" has to be
        // refused here.
        ++first;
        if (first != end && *first == '-')
            return false;
    }
    // A number too large for int is an error as well, not a clipped value.
    const auto [next, error] = std::from_chars(first, end, value);
    if (error != std::errc())
        return false;
    // Moves only on success and stops right behind the last digit, so "12abc" gives 12 and the
    // next call fails at "a".
    cursor = next;
    return true;
}
} // namespace

// A profile without the entry reads as version 0.
std::uint32_t GetProfileVersion(const CProfileStore& profile)
{
    return profile.GetProfileInt("CurrentVersion", "VersionNumber", 0);
}

bool GetProfileBinaryTo(const CProfileStore& profile, const char* section, const char* entry,
                        std::span<std::uint8_t> buffer)
{
    // Goes through a temporary so that a value too long for the buffer leaves the buffer
    // untouched. A shorter value fills only the front, and the caller is not told how much.
    std::vector<std::uint8_t> data;
    if (!profile.GetProfileBinary(section, entry, data) || data.size() > buffer.size())
        return false;
    std::copy(data.begin(), data.end(), buffer.begin());
    return true;
}

bool GetProfileBlob(const CProfileStore& profile, const char* section, const char* entry,
                    TProfileBlob& blob)
{
    return profile.GetProfileBinary(section, entry, blob.bytes);
}

void FreeProfileBlob(TProfileBlob& blob)
{
    // Swapping with an empty temporary releases the memory; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(blob.bytes);
}

// True does not promise an object: a stored null pointer reads back as null. On false the pointer
// is null too, whatever went wrong, and no exception leaves the function.
bool ReadObjectFromBlob(const TProfileBlob& blob, CObject*& object,
                        const CRuntimeClass* requested)
{
    object = nullptr;
    try
    {
        if (blob.GetSize() > std::numeric_limits<unsigned int>::max())
            return false;
        // An attached buffer stays the blob's (the file never frees it), and loading only
        // reads it.
        CMemFile file(const_cast<std::uint8_t*>(blob.GetFirst()),
                      static_cast<unsigned int>(blob.GetSize()));
        CArchive ar(&file, CArchive::load, kArchiveBuffer);
        object = ar.ReadObject(requested);
        // A counted object is refused because the caller receives a plain pointer, with no
        // reference added for it.
        if (object && object->IsRefCounted())
        {
            object = nullptr;
            return false;
        }
        return true;
    }
    catch (...)
    {
        object = nullptr;
        return false;
    }
}

// Exceptions end here, and an empty blob is how a failure shows.
TProfileBlob WriteObjectToBlob(const CObject* object)
{
    TProfileBlob blob;
    try
    {
        CMemFile file(kBlobGrowBytes);
        CArchive ar(&file, CArchive::store, kArchiveBuffer);
        ar.WriteObject(object);
        // Flushes the archive into the file; the length and buffer read next would otherwise miss
        // buffered bytes.
        ar.Close();
        const auto length = static_cast<std::size_t>(file.GetLength());
        const std::uint8_t* bytes = file.GetBufferPtr();
        blob.bytes.assign(bytes, bytes + length);
    }
    catch (...)
    {
        // Drops the bytes, so a failed call cannot return a partial blob.
        FreeProfileBlob(blob);
    }
    return blob;
}

// Null stands for a missing value, one that does not decode, one of another class and a stored
// null alike. The function keeps no hold on the object it returns.
CObject* GetProfileObject(const CProfileStore& profile, const char* section, const char* entry,
                          const CRuntimeClass* requiredClass)
{
    TProfileBlob blob;
    if (!GetProfileBlob(profile, section, entry, blob))
        return nullptr;
    CObject* object = nullptr;
    // The class is checked on the stored class tag: a value of another class never reaches
    // its reader.
    if (!ReadObjectFromBlob(blob, object, requiredClass))
        return nullptr;
    return object;
}

bool WriteProfileObject(CProfileStore& profile, const char* section, const char* entry,
                        const CObject* object)
{
    const TProfileBlob blob = WriteObjectToBlob(object);
    // A failed serialisation stops before the store is touched, so an existing value stays.
    if (blob.IsEmpty())
        return false;
    return profile.WriteProfileBinary(section, entry, blob.bytes);
}

// Reads until the span is full or the text stops parsing: "10 20 x" into four ints returns 2 and
// leaves the last two as they were. Text after the last int needed is ignored.
int ReadProfileInts(const CString& text, std::span<int> values)
{
    const char* cursor = text.GetString();
    const char* const end = cursor + text.GetLength();
    int read = 0;
    for (int& value : values)
    {
        int parsed = 0;
        if (!ParseNextInt(cursor, end, parsed))
            break;
        value = parsed;
        ++read;
    }
    return read;
}

bool GetProfileWindowPlacement(const CProfileStore& profile, const char* section, const char* entry,
                               WINDOWPLACEMENT& placement)
{
    int values[11] = {};
    // All eleven numbers are needed; with fewer, the placement is reset instead of being partly
    // filled.
    if (ReadProfileInts(profile.GetProfileString(section, entry, ""), values) != 11)
    {
        placement = WINDOWPLACEMENT();
        return false;
    }
    // The indexes follow the order in which WriteProfileWindowPlacement prints the fields: length,
    // flags, show command, maximised point, minimised point, then left, top, right and bottom.
    placement.length = static_cast<unsigned int>(values[0]);
    placement.flags = static_cast<unsigned int>(values[1]);
    placement.showCmd = static_cast<unsigned int>(values[2]);
    placement.ptMaxPosition = {values[3], values[4]};
    placement.ptMinPosition = {values[5], values[6]};
    placement.rcNormalPosition = {values[7], values[8], values[9], values[10]};
    return true;
}

bool WriteProfileWindowPlacement(CProfileStore& profile, const char* section, const char* entry,
                                 const WINDOWPLACEMENT& placement)
{
    // A length other than the expected one is stored as 0, so the value read back is either
    // exactly that length or 0. The unsigned fields are cast to int to match %d, and the reader
    // casts them back.
    const CString text = FormatString(
        "%d %d %d %d %d %d %d %d %d %d %d",
        placement.length == kWindowPlacementLength ? static_cast<int>(kWindowPlacementLength) : 0,
        static_cast<int>(placement.flags), static_cast<int>(placement.showCmd),
        placement.ptMaxPosition.x, placement.ptMaxPosition.y, placement.ptMinPosition.x,
        placement.ptMinPosition.y, placement.rcNormalPosition.left, placement.rcNormalPosition.top,
        placement.rcNormalPosition.right, placement.rcNormalPosition.bottom);
    return profile.WriteProfileString(section, entry, text);
}
