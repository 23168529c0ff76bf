// IUiService: the few user-interface services that code below the window layer needs
// (message boxes, by text or by string-table id). The toolkit layer registers its
// implementation at start-up; tests register scripted answers. With none registered, boxes
// are written to standard error and answered with their default button, so batch runs never
// block.
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"

// Message box buttons, icons and default-button flags, and the answers.
inline constexpr unsigned int MB_OK = 0x0;
inline constexpr unsigned int MB_OKCANCEL = 0x1;
inline constexpr unsigned int MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned int MB_YESNOCANCEL = 0x3;
inline constexpr unsigned int MB_YESNO = 0x4;
inline constexpr unsigned int MB_RETRYCANCEL = 0x5;
inline constexpr unsigned int MB_TYPEMASK = 0xF;
inline constexpr unsigned int MB_ICONERROR = 0x10;
inline constexpr unsigned int MB_ICONQUESTION = 0x20;
inline constexpr unsigned int MB_ICONWARNING = 0x30;
inline constexpr unsigned int MB_ICONINFORMATION = 0x40;
inline constexpr unsigned int MB_ICONMASK = 0xF0;
inline constexpr unsigned int MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned int MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned int MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned int MB_DEFMASK = 0xF00;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

class IUiService
{
public:
    virtual ~IUiService() = default;
    /// Shows a message box and returns the button chosen (IDOK, IDYES, ...).
    virtual int MessageBox(const CString& text, const CString& caption, unsigned int type) = 0;
};

/// Headless: writes the box to standard error and answers with its default button.
template <> IUiService& TRegistry<IUiService>::Headless();

/// The answer a box of this type gives when nobody can click: its default button.
int DefaultMessageBoxAnswer(unsigned int type);

/// The application's title, used as the caption of message boxes.
void SetAppTitle(const CString& title);
const CString& GetAppTitle();

/// A message box with the application's title as caption.
int AfxMessageBox(const CString& text, unsigned int type = MB_OK);
/// A message box whose text is string `id` of the current string table. An id missing from
/// the table still shows a box, naming the id, rather than an empty one.
int AfxMessageBox(unsigned int id, unsigned int type = MB_OK);
