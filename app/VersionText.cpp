// The fixed-width version text.
#include "app/VersionText.h"

CString FormatVersionField(std::uint32_t packed)
{
    if (packed == 0xFFFFFFFFu)
        return " 0.00.0000";
    CString text = FormatString("%2.2d.%2.2d.%4.4d", static_cast<int>(packed >> 24),
                                static_cast<int>((packed >> 16) & 0xFF),
                                static_cast<int>(packed & 0xFFFF));
    if (!text.IsEmpty() && text[0] == '0')
        text.SetAt(0, ' ');
    return text;
}
