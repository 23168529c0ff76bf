// TextureMessages: the textures' message boxes, by string id, with the text the table is
// expected to hold as the fallback, and "%s" filled without a printf of table text.
#pragma once

#include "platform/CString.h"

/// Shows message `id` ("%s" replaced by `argument`) and returns the button chosen.
int ShowTextureMessage(unsigned int id, const char* fallback, unsigned int type,
                       const CString& argument = CString());
