// CReportWriterToFile: the file, its buffer and the text form of user text.
#include "reports/CReportWriterToFile.h"

#include "platform/CFileReplacement.h"
#include "platform/Cp1252.h"

#include <cstdio>

namespace
{
// The buffer goes to the file whenever it holds this much.
constexpr size_t kFlushSize = 1 << 16;

/// Whether the byte goes out unchanged in the form.
constexpr bool IsPlainByte(unsigned char byte, CReportWriterToFile::TextForm form)
{
    // Bytes from 80 hexadecimal up belong to UTF-8 sequences and need converting in every form, so
    // this test comes before the one for Raw.
    if (byte >= 0x80)
        return false;
    if (form == CReportWriterToFile::TextForm::Raw)
        return true;
    switch (byte)
    {
    case '&':
    case '<':
    case '>':
    case '"':
        return false;
    case '\'':
        return form != CReportWriterToFile::TextForm::Xml;
    default:
        // In Xml, tabs and line ends count as not plain too; AppendText then lets them through one
        // at a time.
        return byte >= 0x20 || form != CReportWriterToFile::TextForm::Xml;
    }
}

/// IsPlainByte of every byte, per form: the scan over long runs of plain text is one look-up
/// a byte.
struct TPlainBytes
{
    constexpr TPlainBytes()
    {
        // This bound and the array's first size follow the number of TextForm values; a new form
        // needs both raised.
        for (int form = 0; form < 3; ++form)
            for (int byte = 0; byte < 256; ++byte)
                plain[form][byte] = IsPlainByte(static_cast<unsigned char>(byte),
                                                static_cast<CReportWriterToFile::TextForm>(form));
    }
    bool plain[3][256] = {};
};
constexpr TPlainBytes kPlainBytes;

bool IsPlain(char c, CReportWriterToFile::TextForm form)
{
    // char may be signed: without the cast the byte E9 would become the index -23.
    return kPlainBytes.plain[static_cast<int>(form)][static_cast<unsigned char>(c)];
}

void AppendReference(std::string& out, char32_t codePoint)
{
    char number[16];
    std::snprintf(number, sizeof number, "&#%u;", static_cast<unsigned>(codePoint));
    out += number;
}
} // namespace

CReportWriterToFile::CReportWriterToFile() = default;

// Defined here, where CFileReplacement is a complete type, because the unique_ptr member has to
// delete it.
CReportWriterToFile::~CReportWriterToFile() = default;

bool CReportWriterToFile::Open(const char* path, IReportElementInfoProvider* provider,
                               CUnitsTable* units)
{
    if (m_file || !path || !*path)
        return false;
    // Held in a local until it is known to be open, so a failure leaves the writer closed and
    // ready for another Open.
    auto file = std::make_unique<CFileReplacement>(path);
    if (!file->IsOpen())
    {
        m_cause = file->GetCause();
        return false;
    }
    // Has to be set before BeginReport: Out and OutText drop what they get while m_file is null,
    // and the header would be lost.
    m_file = std::move(file);
    m_failed = false;
    m_cause.clear();
    m_buffer.clear();
    BeginReport(provider, units);
    return true;
}

bool CReportWriterToFile::Close()
{
    if (!m_file)
        return false;
    // The footer goes into the buffer first, then the buffer into the file, and Commit is called
    // only when no write has failed. Otherwise the file object is released without it.
    EndReport();
    Flush();
    bool ok = !m_failed;
    if (ok && !m_file->Commit())
    {
        ok = false;
        m_cause = m_file->GetCause();
    }
    m_file.reset();
    m_buffer.clear();
    return ok;
}

void CReportWriterToFile::Flush()
{
    if (m_buffer.empty() || !m_file)
        return;
    if (!m_failed && !m_file->Write(m_buffer))
    {
        m_failed = true;
        m_cause = m_file->GetCause();
    }
    // Emptied after a failure too: the rest of the report is dropped without filling memory, and
    // m_cause keeps the reason of the first failed write.
    m_buffer.clear();
}

void CReportWriterToFile::Out(std::string_view bytes)
{
    if (!m_file)
        return;
    m_buffer += bytes;
    if (m_buffer.size() >= kFlushSize)
        Flush();
}

void CReportWriterToFile::OutText(std::string_view utf8, TextForm form)
{
    if (!m_file)
        return;
    AppendText(m_buffer, utf8, form);
    if (m_buffer.size() >= kFlushSize)
        Flush();
}

// The form decides the result for one character: an e with acute accent becomes the single byte E9
// in Html and Raw, but a reference with the number 233 in Xml.
void CReportWriterToFile::AppendText(std::string& out, std::string_view utf8, TextForm form)
{
    size_t pos = 0;
    while (pos < utf8.size())
    {
        // Runs of plain ASCII go out as they are, in one piece.
        const size_t run = pos;
        while (pos < utf8.size() && IsPlain(utf8[pos], form))
            ++pos;
        if (pos > run)
            out.append(utf8.data() + run, pos - run);
        if (pos == utf8.size())
            break;
        const char c = utf8[pos];
        if (static_cast<unsigned char>(c) < 0x80)
        {
            ++pos;
            if (form != TextForm::Raw)
            {
                // Inside this switch, continue moves on to the next character of the text, while
                // break leads to the unchanged append below.
                switch (c)
                {
                case '&':
                    out += "&amp;";
                    continue;
                case '<':
                    out += "&lt;";
                    continue;
                case '>':
                    out += "&gt;";
                    continue;
                case '"':
                    out += "&quot;";
                    continue;
                case '\'':
                    if (form == TextForm::Xml)
                    {
                        out += "&apos;";
                        continue;
                    }
                    break;
                default:
                    // XML 1.0 has no place for most control characters, not even as
                    // references: they stand for the character that cannot be shown.
                    if (form == TextForm::Xml && static_cast<unsigned char>(c) < 0x20 &&
                        c != '\t' && c != '\n' && c != '\r')
                    {
                        AppendReference(out, 0xFFFD);
                        continue;
                    }
                    break;
                }
            }
            // Only a tab, line feed or carriage return in the Xml form gets this far.
            out += c;
            continue;
        }
        char32_t codePoint = 0;
        NextUtf8CodePoint(utf8, pos, codePoint);
        const int byte = form == TextForm::Xml ? -1 : Cp1252Byte(codePoint);
        if (byte >= 0)
            out += static_cast<char>(byte);
        else
            AppendReference(out, codePoint);
    }
}
