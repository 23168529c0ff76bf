// CWxUiService: message boxes as the toolkit's message dialogs, owned by the active window.
#pragma once

#include "platform/IUiService.h"

class CWxUiService : public IUiService
{
public:
    int MessageBox(const CString& text, const CString& caption, unsigned int type) override;
};
