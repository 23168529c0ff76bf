// The viewer's settings kept from one run to the next in its profile store ("Quenvale"): the
// settings objects and layouts as archive blobs under a version stamp, the picture size (a
// text in older profiles) and the files opened last. The units table lives in the modeller's
// store, so that both programs show the same units (LoadSharedUnitsTable and
// SaveSharedUnitsTable).
#pragma once

#include "viewer/settings/CAppProfile.h"
#include "viewer/settings/CFrameLayout.h"
#include "viewer/settings/CImageSize.h"
#include "viewer/settings/CViewLayout.h"

#include "platform/CRecentFileList.h"

#include <cstdint>
#include <memory>

class CProfileStore;

/// The profile name of the viewer's store.
inline constexpr const char* kViewerProfileName = "Quenvale";
/// Profiles written before this version are not trusted: 2.60.0190.
inline constexpr std::uint32_t kOldestTrustedProfileVersion = 0x023C00BE;

/// The recent-file list holds this many files.
inline constexpr int kRecentFileCount = 8;

/// What the viewer reads at start and writes at exit, owned by its application object.
struct TViewerSettings
{
    std::unique_ptr<quenvale::CAppProfile> profile = std::make_unique<quenvale::CAppProfile>();
    std::unique_ptr<CFrameLayout> frameLayout = std::make_unique<CFrameLayout>();
    std::unique_ptr<CViewLayout> viewLayout = std::make_unique<CViewLayout>();
    std::unique_ptr<CImageSize> imageSize = std::make_unique<CImageSize>();
    /// The plot files opened last, newest first.
    CRecentFileList recentFiles{kRecentFileCount};
    /// 1 while the notice after a screen area was copied is shown, 0 once the user switched
    /// it off.
    int showAreaCopiedNotice = 1;
};

/// Reads the store into `settings`. A profile stamped by a version older than 2.60.0190, or
/// newer than `programVersion`, is ignored as a whole: everything gets its defaults and the
/// recent-file list is empty. Any value that is absent or cannot be read leaves its object at
/// the defaults; nothing is reported.
void LoadSettings(const CProfileStore& store, std::uint32_t programVersion,
                  TViewerSettings& settings);
/// Writes every value back, stamped with `programVersion`, the recent files included; the
/// screen size is kept as text. False when a value could not be written (the store reports
/// that to the user itself).
[[nodiscard]] bool SaveSettings(CProfileStore& store, std::uint32_t programVersion,
                                const TViewerSettings& settings, int screenWidth, int screenHeight);
