// The tip file "TipOfTheDay.txt": one tip per line, in file order, empty lines included.
// The file is outside input: its size, its lines' lengths and the number of tips are checked
// before anything is kept, and a file that fails a check gives no tips and says why.
#pragma once

#include "platform/CString.h"

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

struct TTipFile
{
    /// The largest file read, the longest tip and the most tips kept.
    static constexpr std::size_t kMaxBytes = 1024 * 1024;
    static constexpr std::size_t kMaxTipLength = 4096;
    static constexpr std::size_t kMaxTips = 10000;

    std::vector<CString> tips;
    /// Why the file gives no tips ("it holds a zero byte on line 3"); empty when it was read
    /// or when there is no file.
    CString error;
};

/// The tips of the file's bytes. A line ends at "\n" (a "\r" before it is dropped); text
/// after the last line end is the last tip. Lines that are not UTF-8 are read as
/// Windows-1252, the form older tip files were written in.
[[nodiscard]] TTipFile ParseTipFile(std::string_view bytes);
/// Reads the file; a missing file gives no tips and no error.
[[nodiscard]] TTipFile ReadTipFile(const std::filesystem::path& path);
