// CXlsxWorkbook: a spreadsheet workbook (.xlsx: XML parts in a zip archive) in memory, with
// its reader and writer. Enough of the format for tables of names, numbers and formulas:
// texts go through the shared-string table, numbers are written and read in the C locale,
// formulas keep their cached value. Styles, merged cells and the like are neither written
// nor read.
#pragma once

#include "foundation/xlsx/CXlsxWorksheet.h"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

class CXlsxWorkbook
{
public:
    /// Limits the reader holds damaged or hostile files to before it allocates.
    static constexpr std::size_t kMaxFileBytes = 256u << 20;
    static constexpr std::size_t kMaxPartBytes = 128u << 20;
    static constexpr std::size_t kMaxCells = 5'000'000;
    static constexpr std::size_t kMaxWorksheets = 4096;

    /// Appends an empty worksheet; references to earlier ones stay valid.
    CXlsxWorksheet& AddWorksheet(std::string name);
    std::size_t GetWorksheetCount() const { return m_sheets.size(); }
    const CXlsxWorksheet& GetWorksheet(std::size_t index) const { return m_sheets.at(index); }
    CXlsxWorksheet& GetWorksheet(std::size_t index) { return m_sheets.at(index); }

    /// The whole file as bytes. Throws CXlsxException when the archive cannot be built.
    std::string ToZipBytes() const;
    /// Reads a file's bytes. Throws CXlsxException, saying what is wrong, for anything that
    /// is not a readable workbook.
    static CXlsxWorkbook FromZipBytes(std::string_view bytes);
    /// Reads a file. Throws CXlsxException when it cannot be opened, is too large, or is not
    /// a readable workbook.
    static CXlsxWorkbook LoadFile(const std::string& path);

private:
    std::deque<CXlsxWorksheet> m_sheets;
};
