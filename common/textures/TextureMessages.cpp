// The textures' message boxes.
#include "common/textures/TextureMessages.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"

// Puts the argument in place of the first "%s" only and shows the result; a text without "%s" is
// shown unchanged.
int ShowTextureMessage(unsigned int id, const char* fallback, unsigned int type,
                       const CString& argument)
{
    CString text = LoadResStringOr(id, fallback);
    const int at = text.Find("%s");
    if (at >= 0)
        text = text.Left(at) + argument + text.Mid(at + 2);
    return AfxMessageBox(text, type);
}
