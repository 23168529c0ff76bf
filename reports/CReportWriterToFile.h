// CReportWriterToFile: a report written to a file. The text goes to a new file beside the
// target, which takes the target's name only when the whole report is written, so a reader
// finds either the old report or the complete new one. The formats write their markup
// through Out and user text (titles, names, units, values) through OutText, which escapes
// it for the markup and writes it in Windows-1252.
#pragma once

#include "reports/CReportWriter.h"

#include <memory>
#include <string>
#include <string_view>

class CFileReplacement;

class CReportWriterToFile : public CReportWriter
{
public:
    CReportWriterToFile();
    /// Discards a report that was not closed; the formats' destructors close it first.
    ~CReportWriterToFile() override;

    /// Opens the file and begins the report (its header). False, and nothing written, when
    /// the writer is already open or the file cannot be created.
    [[nodiscard]] bool Open(const char* path, IReportElementInfoProvider* provider,
                            CUnitsTable* units);
    /// Ends the report (its footer) and puts the file in place. False when anything could not
    /// be written since Open, or when nothing was open; the old file then stays as it was.
    bool Close();
    bool IsOpen() const { return m_file != nullptr; }
    /// The system's reason of the last failure; empty when none.
    const std::string& GetCause() const { return m_cause; }

    /// How user text is written into the markup.
    enum class TextForm
    {
        /// HTML: &, <, > and " as entities, characters outside Windows-1252 as references.
        Html,
        /// XML: &, <, >, " and ' as entities, every character outside ASCII as a reference
        /// (the file declares no encoding, so only ASCII reads the same in every reader).
        Xml,
        /// Marks: unchanged but for characters outside Windows-1252, written as references.
        Raw
    };
    /// Appends `utf8` to `out` in `form`.
    static void AppendText(std::string& out, std::string_view utf8, TextForm form);

protected:
    /// Markup bytes, written unchanged.
    void Out(std::string_view bytes);
    /// User text in `form`.
    void OutText(std::string_view utf8, TextForm form);

private:
    void Flush();

    std::unique_ptr<CFileReplacement> m_file;
    std::string m_buffer;
    bool m_failed = false;
    std::string m_cause;
};
