// The modeller's file dialogs: titles and filters from the string table, and a file-name
// buffer whose size the process remembers. A multiple selection whose names do not fit the
// buffer is refused with a message, the buffer grows to the typed length + 260 characters
// and the dialog opens again; later dialogs start with the larger size.
#pragma once

#include "platform/window/CFileDialog.h"

#include <vector>

/// The string shown when a selection does not fit the file-name buffer.
inline constexpr unsigned int IDS_TOO_MANY_FILES = 657;

/// The buffer size (characters) the next file dialog gets; 16384 at start.
int GetFileDialogBufferSize();
/// Sets the remembered size (the retry does it; tests put it back).
void SetFileDialogBufferSize(int size);

class CFileDialogExtBuf : public CFileDialog
{
public:
    /// The framework's own buffer: one path.
    static constexpr int kBuiltInBufferSize = 260;

    using CFileDialog::CFileDialog;

    /// Runs the dialog until the chosen names fit the buffer or the user cancels.
    int DoModal() override;

    /// Remembers the length of the text in the file-name field.
    void OnFileNameChange(int typedLength) { m_nTypedLength = typedLength; }
    int GetTypedLength() const { return m_nTypedLength; }
    int GetBufferSize() const { return m_nBufferSize; }
    /// How many characters the chosen paths take in the buffer: for several names the folder,
    /// each name and a final terminator; for one the path and its terminator.
    static int GetRequiredBufferSize(const std::vector<CString>& paths, bool multiSelect);

private:
    friend void SetFileNameBufferSize(CFileDialogExtBuf& dialog, int size);

    int m_nTypedLength = 0;
    int m_nBufferSize = kBuiltInBufferSize;
};

/// Gives the dialog a buffer of `size` characters when its own is smaller; the current
/// name stays (at most size - 1 characters of it).
void SetFileNameBufferSize(CFileDialogExtBuf& dialog, int size);

/// Shows an open or save dialog titled and filtered from the string table ("Projects
/// (*.hcc)|*.hcc||" form). On OK appends the chosen path, or every chosen path with
/// OFN_ALLOWMULTISELECT, and returns TRUE; FALSE when cancelled.
[[nodiscard]] BOOL PromptFileNames(BOOL bOpen, UINT titleId, UINT filterId, DWORD flags,
                                   const char* defaultExtension, const char* fileName,
                                   std::vector<CString>& paths, CWnd* pParent = nullptr);
/// One path, no parent; `path` is emptied when the dialog is cancelled.
[[nodiscard]] BOOL PromptFileName(BOOL bOpen, UINT titleId, UINT filterId, DWORD flags,
                                  const char* defaultExtension, const char* fileName,
                                  CString& path);
