// CUserException: the exception that ends an operation whose failure the user has already
// been told about (a field that did not validate, a command the user cancelled). Callers
// catch it and stop quietly.
#pragma once

#include <exception>

class CUserException : public std::exception
{
public:
    const char* what() const noexcept override { return "operation ended by the user"; }
};

[[noreturn]] inline void AfxThrowUserException()
{
    throw CUserException();
}
