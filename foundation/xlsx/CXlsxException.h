// CXlsxException: what the workbook reader and writer throw when a file cannot be read or
// written: a damaged zip archive, a missing or malformed part, a size beyond the limits.
#pragma once

#include <stdexcept>
#include <string>

class CXlsxException : public std::runtime_error
{
public:
    explicit CXlsxException(const std::string& what) : std::runtime_error(what) {}
};
