// TEEEBase: base of the errors raised by the expression compiler and evaluator, so that a
// caller can catch both kinds in one place. Each kind gives the message for its own code.
#pragma once

#include <exception>

class TEEEBase : public std::exception
{
public:
    /// The message for the user; the base gives "Expression error".
    virtual const char* GetMessage() const { return "Expression error"; }
    const char* what() const noexcept override { return GetMessage(); }
};
