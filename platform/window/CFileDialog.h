// CFileDialog: the open and save file dialogs. The filter is the framework's string of
// description and pattern pairs ("Projects (*.hcc)|*.hcc|All Files (*.*)|*.*||"); a default
// extension is added to a name typed without one, and the overwrite question is asked for
// the name as finally completed.
#pragma once

#include "platform/CString.h"
#include "platform/window/CFileDialogControl.h"
#include "platform/window/WinTypes.h"

#include <utility>
#include <vector>

class CWnd;

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;

class CFileDialog
{
public:
    CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt = nullptr,
                const char* lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                const char* lpszFilter = nullptr, CWnd* pParentWnd = nullptr);
    virtual ~CFileDialog() = default;

    /// IDOK with the chosen path(s), or IDCANCEL.
    virtual int DoModal();

    CString GetPathName() const;
    /// The file name with its extension.
    CString GetFileName() const;
    /// The extension without the dot.
    CString GetFileExt() const;
    /// The file name without its extension.
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    /// All chosen paths (several with OFN_ALLOWMULTISELECT).
    const std::vector<CString>& GetPathNames() const { return m_paths; }
    /// The name the dialog shows in its file-name field when it opens.
    const CString& GetInitialFileName() const { return m_strFileName; }
    void SetInitialFileName(const CString& name) { m_strFileName = name; }

    /// Splits a filter string into (description, patterns) pairs; empty pieces end it.
    static std::vector<std::pair<CString, CString>> ParseFilter(const char* filter);
    /// The name with ".ext" added when it has no extension; unchanged otherwise.
    static CString AddDefaultExtension(const CString& path, const CString& ext);

    struct
    {
        DWORD Flags = 0;
        /// 1-based index of the filter shown first, and of the one chosen.
        DWORD nFilterIndex = 1;
        CString lpstrInitialDir;
        CString lpstrTitle;
    } m_ofn;

protected:
    /// Lets a dialog add its own controls below the file chooser and rename the accepting
    /// button; called each time before the chooser shows.
    virtual void AddControls(std::vector<CFileDialogControl>& controls, CString& acceptLabel)
    {
        (void)controls;
        (void)acceptLabel;
    }
    /// The controls' answers once the user has accepted a name.
    virtual void TakeControls(const std::vector<CFileDialogControl>& controls)
    {
        (void)controls;
    }

    /// The extension added to a name typed without one, for the file type chosen (1-based);
    /// the constructor's for every type unless a dialog's types differ.
    virtual CString GetDefaultExtension(DWORD filterIndex) const
    {
        (void)filterIndex;
        return m_strDefExt;
    }

private:
    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    CString m_strFileName;
    CString m_strFilter;
    CWnd* m_pParentWnd;
    std::vector<CString> m_paths;
};
