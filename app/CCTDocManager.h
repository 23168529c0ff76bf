// CCTDocManager: the document manager's file prompt for the project files: the three project
// kinds when opening, the modeller's own kind when saving, ".hcc" added to a name typed
// without an extension.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

class CWnd;

class CCTDocManager
{
public:
    /// The filters' string-table ids and the default extension.
    static constexpr UINT kOpenFilterId = 563;
    static constexpr UINT kSaveFilterId = 1438;
    static constexpr const char* kDefaultExtension = "hcc";

    virtual ~CCTDocManager() = default;

    /// Shows the open (or save) dialog starting from `fileName` with the title of string
    /// `titleId` (none for 0) and the dialog flags `flags`; on OK `fileName` becomes the
    /// chosen path and the result is TRUE.
    [[nodiscard]] virtual BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags,
                                                BOOL openFileDialog);
};
