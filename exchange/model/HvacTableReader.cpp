// HVAC tables: C-locale numbers that may be followed by text (a unit), quoted names.
#include "exchange/model/HvacTableReader.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

namespace
{
constexpr size_t kBlockFields = 14;
constexpr size_t kOpeningFields = 12;

/// The start of a field's text after its leading blanks, and a leading plus sign passed over.
const char* NumberStart(const std::string& field)
{
    const char* p = field.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '+' && p[1] != '-' && p[1] != '+')
        ++p;
    return p;
}

/// The number at the start of a field (leading blanks skipped, text after it ignored), in the
/// C locale whatever the program's locale is. Not a number, or not a finite one, throws.
double ReadNumber(const std::string& field)
{
    const char* first = NumberStart(field);
    double value = 0.0;
    const auto [rest, error] = std::from_chars(first, field.c_str() + field.size(), value);
    if (error != std::errc() || rest == first || !std::isfinite(value))
        throw HvacImportException();
    return value;
}

long ReadWhole(const std::string& field)
{
    const char* first = NumberStart(field);
    long value = 0;
    const auto [rest, error] = std::from_chars(first, field.c_str() + field.size(), value);
    if (error != std::errc() || rest == first)
        throw HvacImportException();
    return value;
}

/// Calls `read` with the fields of every data line (the header line and empty lines left out)
/// until the file ends (true) or a line fails (false).
template <class Read> bool ReadTable(const char* path, size_t minimum, Read read)
{
    std::ifstream file(path);
    if (!file)
        return false;
    std::string line;
    if (!std::getline(file, line))
        return true;
    std::vector<std::string> fields;
    while (std::getline(file, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (static_cast<size_t>(SplitCsvLine(line, fields)) < minimum)
            return false;
        try
        {
            read(fields);
        }
        catch (const HvacImportException&)
        {
            return false;
        }
    }
    return !file.bad();
}
} // namespace

int SplitCsvLine(const std::string& line, std::vector<std::string>& fields)
{
    fields.clear();
    size_t at = 0;
    const size_t end = line.size();
    while (at < end)
    {
        std::string field;
        if (line[at] == '"')
        {
            ++at;
            while (at < end)
            {
                if (line[at] != '"')
                {
                    field += line[at++];
                    continue;
                }
                if (at + 1 < end && line[at + 1] == '"')
                {
                    field += '"';
                    at += 2;
                    continue;
                }
                ++at; // the closing quote
                break;
            }
        }
        while (at < end && line[at] != ',')
            field += line[at++];
        fields.push_back(field);
        if (at >= end)
            break;
        ++at; // the comma
    }
    return static_cast<int>(fields.size());
}

bool ReadHvacBlocks(const char* path, std::vector<HvacBlockRecord>& rows)
{
    rows.clear();
    return ReadTable(path, kBlockFields,
                     [&](const std::vector<std::string>& f)
                     {
                         HvacBlockRecord r;
                         r.name = f[0].c_str();
                         double* const values[] = {
                             &r.x,       &r.y,           &r.z,           &r.sizeX,
                             &r.sizeY,   &r.sizeZ,       &r.density,     &r.heatCapacity,
                             &r.conductivity, &r.power,  &r.emissivity,  &r.floorResistance,
                             &r.floorTemperature};
                         for (size_t i = 0; i < std::size(values); ++i)
                             *values[i] = ReadNumber(f[i + 1]);
                         rows.push_back(r);
                     });
}

bool ReadHvacOpenings(const char* path, std::vector<HvacOpeningRecord>& rows)
{
    rows.clear();
    return ReadTable(path, kOpeningFields,
                     [&](const std::vector<std::string>& f)
                     {
                         HvacOpeningRecord r;
                         r.name = f[0].c_str();
                         double* const values[] = {&r.x,     &r.y,  &r.z,  &r.sizeX,
                                                   &r.sizeY, &r.sizeZ, &r.vx, &r.vy,
                                                   &r.vz,    &r.temperature};
                         for (size_t i = 0; i < std::size(values); ++i)
                             *values[i] = ReadNumber(f[i + 1]);
                         r.keepSeparate = ReadWhole(f[11]) != 0;
                         rows.push_back(r);
                     });
}
