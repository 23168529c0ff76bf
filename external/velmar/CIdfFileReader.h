// CIdfFileReader: reads the text of an IDF 3.0 board or library file into the loader's types,
// converting MM and THOU to metres. Each record is checked as it is read; the first fault
// throws CIdfError with the file name and the line.
#pragma once

#include "external/velmar/VelmarInterface.h"

#include <string>
#include <string_view>
#include <vector>

class CIdfFileReader
{
public:
    /// `fileName` only names the file in errors; `progress` may be null.
    CIdfFileReader(std::string_view text, std::string fileName, IIdfProgress* progress);

    TIdfBoard ReadBoard();
    TIdfLibrary ReadLibrary();

    /// Reads a whole file and the matching kind; throws CIdfError (also for a file that cannot
    /// be opened).
    static TIdfBoard LoadBoardFile(const std::string& path, IIdfProgress* progress);
    static TIdfLibrary LoadLibraryFile(const std::string& path, IIdfProgress* progress);

private:
    struct TPointRecord
    {
        int label = 0;
        TIdfPoint point;
        double angle = 0.0;
        int line = 0;
    };

    /// The next line that is not blank and not a comment, split into fields; false at the end.
    bool NextRecord();
    [[noreturn]] void Fail(const std::string& message) const;
    [[noreturn]] void FailAtEnd(const std::string& section) const;
    void Expect(size_t fields);
    double Number(size_t field) const;
    int Integer(size_t field) const;
    double UnitFactor(size_t field) const;
    std::vector<std::string> ReadHeader(const char* firstKeyword, const char* otherKeyword);
    /// The point records of a section up to its end line; the loops follow their labels.
    std::vector<TPointRecord> ReadPoints(const std::string& section, double factor,
                                         std::vector<std::string>* props);
    std::vector<TIdfLoop> MakeLoops(const std::vector<TPointRecord>& points) const;
    void SkipSection(const std::string& section);
    void ReadBoardOutline(TIdfBoard& board, double factor);
    void ReadHoles(TIdfBoard& board, double factor);
    void ReadPlacement(TIdfBoard& board, double factor);
    void ReadPart(TIdfLibrary& library);

    std::string_view m_text;
    std::string m_fileName;
    IIdfProgress* m_progress = nullptr;
    size_t m_offset = 0;
    int m_line = 0;
    int m_lastReported = -1;
    int m_nameLine = 0;
    std::vector<std::string> m_fields;
};
