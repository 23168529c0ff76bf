// CSolverTableWriterImpl: see the header.
#include "model/props/CSolverTableWriterImpl.h"

#include "model/IModelDocument.h"
#include "model/props/CDependentPropImpl.h"

#include "platform/CStdioFile.h"
#include "platform/CString.h"

namespace
{
// The solver reads a label of at most 64 characters.
constexpr int kMaxLabelLength = 64;

// Formats numbers as the solver's text lines, value first and key after it, and sends them to
// their target. The table writer puts each line into a file or appends it to a string, depending
// on which constructor made it; the free functions write single lines or run such a writer over a
// whole table. BeginPoints has to come before the points, because the count line leads the table.
// The last two functions derive from the document what callers can pass as forceConstant and
// offset.
CString IntLine(int value, const char* key)
{
    return FormatString("%8d               %s\n", value, key);
}

// Ten significant digits: 0.0254 becomes 2.540000000E-02, 15 characters padded to 17, which leaves
// room for a minus sign and a three-digit exponent.
CString RealLine(double value, const char* key)
{
    return FormatString("%17.9E      %s\n", value, key);
}

CString MakeLabel(int index, const char* key)
{
    // The limit includes the prefix: at index 3 "#3: " takes four characters, so a key of 62 loses
    // its last two.
    CString label = FormatString("#%d: %s", index, key);
    if (label.GetLength() > kMaxLabelLength)
        label = label.Left(kMaxLabelLength);
    return label;
}
} // namespace

// Only the address of the file and the key pointers are kept, so the file and the key strings must
// outlive the writer.
CSolverTableWriterImpl::CSolverTableWriterImpl(CStdioFile& file, const TSolverTableKeys& keys,
                                               double offset, double factor)
    : m_file(&file), m_keys(keys), m_offset(offset), m_factor(factor)
{
}

CSolverTableWriterImpl::CSolverTableWriterImpl(std::string& text, const TSolverTableKeys& keys,
                                               double offset, double factor)
    : m_text(&text), m_keys(keys), m_offset(offset), m_factor(factor)
{
}

void CSolverTableWriterImpl::BeginPoints(int count)
{
    WriteLine(IntLine(count, m_keys.count).GetString());
}

void CSolverTableWriterImpl::WritePoint(int index, double argument, double value)
{
    WriteLine(RealLine(argument, MakeLabel(index, m_keys.argument).GetString()).GetString());
    // The factor applies before the offset, so the offset is in the units written: 20 with factor
    // 2 and offset 5 gives 35, not 30. The argument is never scaled.
    WriteLine(RealLine(value * m_factor - m_offset, MakeLabel(index, m_keys.value).GetString())
                  .GetString());
}

void CSolverTableWriterImpl::WriteLine(const char* line)
{
    // Each constructor sets just one of the two targets, so without a file the text pointer is
    // valid.
    if (m_file)
        m_file->WriteString(line);
    else
        *m_text += line;
}

void WriteSolverIntLine(CStdioFile& file, int value, const char* key)
{
    file.WriteString(IntLine(value, key).GetString());
}

void WriteSolverRealLine(CStdioFile& file, double value, const char* key)
{
    file.WriteString(RealLine(value, key).GetString());
}

void WriteSolverFlagLine(CStdioFile& file, bool value, const char* key)
{
    file.WriteString(FormatString("%8c               %s\n", value ? 'T' : 'F', key).GetString());
}

void WriteSolverTextLine(CStdioFile& file, const char* text)
{
    // A null text still gives an empty line, which keeps the lines after it in their places.
    file.WriteString(FormatString("%s\n", text ? text : "").GetString());
}

void WriteSolverTable(CStdioFile& file, const TSolverTableKeys& keys,
                      const CDependentPropImpl& value, bool forceConstant, double offset,
                      double factor)
{
    CSolverTableWriterImpl writer(file, keys, offset, factor);
    value.WriteSolverTable(writer, forceConstant);
}

void WriteSolverSinglePoint(CStdioFile& file, const TSolverTableKeys& keys, double argument,
                            double value)
{
    CSolverTableWriterImpl writer(file, keys);
    writer.BeginPoints(1);
    writer.WritePoint(0, argument, value);
}

bool IsSolverSteadyConstant(const IModelDocument* document)
{
    return !document || !document->IsTransient();
}

double GetSolverAmbientOffset(const IModelDocument* document)
{
    double ambient = 0.0;
    if (document)
        document->GetAmbientTemperature(ambient);
    return ambient;
}
