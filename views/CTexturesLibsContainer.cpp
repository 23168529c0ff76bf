// Texture lookup by full name, and the question before the program closes.
#include "views/CTexturesLibsContainer.h"

CTexture* CTexturesLibsContainer::FindTexture(const CString& /*fullName*/)
{
    return nullptr;
}

CTexture* CTexturesLibsContainer::FindLibraryTexture(const CString& /*fullName*/)
{
    return nullptr;
}

bool CTexturesLibsContainer::AskSaveAll()
{
    return true;
}
