// Clipboard text over the window host.
#include "foundation/dialogs/ClipboardUtils.h"

#include "platform/CString.h"
#include "platform/window/IWindowHost.h"

#include <climits>
#include <cstring>

bool CopyTextToClipboard(const char* text, int length)
{
    if (length < -1)
        return false;
    const char* from = text ? text : "";
    if (length == -1)
        return TRegistry<IWindowHost>::Get().SetClipboardText(CString(from));
    return TRegistry<IWindowHost>::Get().SetClipboardText(
        CString(std::string(from, static_cast<size_t>(length))));
}

bool IsClipboardTextAvailable()
{
    return TRegistry<IWindowHost>::Get().IsClipboardTextAvailable();
}

int GetClipboardText(char* buffer, int size)
{
    CString text;
    if (!TRegistry<IWindowHost>::Get().GetClipboardText(text))
        return 0;
    // The block holds the text and its terminator; a text too long to count in an int
    // cannot be handed out at all.
    if (text.GetLength() > INT_MAX - 2)
        return 0;
    const int block = text.GetLength() + 1;
    if (!buffer || size < block + 1)
        return block + 1;
    std::memcpy(buffer, text.GetString(), static_cast<size_t>(block));
    buffer[block] = '\0';
    return block;
}
