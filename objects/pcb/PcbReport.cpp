// The older board's summary in RTF: the document frame, sections of value, unit and choice
// rows, and the numbers in the display units.
#include "objects/pcb/PcbReport.h"

#include "objects/pcb/CPcbLayout.h"

#include "foundation/CUnitsTable.h"
#include "platform/TextEscape.h"

#include "platform/CStringTable.h"

#include <cstdio>
#include <string>

namespace
{
// Quantities of the units table.
constexpr int kReportLength = 9;
// Like its neighbours, a position in the units table. It selects both the conversion and the unit
// name of a row, so it must follow the order of that table.
constexpr int kReportPower = 14;
constexpr int kReportConductivity = 20;

// Headings and labels.
constexpr unsigned int kSummaryId = 4343;
constexpr unsigned int kObjectNameId = 4344;
constexpr unsigned int kTotalPowerId = 4345;
constexpr unsigned int kComponentCountId = 4346;
constexpr unsigned int kComponentsPowerId = 4347;
constexpr unsigned int kBoardPowerId = 4348;
constexpr unsigned int kGeometryId = 4349;
constexpr unsigned int kMinXId = 4350;
constexpr unsigned int kMinYId = 4351;
constexpr unsigned int kMaxXId = 4352;
constexpr unsigned int kMaxYId = 4353;
constexpr unsigned int kThicknessId = 4354;
constexpr unsigned int kCutoutsId = 4355;
constexpr unsigned int kCutoutNoId = 4356;
constexpr unsigned int kCutoutNameId = 4357;
constexpr unsigned int kMaterialId = 4358;
constexpr unsigned int kKInPlaneId = 4359;
constexpr unsigned int kKThroughPlaneId = 4360;
constexpr unsigned int kPowerId = 4361;
constexpr unsigned int kMethodId = 4362;
constexpr unsigned int kEnteredId = 4363;
constexpr unsigned int kUsingLayersId = 4364;
constexpr unsigned int kLayersId = 4365;
constexpr unsigned int kLayerNoId = 4366;
constexpr unsigned int kUsingMetalId = 4367;
constexpr unsigned int kKLayerId = 4368;
constexpr unsigned int kKMetalId = 4369;
constexpr unsigned int kKNonMetalId = 4370;
constexpr unsigned int kMetalPercentId = 4371;
constexpr unsigned int kComponentsId = 4372;
constexpr unsigned int kComponentNoId = 4373;
constexpr unsigned int kComponentNameId = 4374;
constexpr unsigned int kPosXId = 4375;
constexpr unsigned int kPosYId = 4376;
constexpr unsigned int kRefDesId = 4377;
constexpr unsigned int kRotationId = 4378;
constexpr unsigned int kSideId = 4379;
constexpr unsigned int kTopId = 4380;
constexpr unsigned int kBottomId = 4381;
constexpr unsigned int kGapTypeId = 4382;
// First of four consecutive texts: the gap type row also uses the next three ids, 4384 to 4386,
// for the other kinds. Keep them together when renumbering.
constexpr unsigned int kGapNoneId = 4383;
constexpr unsigned int kGapHeightId = 4387;
constexpr unsigned int kGapKId = 4388;
constexpr unsigned int kEmissivityId = 4389;

const char* const kCrLf = "\r\n";

/// Rich text of user or table text: RTF's own characters escaped, 7-bit.
CString Rtf(const CString& text)
{
    return EncodeRtfNonAscii(EscapeRtf(text));
}

// Text from the string table is escaped too, so a label with a brace, a backslash or an accented
// letter cannot break the document.
CString Label(unsigned int id)
{
    return Rtf(LoadResString(id));
}

// The format must take exactly one double.
CString Format(const char* format, double value)
{
    // snprintf cuts longer output to 63 characters and a terminator, so a huge value in a
    // fixed-point format is shortened instead of overrunning the buffer.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Collects the document as one growing string. The expected order is the frame through Raw, then
// for each section BeginSection, its rows and EndSection, and Take at the end. Rows rely on state
// set elsewhere: the tab stop comes from BeginSection and the colours from the table written by
// BuildPcbReport.
class CReport
{
public:
    explicit CReport(const CUnitsTable& units) : m_units(units) {}

    // The heading is underlined and bold in 10 point. The second \pard then clears the paragraph
    // settings and gives the rows a 144 twip indent and a tab stop at 3960 twips (2.75 inches),
    // where the \tab of each row puts its value.
    void BeginSection(unsigned int headingId)
    {
        m_text += CString("\\pard\\ul\\b\\f0\\cf0\\fs20") + kCrLf + Label(headingId) + kCrLf +
                  "\\ulnone\\b0\\par" + kCrLf + "\\pard\\li144\\tx3960" + kCrLf;
    }
    void EndSection() { m_text += CString("\\par") + kCrLf; }
    /// The empty line between two items of a list.
    void BetweenItems() { m_text += CString("\\par") + kCrLf; }

    // The value goes in as it stands, so the caller must pass finished RTF: names go through Rtf
    // first, while the rotation texts already hold RTF escapes.
    void Value(unsigned int labelId, const CString& value)
    {
        m_text += "\\cf0" + Label(labelId) + ":\\tab\\cf1 " + value + "\\par" + kCrLf;
    }
    // Takes the stored value, not a display value. The same quantity index converts the number and
    // names the unit in the parentheses, so the two cannot be given separately.
    void Unit(unsigned int labelId, int quantity, double value, const char* format)
    {
        const double shown = m_units.ToDisplay(quantity, value, false);
        m_text += "\\cf0" + Label(labelId) + " (\\cf2" + Rtf(UnitName(quantity)) + "\\cf0):\\tab\\cf1 " +
                  Format(format, shown) + "\\par" + kCrLf;
    }
    /// A choice row; none when the value is not among the texts.
    void Choice(unsigned int labelId, int value, std::initializer_list<unsigned int> textIds)
    {
        // The value is used directly as an index, so the order of the text ids must follow the
        // numbering of the choice. The check covers negative values and those past the list.
        if (value < 0 || value >= static_cast<int>(textIds.size()))
            return;
        m_text += "\\cf0" + Label(labelId) + ":\\tab\\cf1" + Label(textIds.begin()[value]) +
                  "\\par" + kCrLf;
    }

    // Moves the text out, so it must be the last call on the report.
    CString Take() { return std::move(m_text); }
    // Appends without escaping or line end; meant for the frame of the document, whose braces and
    // control words must stay intact.
    void Raw(const CString& text) { m_text += text; }

private:
    // Empty when the table has no such quantity or the quantity has no selected unit; the row then
    // shows empty parentheses.
    CString UnitName(int quantity) const
    {
        const TQuantityDef* q = m_units.GetQuantity(quantity);
        const TUnitDef* unit = q ? q->GetSelectedUnit() : nullptr;
        return unit ? unit->GetName() : CString();
    }

    // Held by reference: the units table must outlive the report.
    const CUnitsTable& m_units;
    CString m_text;
};

// Lengths and powers keep their decimals: a whole-number format showed 0.2 m as "0".
const char* const kLengthFormat = "%-5g";
const char* const kPowerFormat = "%-5g";
const char* const kConductivityFormat = "%-5.1f";
// Fixed decimals, padded on the right to at least five characters: 0.85 is written as "0.850".
const char* const kEmissivityFormat = "%-5.3f";
// Expects a percentage, so a fraction must be multiplied by 100 before it is formatted.
const char* const kPercentFormat = "%-5.0f";

// Writes plain digits without a unit. Serves both for totals and for the running numbers of list
// items.
void CountRow(CReport& report, unsigned int labelId, std::size_t value)
{
    report.Value(labelId, CString(std::to_string(value)));
}
} // namespace

// Writes the frame, the summary, and then the sections the layout has data for. Geometry, material
// and placements are tested separately, so a missing part only drops its own rows.
CString BuildPcbReport(const CString& objectName, const CPcbLayout& layout,
                       const CUnitsTable& units)
{
    CReport report(units);
    report.Raw(CString("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033") + kCrLf);
    // Font 0, the one BeginSection selects, is defined here.
    report.Raw(CString("{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fswiss\\fprq2\\fcharset0 "
                       "Arial;}}") +
               kCrLf);
    // The empty first entry is the default colour \cf0 used for labels. That makes dark red \cf1,
    // for values, and dark blue \cf2, for unit names; reordering the entries would recolour every
    // row.
    report.Raw(CString("{\\colortbl ;\\red128\\green0\\blue0;\\red0\\green0\\blue128;}") + kCrLf);
    report.Raw(CString("\\viewkind4\\uc1") + kCrLf);

    // Either part can be null, with or without a board, and each is tested before use.
    const CPcbBoardGeom* geom = layout.Board ? layout.Board->Geom.get() : nullptr;
    const CPcbBoardProps* props = layout.Board ? layout.Board->Props.get() : nullptr;
    const double boardPower = props ? props->Power : 0.0;
    // Summed before any section is written, because the summary with the totals comes first.
    double componentsPower = 0.0;
    for (const auto& placement : layout.Placements)
        componentsPower += placement->GetPower();

    report.BeginSection(kSummaryId);
    report.Value(kObjectNameId, Rtf(objectName));
    CountRow(report, kComponentCountId, layout.Placements.size());
    // The powers are added in their stored unit and only the sum is converted, so the total does
    // not pick up rounding from the displayed parts.
    report.Unit(kTotalPowerId, kReportPower, boardPower + componentsPower, kPowerFormat);
    report.Unit(kComponentsPowerId, kReportPower, componentsPower, kPowerFormat);
    report.Unit(kBoardPowerId, kReportPower, boardPower, kPowerFormat);
    report.EndSection();

    if (geom)
    {
        // Without an outline a default one stands in, so the section keeps its four limits and the
        // thickness.
        const CPcbBoardOutline_Rect outline = geom->Outline ? *geom->Outline : CPcbBoardOutline_Rect();
        report.BeginSection(kGeometryId);
        report.Unit(kMinXId, kReportLength, outline.MinX, kLengthFormat);
        report.Unit(kMaxXId, kReportLength, outline.MaxX, kLengthFormat);
        report.Unit(kMinYId, kReportLength, outline.MinY, kLengthFormat);
        report.Unit(kMaxYId, kReportLength, outline.MaxY, kLengthFormat);
        report.Unit(kThicknessId, kReportLength, geom->Thickness, kLengthFormat);
        report.EndSection();

        if (!geom->Cutouts.empty())
        {
            report.BeginSection(kCutoutsId);
            for (std::size_t i = 0; i < geom->Cutouts.size(); ++i)
            {
                const CPcbBoardCutout_Rect& cutout = *geom->Cutouts[i];
                // The separator goes before each item except the first, so no extra empty line is
                // left ahead of the one EndSection writes.
                if (i > 0)
                    report.BetweenItems();
                // Numbers count from 0, as do those of the layers and components below.
                CountRow(report, kCutoutNoId, i);
                report.Value(kCutoutNameId, Rtf(cutout.Name));
                report.Unit(kMinXId, kReportLength, cutout.MinX, kLengthFormat);
                report.Unit(kMaxXId, kReportLength, cutout.MaxX, kLengthFormat);
                report.Unit(kMinYId, kReportLength, cutout.MinY, kLengthFormat);
                report.Unit(kMaxYId, kReportLength, cutout.MaxY, kLengthFormat);
            }
            report.EndSection();
        }
    }

    if (props)
    {
        report.BeginSection(kMaterialId);
        report.Unit(kKInPlaneId, kReportConductivity, props->KInPlane, kConductivityFormat);
        report.Unit(kKThroughPlaneId, kReportConductivity, props->KThroughPlane,
                    kConductivityFormat);
        report.Unit(kBoardPowerId, kReportPower, props->Power, kPowerFormat);
        // Method 0 shows the first text and 1 the second; any other value leaves the row out.
        report.Choice(kMethodId, props->Method, {kEnteredId, kUsingLayersId});
        // Emissivity has no unit, so it is written by Value with its own format and skips the
        // units table.
        if (props->EmissivityEnabled)
            report.Value(kEmissivityId, Format(kEmissivityFormat, props->Emissivity));
        report.EndSection();

        // Layers are listed only when the conductivities come from them. A board with entered
        // conductivities may still hold layers, and these are not reported.
        if (props->Method == 1 && !props->Layers.empty())
        {
            report.BeginSection(kLayersId);
            for (std::size_t i = 0; i < props->Layers.size(); ++i)
            {
                const CPcbBoardLayer& layer = *props->Layers[i];
                if (i > 0)
                    report.BetweenItems();
                CountRow(report, kLayerNoId, i);
                report.Unit(kThicknessId, kReportLength, layer.Thickness, kLengthFormat);
                report.Choice(kMethodId, layer.Method, {kEnteredId, kUsingMetalId});
                // The layer's conductivity is shown for either method; the metal figures below are
                // added only for method 1.
                report.Unit(kKLayerId, kReportConductivity, layer.K, kConductivityFormat);
                if (layer.Method == 1)
                {
                    report.Unit(kKMetalId, kReportConductivity, layer.KMetal, kConductivityFormat);
                    report.Unit(kKNonMetalId, kReportConductivity, layer.KNonMetal,
                                kConductivityFormat);
                    // The fraction is stored between parts of one and shown in percent: 0.35
                    // appears as 35.
                    report.Value(kMetalPercentId,
                                 Format(kPercentFormat, layer.MetalFraction * 100.0));
                }
            }
            report.EndSection();
        }
    }

    if (!layout.Placements.empty())
    {
        // Indexed by quarter turns. The \'b0 is the degree sign in code page 1252, already in RTF
        // form, so these strings must not go through Rtf, which would escape the backslash.
        static const char* const kTurns[] = {"0\\'b0", "90\\'b0", "180\\'b0", "270\\'b0"};
        report.BeginSection(kComponentsId);
        for (std::size_t i = 0; i < layout.Placements.size(); ++i)
        {
            const CPcbCompInstance& placement = *layout.Placements[i];
            // May be null. The placement is still listed, with an empty component name and no
            // emissivity row.
            const CPcbComp_Box* type = placement.GetCompType();
            if (i > 0)
                report.BetweenItems();
            CountRow(report, kComponentNoId, i);
            report.Value(kRefDesId, Rtf(placement.Name));
            report.Value(kComponentNameId, type ? Rtf(type->Name) : CString());
            report.Unit(kPowerId, kReportPower, placement.GetPower(), kPowerFormat);
            // Heat sources get no emissivity row, even when their type has it enabled.
            if (type && type->Type != CPcbComp_Box::kHeatSource && type->EmissivityEnabled)
                report.Value(kEmissivityId, Format(kEmissivityFormat, type->Emissivity));
            report.Unit(kPosXId, kReportLength, placement.X, kLengthFormat);
            report.Unit(kPosYId, kReportLength, placement.Y, kLengthFormat);
            // Guards the index into the four texts; a rotation outside 0 to 3 gives no row.
            if (placement.Rotation >= 0 && placement.Rotation <= 3)
                report.Value(kRotationId, kTurns[placement.Rotation]);
            report.Choice(kSideId, placement.Side, {kTopId, kBottomId});
            const CPcbCompInterface* gap = placement.Gap.get();
            // A placement without an interface is treated as kind kNone, so its gap type row still
            // appears.
            const int gapKind = gap ? gap->Kind : CPcbCompInterface::kNone;
            // The four ids are indexed by the kind, so they must stay in the order of the
            // interface kinds.
            report.Choice(kGapTypeId, gapKind,
                          {kGapNoneId, kGapNoneId + 1, kGapNoneId + 2, kGapNoneId + 3});
            // A range test: it relies on the kinds that have a height being numbered without a
            // break from kAir to kPlate.
            if (gap && gapKind >= CPcbCompInterface::kAir && gapKind <= CPcbCompInterface::kPlate)
                report.Unit(kGapHeightId, kReportLength, gap->Height, kLengthFormat);
            // Only these two kinds report a conductivity; the others show at most a height.
            if (gap && (gapKind == CPcbCompInterface::kSolidBlock ||
                        gapKind == CPcbCompInterface::kPlate))
                report.Unit(kGapKId, kReportConductivity, gap->Conductivity, kConductivityFormat);
        }
        report.EndSection();
    }
    // Closes the brace opened before \rtf1, so nothing may be appended after it.
    report.Raw(CString("}") + kCrLf);
    return report.Take();
}
