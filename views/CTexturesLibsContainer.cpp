// Texture lookup by full name.
#include "views/CTexturesLibsContainer.h"

CTexture* CTexturesLibsContainer::FindTexture(const CString& /*fullName*/)
{
    return nullptr;
}
