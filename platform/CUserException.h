// CUserException: ends a command that the user cancelled or whose failure has already been
// reported to the user, so that callers up the chain unwind without a second message.
#pragma once

#include "platform/CException.h"

class CUserException : public CException
{
public:
    CUserException() : CException("The command was cancelled or its error was already reported.") {}
};
