// CSolverTableWriterImpl: writes a table of (argument, value) points into a solver text file
// as the solver reads it: a count line, then per point an argument line and a value line, each
// labelled "#index: key". Beside it the solver's three line forms (integer, real, flag) that
// every solver text file shares, and the table rules the property sets follow.
#pragma once

#include "foundation/IPointArrayWriter.h"

#include <string>

class CDependentPropImpl;
class CStdioFile;
class IModelDocument;

/// The three keys that name a solver table.
struct TSolverTableKeys
{
    const char* count;
    const char* argument;
    const char* value;
};

class CSolverTableWriterImpl : public IPointArrayWriter
{
public:
    /// Values are written as value × factor − offset.
    CSolverTableWriterImpl(CStdioFile& file, const TSolverTableKeys& keys, double offset = 0.0,
                           double factor = 1.0);
    /// The same lines appended to `text`, for files that are put together before writing.
    CSolverTableWriterImpl(std::string& text, const TSolverTableKeys& keys, double offset = 0.0,
                           double factor = 1.0);

    void BeginPoints(int count) override;
    void WritePoint(int index, double argument, double value) override;

private:
    void WriteLine(const char* line);

    CStdioFile* m_file = nullptr;
    std::string* m_text = nullptr;
    TSolverTableKeys m_keys;
    double m_offset;
    double m_factor;
};

/// "%8d               %s\n".
void WriteSolverIntLine(CStdioFile& file, int value, const char* key);
/// "%17.9E      %s\n".
void WriteSolverRealLine(CStdioFile& file, double value, const char* key);
/// "%8c               %s\n" with T or F.
void WriteSolverFlagLine(CStdioFile& file, bool value, const char* key);
/// "%s\n": a path or name on a line of its own.
void WriteSolverTextLine(CStdioFile& file, const char* text);

/// The table of a dependent value: its points, or the one point (0, constant) when it is
/// independent or `forceConstant` is set.
void WriteSolverTable(CStdioFile& file, const TSolverTableKeys& keys,
                      const CDependentPropImpl& value, bool forceConstant, double offset = 0.0,
                      double factor = 1.0);
/// A table of the one point (argument, value), written unchanged.
void WriteSolverSinglePoint(CStdioFile& file, const TSolverTableKeys& keys, double argument,
                            double value);

/// Whether time tables are written as their constant: in every run but a transient one
/// (also without a document).
bool IsSolverSteadyConstant(const IModelDocument* document);
/// The document's ambient temperature, which temperature tables are written relative to;
/// 0 (absolute values) when there is no document or no global settings.
double GetSolverAmbientOffset(const IModelDocument* document);
