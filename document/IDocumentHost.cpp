// The headless default of the document's way to the application, and the defaults every host
// shares: the file dialogs of the configuration-file and solver commands and the machine's
// free disk space and memory.
#include "document/IDocumentHost.h"

#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "foundation/FileUtils.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/Clipboard.h"

#include <sys/sysinfo.h>

namespace
{
// Descriptions and patterns alternate between the bars, and the extra bar at the end closes the
// list.
constexpr unsigned int kRestartFilterId = 565;
constexpr const char* kRestartFilter = "Restart Files (*.fld)|*.fld|All Files (*.*)|*.*|";
constexpr unsigned int kAllFilesFilterId = 549;
constexpr const char* kAllFilesFilter = "All Files (*.*)|*.*|";
constexpr unsigned int kConfigFilterId = 1801;
constexpr const char* kConfigFilter = "Sorvik Configuration Files (*.scf)|*.scf|";

/// The path the user picks in the dialog; false on Cancel or an empty path.
bool PickPath(CFileDialog& dialog, CString& path)
{
    if (dialog.DoModal() != IDOK)
        return false;
    // The caller's path is replaced only after OK; Cancel leaves it as it was.
    path = dialog.GetPathName();
    return !path.IsEmpty();
}

class CNoDocumentHost : public IDocumentHost
{
public:
    void CountCommandUse(UINT) override {}
    bool IsOptCenterOpen() const override { return false; }
    int GetLastMenuChoice(int) const override { return -1; }
    void SetLastMenuChoice(int, int) override {}
    bool PostCommand(UINT) override { return false; }
    UINT GetObjectClipboardFormat() const override
    {
        // Registering the same name again returns the same number, so nothing needs to be kept
        // between calls.
        return RegisterClipboardFormat(kObjectClipboardFormat);
    }
    // Answering yes lets deletes and disables go ahead where there is no user to ask.
    bool Confirm(EDocConfirm) override { return true; }
};
} // namespace

template <> IDocumentHost& TRegistry<IDocumentHost>::Headless()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static CNoDocumentHost none;
    return none;
}

bool IDocumentHost::ChooseConfigFile(bool saving, CString& name)
{
    const CString filter = LoadResStringOr(kConfigFilterId, kConfigFilter);
    // Saving turns this into a Save As dialog that asks before overwriting; loading opens a plain
    // Open dialog.
    CFileDialog dialog(saving ? FALSE : TRUE, "scf", name.str().c_str(),
                       OFN_HIDEREADONLY | (saving ? OFN_OVERWRITEPROMPT : 0), filter.str().c_str());
    if (dialog.DoModal() != IDOK)
        return false;
    name = dialog.GetPathName();
    return true;
}

bool IDocumentHost::ChooseRestartFile(CSorvikDoc& document, CString& path)
{
    // Stays empty when the document has no solver settings, and the dialog then suggests no file.
    CString initial;
    if (const CSolverSettings* settings = document.GetSolverSettings())
        settings->GetRestartFilePath(initial);
    CFileDialog dialog(TRUE, "fld", initial.GetString(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       LoadResStringOr(kRestartFilterId, kRestartFilter).GetString(),
                       document.GetDialogParent());
    return PickPath(dialog, path);
}

bool IDocumentHost::ChooseSolverFilesPath(CSorvikDoc& document, CString& path)
{
    // A save-style dialog, so the name need not exist yet; no default extension is added, because
    // the result is a base name for a set of files.
    CFileDialog dialog(FALSE, nullptr, document.GetPathName().GetString(), OFN_HIDEREADONLY,
                       LoadResStringOr(kAllFilesFilterId, kAllFilesFilter).GetString(),
                       document.GetDialogParent());
    return PickPath(dialog, path);
}

bool IDocumentHost::GetDiskFreeKB(const char* path, std::uint64_t& kb) const
{
    return GetFreeDiskSpaceKB(path, kb);
}

long long IDocumentHost::GetTotalMemoryMiB() const
{
    struct sysinfo info
    {
    };
    // A failed query reports 0 MiB, so callers must read 0 as unknown.
    if (::sysinfo(&info) != 0)
        return 0;
    // totalram counts blocks of mem_unit bytes. Widening before the multiplication keeps the byte
    // count from overflowing where unsigned long has 32 bits. For example, 4194304 blocks of 4096
    // bytes are 17179869184 bytes, giving 16384; a part of a MiB is dropped.
    return static_cast<long long>(static_cast<unsigned long long>(info.totalram) * info.mem_unit /
                                  1048576u);
}
