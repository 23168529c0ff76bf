// The update check: asks the maker's server which versions are current, compares the main
// product's with the installed version, offers the setup program and downloads it behind the
// progress dialog, then saves it in a folder the user picks (the Downloads folder first). The
// Help menu's Check for Updates runs it, and start-up once every 7 days when allowed.
#pragma once

#include "app/TUpdateServer.h"
#include "app/UpdateVersionText.h"

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

#include <cstdint>
#include <ctime>
#include <vector>

class CAppObj;
struct CUPDialogBlock;

/// Product indexes: the lines of the version text.
inline constexpr int kUpdateProductMain = 0;
inline constexpr int kUpdateProductPcb = 1;

/// Seconds between two automatic checks.
inline constexpr std::int64_t kUpdateCheckInterval = 604800;
/// Path of the version text on the server.
inline constexpr const char* kUpdateVersionPath = "/version";
/// The download area's user name and password joined by a colon, in Base64, with the header
/// that carries it: 43 characters in all.
inline constexpr const char* kSetupAuthorizationHeader =
    "Authorization: Basic dXBkYXRlOlI3bUsyeFFw\r\n";

/// "Sorvik" and "SorvikPCB"; null for any other product.
const char* GetUpdateProductName(int product);
/// The setup program's file name, "Sorvik_Setup.exe" or "SorvikPCB_Setup.exe"; null for any
/// other product.
const char* GetSetupFileName(int product);

/// Whether start-up checks now: the automatic check is on and at least 7 days passed since
/// the last one.
bool IsUpdateCheckDue(int autoCheck, std::int64_t lastCheck, std::int64_t now);

/// The installed version in the 16-bit form: the Kessel library's packed file version shifted
/// right by 16, or the program's own when the library has none.
int GetInstalledUpdateVersion(std::uint32_t kesselVersion, std::uint32_t ownVersion);

enum class EUpdateVerdict
{
    Silent,   ///< automatic check, version already announced
    Offer,    ///< a newer version: ask whether to download it
    UpToDate, ///< "Software is up to date."
};

/// What the check does with announced version `announced` (16-bit form): in automatic mode
/// nothing when `lastAnnounced` is not lower (signed); else an offer when it is above the
/// installed one (unsigned 16-bit comparison), else the up-to-date message.
EUpdateVerdict JudgeUpdate(int announced, int installed, int lastAnnounced, BOOL forced);

/// The version request. False, with `failure` saying why, when the request failed, the server
/// did not answer 200, or the answer is not a version text.
[[nodiscard]] bool FetchUpdateVersions(const TUpdateServer& server, TUpdateVersions& versions,
                                       CString& failure);

/// What the download worker is given and hands back.
struct TSetupDownload
{
    TUpdateServer server;
    int product = kUpdateProductMain;
    /// The setup program: filled only from a complete answer 200 with a body.
    std::vector<std::uint8_t> bytes;
    CString failure;
};

/// The progress dialog's worker: downloads the product's setup program with the download
/// area's authorization, reporting "Downloading setup - n%" as it arrives and "Done." at the
/// end; Cancel stops the download. Only a complete answer 200 with a body succeeds. Touches
/// no window: the folder is asked and the file written on the user-interface thread.
bool DownloadSetupWorker(const CUPDialogBlock& block);

/// The user's Downloads folder ($XDG_DOWNLOAD_DIR, else ~/Downloads) when it exists; empty
/// otherwise.
CString GetDownloadsFolder();

/// Writes the setup program into `folder` under its product's file name, through a new file
/// renamed over any old one. False with `failure` when it cannot be written; `path` is the
/// file's path either way.
[[nodiscard]] bool SaveSetupFile(const CString& folder, const TSetupDownload& download,
                                 CString& path, CString& failure);

/// The whole check for one product, as the command (forced) and start-up (automatic) run it.
void CheckProductUpdate(CAppObj& app, BOOL forced, int product);
