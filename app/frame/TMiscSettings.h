// TMiscSettings: the miscellaneous block of the user's settings, as the profile stores it: a
// fixed 136-byte little-endian image. Its window options (rulers, scroll bars, notices, the
// Tip of the Day) are read and set by the main window's parts, so it lives below them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/// The miscellaneous block: 136 bytes as stored, offsets in the comments.
struct TMiscSettings
{
    static constexpr std::size_t kSize = 136;

    int bShowRulers = 1;               // 0
    int bShowScrollBars = 1;           // 4
    int bAutosave = 1;                 // 8
    int nAutosavePeriod = 600;         // 12, seconds
    int bBackupFiles = 1;              // 16, shown only: the save always keeps its backup
    int nUndoDepth = 100;              // 20
    int bOpenLastProject = 0;          // 24
    int bShowSplash = 1;               // 28
    int bShowTipOfTheDay = 1;          // 32
    int nNextTip = 0;                  // 36
    double fSpare = 2.0;               // 40
    int bConfirmMoveSize = 0;          // 48
    int bConfirmDelete = 1;            // 52
    int bConfirmDisable = 1;           // 56
    int bSnapToAnchorLines = 1;        // 60
    int bShowAnchorLines = 0;          // 64
    int bSnapToGrid = 0;               // 68
    int bShowSnapGrid = 0;             // 72
    int bShowReferencePoint = 0;       // 76
    int bLargeModelRendering = 0;      // 80
    int bShowMonitorCopyNotice = 1;    // 84
    int nSpareOption = 0;              // 88
    int bNoRunCopy = 0;                // 92
    int nLibraryUndoDepth = 0;         // 96
    int bShowObjectsManagerNotice = 1; // 100
    int bAutoUpdateCheck = 1;          // 104
    std::int64_t tLastUpdateCheck = 0; // 112, seconds since 1970
    int nLastAnnouncedVersion = -1;    // 120, major << 8 | minor
    int nReserved = 0;                 // 124
    int bReverseMouseWheel = 0;        // 128

    std::array<std::uint8_t, kSize> Encode() const;
    void Decode(const std::array<std::uint8_t, kSize>& bytes);
    bool operator==(const TMiscSettings&) const = default;
};
