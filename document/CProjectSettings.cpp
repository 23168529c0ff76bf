// The project settings: defaults, the minimum object size and the archive form of every
// schema.
#include "document/CProjectSettings.h"

#include "document/ISettingsDocument.h"

#include "foundation/ArchiveValues.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Keeps the project settings as plain values plus one owned report settings object, with two
// powers of ten derived from digit counts. Loading fills a temporary copy, recomputes the derived
// values and only then assigns the result. Assignment in turn copies first and swaps afterwards,
// so an exception on the way leaves the target unchanged. A new member has to be added to the copy
// constructor, the swaps, IsEqual and, if it is stored, to both halves of Serialize.
IMPLEMENT_SERIAL(CProjectSettings, CObject, VERSIONABLE_SCHEMA | CProjectSettings::kSchema)

namespace
{
/// ceil(-log10(size)); a size that is not a positive number (a damaged file) gets the digits
/// of the default size instead of an undefined conversion.
int DigitsOf(double size)
{
    // Written as a negated comparison so that NaN is caught too; size <= 0.0 would be false for
    // it.
    if (!(size > 0.0) || !std::isfinite(size))
        return 6;
    // Rounds up: 0.002 gives 2.7 and so 3 digits, while sizes of 1 or more give zero or a negative
    // count.
    return static_cast<int>(std::ceil(-std::log10(size)));
}
} // namespace

CProjectSettings::CProjectSettings(ISettingsDocument* document)
    : m_pReportSettings(std::make_unique<CReportFileSettings>(document)), m_pDocument(document)
{
    // The numeric members have no value before this call, and it resets the report settings, which
    // the initializer list must therefore have created.
    SetDefaults();
}

// The report settings are cloned, as each object owns its own; the document pointer is shared.
CProjectSettings::CProjectSettings(const CProjectSettings& other)
    : CObject(other),
      m_fSnapRadius(other.m_fSnapRadius), m_fSnapStep{other.m_fSnapStep[0], other.m_fSnapStep[1],
                                                      other.m_fSnapStep[2]},
      m_nSnapDecimals(other.m_nSnapDecimals), m_fSnapFraction(other.m_fSnapFraction),
      fCloseSpacingThreshold(other.fCloseSpacingThreshold), fCloseSpacingMinFactor(other.fCloseSpacingMinFactor),
      m_nMinSizeDigits(other.m_nMinSizeDigits), m_fMinObjectSize(other.m_fMinObjectSize),
      m_bMinSizeIsDefault(other.m_bMinSizeIsDefault), m_nDigitsB(other.m_nDigitsB),
      m_fValueB(other.m_fValueB),
      m_pReportSettings(std::make_unique<CReportFileSettings>(*other.m_pReportSettings)),
      m_pDocument(other.m_pDocument)
{
}

CProjectSettings& CProjectSettings::operator=(const CProjectSettings& other)
{
    if (this != &other)
    {
        // Whatever can throw happens in this copy. After the swaps it holds the old values and
        // frees the old report settings when it goes out of scope.
        CProjectSettings copy(other);
        std::swap(m_fSnapRadius, copy.m_fSnapRadius);
        std::swap(m_fSnapStep, copy.m_fSnapStep);
        std::swap(m_nSnapDecimals, copy.m_nSnapDecimals);
        std::swap(m_fSnapFraction, copy.m_fSnapFraction);
        std::swap(fCloseSpacingThreshold, copy.fCloseSpacingThreshold);
        std::swap(fCloseSpacingMinFactor, copy.fCloseSpacingMinFactor);
        std::swap(m_nMinSizeDigits, copy.m_nMinSizeDigits);
        std::swap(m_fMinObjectSize, copy.m_fMinObjectSize);
        std::swap(m_bMinSizeIsDefault, copy.m_bMinSizeIsDefault);
        std::swap(m_nDigitsB, copy.m_nDigitsB);
        std::swap(m_fValueB, copy.m_fValueB);
        std::swap(m_pReportSettings, copy.m_pReportSettings);
        std::swap(m_pDocument, copy.m_pDocument);
    }
    return *this;
}

CProjectSettings::~CProjectSettings() = default;

// The report settings keep a document pointer of their own, so both are changed together.
void CProjectSettings::SetDocument(ISettingsDocument* document)
{
    m_pDocument = document;
    m_pReportSettings->SetDocument(document);
}

void CProjectSettings::SetDefaults()
{
    m_fSnapRadius = 0.01;
    std::fill(std::begin(m_fSnapStep), std::end(m_fSnapStep), 0.001);
    m_nSnapDecimals = 3;
    fCloseSpacingThreshold = 0.001;
    fCloseSpacingMinFactor = 1e-7;
    m_pReportSettings->Reset();
    ResetMinObjectSize();
    m_nDigitsB = 7;
    // Must follow both digit counts: 3 and 7 give a snap fraction of 0.001 and an m_fValueB of
    // 1e-7.
    UpdateDerived();
}

void CProjectSettings::ResetMinObjectSize()
{
    m_fMinObjectSize = kDefaultMinObjectSize;
    m_nMinSizeDigits = 6;
    m_bMinSizeIsDefault = true;
}

void CProjectSettings::SetMinObjectSize(double size)
{
    m_fMinObjectSize = size;
    m_nMinSizeDigits = DigitsOf(size);
    m_bMinSizeIsDefault = false;
}

// Has to be called again after a change to m_nDigitsB or m_nSnapDecimals.
void CProjectSettings::UpdateDerived()
{
    m_fValueB = std::pow(10.0, -m_nDigitsB);
    m_fSnapFraction = std::pow(10.0, -m_nSnapDecimals);
}

void CProjectSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // The order here is the file format and must match the reads below.
        ar << m_nMinSizeDigits << m_nDigitsB << m_fSnapRadius << m_fSnapStep[0] << m_fSnapStep[1]
           << m_fSnapStep[2] << m_nSnapDecimals << fCloseSpacingThreshold << fCloseSpacingMinFactor;
        ar.WriteObject(m_pReportSettings.get());
        ar << m_fMinObjectSize << static_cast<std::uint8_t>(m_bMinSizeIsDefault ? 1 : 0);
        return;
    }

    // A schema above 7 is handled as 7, so the branches below deal with 0 to 7 only.
    const unsigned int schema = std::min(ar.GetObjectSchema(), kSchema);
    ISettingsDocument* const document = GetArchiveSettingsDocument(ar);
    // Read into a copy, so that a damaged archive leaves these settings as they were.
    CProjectSettings read(*this);
    // The final assignment copies this pointer as well, so the archive's document replaces the
    // former one.
    read.m_pDocument = document;

    ar >> read.m_nMinSizeDigits >> read.m_nDigitsB;
    if (schema <= 1)
    {
        // Schemas 0 and 1 hold two more 32-bit values here; they are read and dropped to keep the
        // following reads in place.
        ReadValue<std::int32_t>(ar);
        ReadValue<std::int32_t>(ar);
    }
    ar >> read.m_fSnapRadius >> read.m_fSnapStep[0] >> read.m_fSnapStep[1] >> read.m_fSnapStep[2];
    if (schema >= 1)
    {
        ar >> read.m_nSnapDecimals >> read.fCloseSpacingThreshold;
        // Schema 1 has no stored factor and gets the default.
        read.fCloseSpacingMinFactor = schema >= 2 ? ReadValue<double>(ar) : 1e-7;
    }
    else
    {
        // Schema 0 has a single double in place of the decimals and the threshold. It is dropped,
        // and the threshold becomes 0.0001, not the 0.001 of new settings.
        ReadValue<double>(ar);
        read.fCloseSpacingThreshold = 0.0001;
        read.fCloseSpacingMinFactor = 1e-7;
    }
    // Replaces whatever count was read, so the snap fraction is 0.001 after every load.
    read.m_nSnapDecimals = 3;

    if (schema >= 3)
    {
        // Owned at once, so the object is freed if a later read throws.
        std::unique_ptr<CReportFileSettings> report(
            static_cast<CReportFileSettings*>(ar.ReadOwnedObject(RUNTIME_CLASS(CReportFileSettings))));
        // A file without report settings gets new ones: the project always has them.
        if (!report)
            report = std::make_unique<CReportFileSettings>();
        read.m_pReportSettings = std::move(report);
    }
    else
    {
        read.m_pReportSettings = std::make_unique<CReportFileSettings>();
    }
    read.m_pReportSettings->SetDocument(document);

    if (schema >= 4)
    {
        ar >> read.m_fMinObjectSize;
        // Overrides the digit count read at the start; files below schema 4 keep that stored
        // count.
        read.m_nMinSizeDigits = DigitsOf(read.m_fMinObjectSize);
    }
    else
    {
        read.m_fMinObjectSize = kDefaultMinObjectSize;
    }
    if (schema >= 5)
    {
        std::uint8_t isDefault = 0;
        ar >> isDefault;
        read.m_bMinSizeIsDefault = isDefault != 0;
    }
    else
    {
        // Files below schema 5 have no flag, so it is inferred from the relative difference:
        // 1.000001e-6 counts as the default, 1.1e-6 does not.
        read.m_bMinSizeIsDefault =
            std::fabs(read.m_fMinObjectSize - kDefaultMinObjectSize) / kDefaultMinObjectSize < 1e-5;
    }
    // Schema 6 alone has an extra double at the end.
    if (schema == 6)
        ReadValue<double>(ar);
    read.UpdateDerived();
    *this = read;
}

// Compares exactly, without a tolerance, and leaves out the document, so settings of two documents
// can be equal.
bool CProjectSettings::IsEqual(const CProjectSettings& o) const
{
    return m_fSnapRadius == o.m_fSnapRadius && m_fSnapStep[0] == o.m_fSnapStep[0] &&
           m_fSnapStep[1] == o.m_fSnapStep[1] && m_fSnapStep[2] == o.m_fSnapStep[2] &&
           m_nSnapDecimals == o.m_nSnapDecimals && m_fSnapFraction == o.m_fSnapFraction &&
           fCloseSpacingThreshold == o.fCloseSpacingThreshold && fCloseSpacingMinFactor == o.fCloseSpacingMinFactor &&
           m_nMinSizeDigits == o.m_nMinSizeDigits && m_fMinObjectSize == o.m_fMinObjectSize &&
           m_bMinSizeIsDefault == o.m_bMinSizeIsDefault && m_nDigitsB == o.m_nDigitsB &&
           m_fValueB == o.m_fValueB && m_pReportSettings->IsEqual(*o.m_pReportSettings);
}
