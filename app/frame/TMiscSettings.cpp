// TMiscSettings: the stored image of the miscellaneous block, field by field at its offsets.
#include "app/frame/TMiscSettings.h"

#include <bit>
#include <cstring>

// Converts the settings to and from their stored image. Encode and Decode list the same fields in
// the same order at the same offsets, so a change to one must be made in the other or stored
// settings are read into the wrong fields. Values are copied in the machine's own byte order,
// which is why a big-endian build is refused. Copying field by field keeps the image independent
// of the struct's padding.
static_assert(std::endian::native == std::endian::little,
              "the stored block is a little-endian memory image");

namespace
{
// The type of the value decides how many bytes are written, so it must match the field's width in
// the image. Copying with memcpy needs no alignment at the target.
template <class T> void Put(std::uint8_t* at, T value)
{
    std::memcpy(at, &value, sizeof value);
}

template <class T> void Get(const std::uint8_t* at, T& value)
{
    std::memcpy(&value, at, sizeof value);
}
} // namespace

std::array<std::uint8_t, TMiscSettings::kSize> TMiscSettings::Encode() const
{
    // Zero-filled because bytes 108 to 111 and 132 to 135 belong to no field; equal settings thus
    // give equal images.
    std::array<std::uint8_t, kSize> bytes{};
    std::uint8_t* p = bytes.data();
    // The place in the list sets the offset: nUndoDepth, at index 5, lands at byte 20.
    const int ints1[] = {bShowRulers, bShowScrollBars,  bAutosave,   nAutosavePeriod,  bBackupFiles,
                         nUndoDepth,  bOpenLastProject, bShowSplash, bShowTipOfTheDay, nNextTip};
    for (int i = 0; i < 10; ++i)
        Put(p + 4 * i, ints1[i]);
    Put(p + 40, fSpare);
    const int ints2[] = {bConfirmMoveSize,     bConfirmDelete,
                         bConfirmDisable,      bSnapToAnchorLines,
                         bShowAnchorLines,     bSnapToGrid,
                         bShowSnapGrid,        bShowReferencePoint,
                         bLargeModelRendering, bShowMonitorCopyNotice,
                         nSpareOption,         bNoRunCopy,
                         nLibraryUndoDepth,    bShowObjectsManagerNotice,
                         bAutoUpdateCheck};
    // The last of these, at index 14, starts at 48 + 56 = 104 and ends before 108.
    for (int i = 0; i < 15; ++i)
        Put(p + 48 + 4 * i, ints2[i]);
    Put(p + 112, tLastUpdateCheck);
    Put(p + 120, nLastAnnouncedVersion);
    Put(p + 124, nReserved);
    Put(p + 128, bReverseMouseWheel);
    return bytes;
}

// Values are taken as stored, with no range check, and every field is overwritten. Bytes outside
// the fields are ignored, so encoding again writes them as zero.
void TMiscSettings::Decode(const std::array<std::uint8_t, kSize>& bytes)
{
    const std::uint8_t* p = bytes.data();
    int* ints1[] = {&bShowRulers, &bShowScrollBars,  &bAutosave,   &nAutosavePeriod,  &bBackupFiles,
                    &nUndoDepth,  &bOpenLastProject, &bShowSplash, &bShowTipOfTheDay, &nNextTip};
    for (int i = 0; i < 10; ++i)
        Get(p + 4 * i, *ints1[i]);
    Get(p + 40, fSpare);
    int* ints2[] = {&bConfirmMoveSize,     &bConfirmDelete,
                    &bConfirmDisable,      &bSnapToAnchorLines,
                    &bShowAnchorLines,     &bSnapToGrid,
                    &bShowSnapGrid,        &bShowReferencePoint,
                    &bLargeModelRendering, &bShowMonitorCopyNotice,
                    &nSpareOption,         &bNoRunCopy,
                    &nLibraryUndoDepth,    &bShowObjectsManagerNotice,
                    &bAutoUpdateCheck};
    for (int i = 0; i < 15; ++i)
        Get(p + 48 + 4 * i, *ints2[i]);
    Get(p + 112, tLastUpdateCheck);
    Get(p + 120, nLastAnnouncedVersion);
    Get(p + 124, nReserved);
    Get(p + 128, bReverseMouseWheel);
}
