// CException: base of the framework-style exceptions of our platform layer. They are thrown
// by value and caught by const reference; what() gives a readable English message for logs and
// diagnostics (the user-facing text is chosen by whoever catches and reports the error).
#pragma once

#include <exception>
#include <string>

class CException : public std::exception
{
public:
    const char* what() const noexcept override { return m_strMessage.c_str(); }

protected:
    explicit CException(std::string message) : m_strMessage(std::move(message)) {}

private:
    std::string m_strMessage;
};
