// The update check and the setup download.
#include "app/UpdateCheck.h"

#include "app/CAppObj.h"
#include "app/HttpClient.h"

#include "ui/CUPDialog.h"

#include "foundation/ModuleVersion.h"

#include "platform/CFileReplacement.h"
#include "platform/CStringTable.h"
#include "platform/UserFolders.h"
#include "platform/window/CFolderPickerDialog.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace
{
constexpr UINT kUpdateOfferId = 1709;
constexpr UINT kUpToDateId = 1710;
constexpr UINT kServerUnavailableId = 1711;
constexpr UINT kPickFolderTitleId = 1818;
constexpr UINT kSetupSavedId = 1819;
constexpr UINT kDownloadingId = 1820;
constexpr UINT kDownloadFailedId = 1821;
constexpr UINT kSaveFailedId = 1822;
constexpr int kStatusOk = 200;
constexpr const char* kProgressCaption = "Please Wait..";
constexpr const char* kDoneText = "Done.";

/// String `id` with its one "%s" replaced by `value` (never used as a format: the table's
/// text is data).
CString LoadFilled(UINT id, const CString& value)
{
    CString text = LoadResString(id);
    text.Replace("%s", value.GetString());
    return text;
}

/// "Downloading setup - n%".
CString DownloadingText(int percent)
{
    CString text = LoadResString(kDownloadingId);
    text.Replace("%d", FormatString("%d", percent).GetString());
    text.Replace("%%", "%");
    return text;
}

const char* SetupDownloadPath(int product)
{
    switch (product)
    {
    case kUpdateProductMain:
        return "/users/files/Sorvik_Setup.exe";
    case kUpdateProductPcb:
        return "/users/files/SorvikPCB_Setup.exe";
    default:
        return nullptr;
    }
}
} // namespace

const char* GetUpdateProductName(int product)
{
    switch (product)
    {
    case kUpdateProductMain:
        return "Sorvik";
    case kUpdateProductPcb:
        return "SorvikPCB";
    default:
        return nullptr;
    }
}

const char* GetSetupFileName(int product)
{
    switch (product)
    {
    case kUpdateProductMain:
        return "Sorvik_Setup.exe";
    case kUpdateProductPcb:
        return "SorvikPCB_Setup.exe";
    default:
        return nullptr;
    }
}

bool IsUpdateCheckDue(int autoCheck, std::int64_t lastCheck, std::int64_t now)
{
    // A clock set back makes the difference negative: not due until it has caught up.
    return autoCheck != 0 && now - lastCheck >= kUpdateCheckInterval;
}

int GetInstalledUpdateVersion(std::uint32_t kesselVersion, std::uint32_t ownVersion)
{
    const std::uint32_t version = kesselVersion != kNoVersion ? kesselVersion : ownVersion;
    return static_cast<int>(version >> 16);
}

EUpdateVerdict JudgeUpdate(int announced, int installed, int lastAnnounced, BOOL forced)
{
    if (!forced && lastAnnounced >= announced)
        return EUpdateVerdict::Silent;
    return static_cast<std::uint16_t>(announced) > static_cast<std::uint16_t>(installed)
               ? EUpdateVerdict::Offer
               : EUpdateVerdict::UpToDate;
}

bool FetchUpdateVersions(const TUpdateServer& server, TUpdateVersions& versions, CString& failure)
{
    HttpClient client(server.baseUrl.IsEmpty() ? CString() : server.baseUrl + kUpdateVersionPath);
    client.SetCaFile(server.caFile);
    if (!client.SendRequest("GET", FALSE))
    {
        failure = client.GetLastErrorText();
        return false;
    }
    if (client.GetStatusCode() != kStatusOk)
    {
        failure = FormatString("The server answered %d", client.GetStatusCode());
        return false;
    }
    const std::vector<std::uint8_t>& bytes = client.GetResponseBytes();
    const std::optional<TUpdateVersions> parsed = ParseUpdateVersionText(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!parsed)
    {
        failure = "The server's answer is not a version text";
        return false;
    }
    versions = *parsed;
    return true;
}

bool DownloadSetupWorker(const CUPDialogBlock& block)
{
    auto& download = *static_cast<TSetupDownload*>(block.pUserData);
    const char* const path = SetupDownloadPath(download.product);
    if (!path)
    {
        download.failure = "No setup program is offered for this product";
        return false;
    }
    CUPDialog::ReportProgress(block, DownloadingText(0), 0);
    // Each whole percent once: every report waits for the dialog to show it.
    int shown = 0;
    HttpClient client(download.server.baseUrl + path,
                      [&block, &shown](double percent)
                      {
                          const int whole = std::clamp(static_cast<int>(percent), 0, 100);
                          if (whole == shown)
                              return;
                          shown = whole;
                          CUPDialog::ReportProgress(block, DownloadingText(whole), whole);
                      });
    client.SetCaFile(download.server.caFile);
    client.SetAdditionalRequestHeaders(kSetupAuthorizationHeader);
    client.SetCancelCheck([&block] { return block.bTerminate.load(); });
    const BOOL sent = client.SendRequest("GET", FALSE);
    CUPDialog::ReportProgress(block, kDoneText, 100);
    if (!sent)
    {
        download.failure = client.GetLastErrorText();
        return false;
    }
    // An error page or an empty answer is no setup program.
    if (client.GetStatusCode() != kStatusOk)
    {
        download.failure = FormatString("The server answered %d", client.GetStatusCode());
        return false;
    }
    if (client.GetResponseBytes().empty())
    {
        download.failure = "The server sent an empty file";
        return false;
    }
    download.bytes = client.TakeResponseBytes();
    return true;
}

CString GetDownloadsFolder()
{
    const std::filesystem::path folder = GetUserFolder(EUserFolder::Downloads);
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        return CString();
    return CString(folder.string());
}

bool SaveSetupFile(const CString& folder, const TSetupDownload& download, CString& path,
                   CString& failure)
{
    const char* const name = GetSetupFileName(download.product);
    path = name ? CString((std::filesystem::path(folder.str()) / name).string()) : folder;
    if (!name || download.bytes.empty())
    {
        failure = "Nothing to save";
        return false;
    }
    std::string cause;
    if (!WriteFileReplacing(path.str(),
                            std::string_view(reinterpret_cast<const char*>(download.bytes.data()),
                                             download.bytes.size()),
                            cause))
    {
        failure = CString(cause);
        return false;
    }
    return true;
}

void CheckProductUpdate(CAppObj& app, BOOL forced, int product)
{
    TUpdateVersions versions;
    CString failure;
    if (product < 0 || product >= static_cast<int>(kUpdateVersionLines) ||
        !FetchUpdateVersions(app.GetUpdateServer(), versions, failure))
    {
        app.DoMessageBox(kServerUnavailableId, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const int announced = PackUpdateVersion(versions[static_cast<std::size_t>(product)]);
    const int installed = GetInstalledUpdateVersion(
        GetFileVersion(app.GetKesselLibraryPath().GetString()), app.GetOwnVersion());
    int& lastAnnounced = app.GetProfile().m_misc.nLastAnnouncedVersion;
    switch (JudgeUpdate(announced, installed, lastAnnounced, forced))
    {
    case EUpdateVerdict::Silent:
        return;
    case EUpdateVerdict::UpToDate:
        app.DoMessageBox(kUpToDateId, MB_OK | MB_ICONINFORMATION);
        return;
    case EUpdateVerdict::Offer:
        break;
    }
    const char* const name = GetUpdateProductName(product);
    const int answer = app.DoMessageBox(LoadFilled(kUpdateOfferId, name ? name : ""),
                                        MB_YESNO | MB_ICONINFORMATION);
    lastAnnounced = announced;
    if (answer != IDYES)
        return;

    TSetupDownload download{app.GetUpdateServer(), product, {}, {}};
    CUPDialog dialog(app.GetUiMainWnd(), DownloadSetupWorker, &download, kProgressCaption);
    const INT_PTR result = dialog.DoModal();
    // The user stopped it: nothing to save and nothing to say.
    if (result == UPD_TERMINATED)
        return;
    if (result != IDOK)
    {
        CString reason = download.failure;
        if (reason.IsEmpty())
            reason = dialog.GetWorkerFailure();
        app.DoMessageBox(LoadFilled(kDownloadFailedId, reason), MB_OK | MB_ICONWARNING);
        return;
    }
    CFolderPickerDialog picker(GetDownloadsFolder().GetString(), 0, app.GetUiMainWnd());
    picker.SetTitle(LoadResString(kPickFolderTitleId));
    if (picker.DoModal() != IDOK)
        return;
    CString path;
    if (!SaveSetupFile(picker.GetFolderPath(), download, path, failure))
    {
        CString text = LoadResString(kSaveFailedId);
        text.Replace("%1", path.GetString());
        text.Replace("%2", failure.GetString());
        app.DoMessageBox(text, MB_OK | MB_ICONWARNING);
        return;
    }
    app.DoMessageBox(LoadFilled(kSetupSavedId, path), MB_OK | MB_ICONINFORMATION);
}
