// The user-interface service's headless default, and the message boxes over the service.
#include "platform/IUiService.h"

#include "platform/CStringTable.h"

#include <cstdio>

namespace
{
// Answers message boxes without a window, by printing them and returning the default button, and
// holds the title that AfxMessageBox uses as caption. AfxMessageBox hands its text to the service
// that TRegistry<IUiService>::Get returns; the overload with an id first looks the text up in the
// current string table.
class CHeadlessUiService : public IUiService
{
public:
    int MessageBox(const CString& text, const CString& caption, unsigned int type) override
    {
        std::fprintf(stderr, "[%s] %s\n", caption.GetString(), text.GetString());
        return DefaultMessageBoxAnswer(type);
    }
};

CString g_appTitle = "Sorvik";
} // namespace

template <> IUiService& TRegistry<IUiService>::Headless()
{
    // Built at the first call and kept until the program exits, so the returned reference stays
    // valid.
    static CHeadlessUiService service;
    return service;
}

int DefaultMessageBoxAnswer(unsigned int type)
{
    // The row is the button set and the column the default button; sets with fewer than three
    // buttons repeat their last one. MB_YESNOCANCEL with MB_DEFBUTTON2 is 0x103, so row 3, column
    // 1: IDNO.
    static const int buttons[][3] = {
        {IDOK, IDOK, IDOK},            {IDOK, IDCANCEL, IDCANCEL},   {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL},       {IDYES, IDNO, IDNO},          {IDRETRY, IDCANCEL, IDCANCEL},
    };
    const unsigned int kind = type & MB_TYPEMASK;
    const unsigned int def = (type & MB_DEFMASK) >> 8;
    // The masks let through values up to 15, more than the table has rows or columns, so both
    // indexes are checked before use.
    if (kind >= std::size(buttons) || def > 2)
        return IDOK;
    return buttons[kind][def];
}

void SetAppTitle(const CString& title)
{
    g_appTitle = title;
}

const CString& GetAppTitle()
{
    return g_appTitle;
}

int AfxMessageBox(const CString& text, unsigned int type)
{
    return TRegistry<IUiService>::Get().MessageBox(text, g_appTitle, type);
}

int AfxMessageBox(unsigned int id, unsigned int type)
{
    CString text;
    if (!LoadResString(id, text))
    {
        std::fprintf(stderr, "string %u is missing from the string table\n", id);
        text = FormatString("Message %u", id);
    }
    return AfxMessageBox(text, type);
}
