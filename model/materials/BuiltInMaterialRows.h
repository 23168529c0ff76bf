// BuiltInMaterialRows: the built-in material database as plain rows, read from the table file
// compiled in as "sorvik/materials.tsv". The material classes build their objects from these
// rows in file order; the reader checks every line and names the line it cannot use.
#pragma once

#include "platform/CString.h"

#include <array>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

/// The kind of a material; it fixes how many values a row has and what they mean.
enum class EMaterialKind
{
    Solid,
    Liquid,
    Gas,
    Surface,
    PCM,
};

/// A double property that has not been given a value (the most negative double).
inline constexpr double kMaterialValueNotSet = std::numeric_limits<double>::lowest();
/// A gas's monatomic flag that has not been given a value.
inline constexpr int kMaterialFlagNotSet = std::numeric_limits<int>::min();
/// The category of a solid that belongs to no other: "Others".
inline constexpr int kMaterialCategoryOthers = 8;

/// The text of a solid category 0..8 ("Alloys" ... "Others"); "Invalid" for any other index.
const char* MaterialCategoryName(int index);
/// The number of solid categories: 9.
int MaterialCategoryCount();

/// The number of double values a row of `kind` carries: solid 5, liquid 5, gas 4, surface 2,
/// phase-change material 6.
int MaterialValueCount(EMaterialKind kind);

/// One material of the table. `values` holds the kind's doubles in SI units, in this order
/// (slots past the kind's count stay not set):
/// - solid: conductivity X, Y, Z, density, heat capacity
/// - liquid: conductivity, density, heat capacity, dynamic viscosity, expansion coefficient
/// - gas: molecular mass, heat capacity, collision diameter, characteristic energy/K
///   (the monatomic flag is kept apart in `monatomic`)
/// - surface: emissivity, solar absorptivity
/// - PCM: conductivity, density, heat capacity, latent heat, melting temperature, melting range
struct TBuiltInMaterialRow
{
    EMaterialKind kind = EMaterialKind::Solid;
    CString name;
    std::array<double, 6> values{kMaterialValueNotSet, kMaterialValueNotSet, kMaterialValueNotSet,
                                 kMaterialValueNotSet, kMaterialValueNotSet, kMaterialValueNotSet};
    /// Gas only: 0 or 1; kMaterialFlagNotSet for other kinds or when the table leaves it open.
    int monatomic = kMaterialFlagNotSet;
    /// Solid only: 0..8 (see MaterialCategoryName); other kinds keep "Others".
    int category = kMaterialCategoryOthers;
};

/// A line of the material table that cannot be read. Line 0 stands for the table as a whole
/// (for example when it is missing).
class CMaterialTableException : public std::runtime_error
{
public:
    CMaterialTableException(int line, const std::string& message)
        : std::runtime_error(message), m_line(line)
    {
    }
    int GetLine() const { return m_line; }

private:
    int m_line;
};

/// Reads the table text: one material per line, tab-separated columns kind, name, then the
/// kind's values ("-" for a value not set; numbers in the C locale, blanks around them
/// allowed; a solid ends with its category text). Empty lines and lines starting with '#' are
/// skipped; a trailing carriage return is ignored. Throws CMaterialTableException naming
/// `source` and the 1-based line of the first line with an unknown kind, a wrong column count,
/// an empty name, a text that is not a finite number, a monatomic flag other than 0 or 1, or an
/// unknown category.
std::vector<TBuiltInMaterialRow>
ParseBuiltInMaterialRows(std::string_view text, std::string_view source = "materials table");

/// The rows of the compiled-in table "sorvik/materials.tsv". Throws CMaterialTableException
/// when the table is missing (line 0) or damaged.
std::vector<TBuiltInMaterialRow> LoadBuiltInMaterialRows();
