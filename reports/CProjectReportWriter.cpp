// CProjectReportWriter: the sections of the project report.
#include "reports/CProjectReportWriter.h"

#include "reports/CProjReportElementsInfo.h"
#include "reports/CReportWriterHtml.h"
#include "reports/CReportWriterXml.h"
#include "reports/ComponentSections.h"
#include "reports/GridReport.h"
#include "reports/ReportLocale.h"

#include "grid/CGridAndElements.h"
#include "grid/lines/CSolverGrid.h"
#include "check/CPreprocModelData.h"
#include "objects/datacenter/CRoomSettings.h"
#include "document/CDocProperties.h"
#include "document/CGlobalSettings.h"
#include "document/CProjectSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"
#include "ui/ListUtils.h"
#include "model/props/CModelProps.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CTransform.h"
#include "foundation/ModuleVersion.h"

#include "platform/CSharedLibrary.h"
#include "platform/NumberText.h"

#include <filesystem>
#include <iomanip>
#include <memory>
#include <sstream>

namespace
{
// Collapsible sections.
constexpr int kEnclosureObjects = 1;
// These ids are passed to the element table as they stand, so a value changed here must change in
// CProjReportElementsInfo too, or the section gets another title or none.
constexpr int kGlobalSettings = 2;
constexpr int kGrid = 3;
constexpr int kInteriorObjects = 4;
constexpr int kSolverSettings = 6;
constexpr int kSummary = 7;
constexpr int kModelStatistics = 9;
constexpr int k3DScreenshot = 10;
constexpr int kSectionScreenshot = 11;
// Sections.
constexpr int kRaisedFloor = 16;
constexpr int kDropCeiling = 17;
constexpr int kNotes = 35;
// Property rows have a lookup of their own, GetPropertyInfo, so their numbers need to be unique
// among rows and not against the section ids above.
constexpr int kPowerSection = 41;
// Side sections of sides 0 to 5.
constexpr int kSideSections[CEnclosureObj::kSideCount] = {18, 21, 19, 22, 20, 23};
// Property rows.
constexpr int kAuthor = 92;
constexpr int kComments = 108;
constexpr int kCompany = 109;
constexpr int kDate = 112;
constexpr int kFileName = 125;
constexpr int kObjectSize = 156;
constexpr int kSubject = 171;
constexpr int kTime = 177;
constexpr int kTitle = 178;
constexpr int kSideType = 185;
constexpr int kTotalInteriorPower = 190;
constexpr int kTotalComponents = 209;
constexpr int kTotalPower = 210;
constexpr int kTotalEnclosurePower = 211;
constexpr int kPoweredComponents = 212;
constexpr int kHeight = 258;
constexpr int kTileSize = 300;
constexpr int kLeakageArea = 301;
constexpr int kOwnVersion = 415;
constexpr int kViewerVersion = 416;
constexpr int kSolverVersion = 417;

// Bits of the report settings' contents.
constexpr int kInteriorBit = 0x01;
// The bits combine: contents of 0x03 choose both the interior and the enclosure.
constexpr int kEnclosureBit = 0x02;
constexpr int kGridBit = 0x04;
constexpr int kSolverBit = 0x10;
constexpr int kGlobalBit = 0x20;

// Formats through a stream of its own, so the user's locale names the days and months without
// touching the program's global locale. The locale has to be imbued before put_time is inserted,
// because put_time takes its names from the stream.
CString FormatLocalTime(std::time_t when, const char* format)
{
    std::tm local{};
    localtime_r(&when, &local);
    std::ostringstream text;
    text.imbue(ReportUserLocale());
    text << std::put_time(&local, format);
    return CString(text.str().c_str());
}

// Writes one complete text row. There is no End call for a property: WriteString closes the row by
// popping the id that BeginProperty pushed.
void WriteText(CReportWriter& writer, int id, const CString& text)
{
    writer.BeginProperty(id);
    writer.WriteString(text.GetString());
}

void WriteSummary(CReportWriter& writer, CSorvikDoc& document)
{
    writer.BeginFoldingSection(kSummary, true);
    WriteText(writer, kFileName, document.GetPathName());
    // The clock is read once for both rows; two readings around midnight could pair the old date
    // with the new time.
    const std::time_t now = std::time(nullptr);
    WriteText(writer, kDate, CProjectReportWriter::FormatReportDate(now));
    WriteText(writer, kTime, CProjectReportWriter::FormatReportTime(now));
    const std::filesystem::path folder = CSharedLibrary::GetProgramFolder();
    WriteText(writer, kOwnVersion, CProjectReportWriter::FormatVersionRow(GetModuleVersion(nullptr)));
    // A file whose version comes back as kNoVersion still gets its row, with an empty text.
    WriteText(writer, kViewerVersion, CProjectReportWriter::FormatVersionRow(
                                          GetFileVersion((folder / "quenvale").c_str())));
    WriteText(writer, kSolverVersion, CProjectReportWriter::FormatVersionRow(
                                          GetFileVersion((folder / "Solver").c_str())));
    // A document without properties gets no notes section at all, rather than one with empty rows.
    if (const CDocProperties* properties = document.GetDocProperties())
    {
        writer.BeginSection(kNotes);
        WriteText(writer, kTitle, properties->m_strTitle);
        WriteText(writer, kSubject, properties->m_strSubject);
        WriteText(writer, kAuthor, properties->m_strAuthor);
        WriteText(writer, kCompany, properties->m_strCompany);
        WriteText(writer, kComments, properties->m_strComments);
        writer.EndSection();
    }
    writer.EndFoldingSection();
}

// Collects totals for three subtrees, the whole package, its enclosure and its interior, and then
// writes them as rows. A missing enclosure or interior leaves its totals at their initial values,
// and so does model data of another type; the rows are written in each case. The totals are read
// as they stand, so the model data must have been updated beforehand, as WriteSections does.
void WriteStatistics(CReportWriter& writer, CSorvikDoc& document, CPackageObj& package)
{
    writer.BeginFoldingSection(kModelStatistics, false);
    TPreprocTotals whole, enclosure, interior;
    if (auto* data = dynamic_cast<CPreprocModelData*>(document.GetPreprocModelData()))
    {
        data->GetTotals(whole, &package, true);
        if (package.GetEnclosure())
            data->GetTotals(enclosure, package.GetEnclosure(), true);
        if (package.GetInterior())
            data->GetTotals(interior, package.GetInterior(), true);
    }
    writer.BeginProperty(kTotalComponents);
    writer.WriteInt(interior.count);
    writer.BeginSection(kPowerSection);
    writer.BeginProperty(kTotalPower);
    // The total is the sum of the two rows below it: an enclosure of 200 and an interior of 1500
    // give 1700, before WriteDouble converts to the selected unit.
    writer.WriteDouble(enclosure.totalPower + interior.totalPower);
    writer.BeginProperty(kTotalInteriorPower);
    writer.WriteDouble(interior.totalPower);
    writer.BeginProperty(kTotalEnclosurePower);
    writer.WriteDouble(enclosure.totalPower);
    writer.BeginProperty(kPoweredComponents);
    writer.WriteInt(whole.poweredCount);
    writer.EndSection();
    writer.WriteRaw("\n<!--BEGIN QUENVALE MODEL STATISTICS-->\n");
    writer.WriteRaw("\n<!--END QUENVALE MODEL STATISTICS-->\n");
    writer.EndFoldingSection();
}

CTransform PlacementInRoot(const CNodeObj* node, const CNodeObj* root)
{
    CTransform transform;
    GetRelativeTransform(transform, node, root);
    return transform;
}

// Writes one enclosure side and the objects on it. The report settings decide whether the side
// gets a section; its objects are handed to WriteGroupChildren either way. Placement and path are
// both taken relative to root, so they must be computed against the same node.
void WriteSide(CReportWriter& writer, CSorvikDoc& document, CESideObj& side, int section,
               const CNodeObj* root)
{
    const CTransform placement = PlacementInRoot(&side, root);
    const CString path = GetNodePath(&side, root, true);
    const CProjectSettings* project = document.GetProjectSettings();
    const CReportFileSettings* settings = project ? project->GetReportSettings() : nullptr;
    // Without report settings no side counts as chosen, so each one takes this branch.
    if (!settings || !side.MatchesPath(*settings, root))
    {
        // The side itself is left out; the objects on it may not be.
        WriteGroupChildren(&writer, &side, 1, -1, &placement, path, &document, true, true);
        // Returning here also skips the component marks, so a left-out side leaves no empty pair
        // behind.
        return;
    }
    // The kind serves twice: it selects the properties to report and is the value of the side type
    // row.
    const int kind = side.GetSideKind();
    CModelProps* props = side.FindSideProps(kind);
    // The marks carry the path of the side's component, passed through EscapeSpecialChars, while
    // the children below receive the side's own path unescaped. The same string must be used in
    // all four marks so that each END matches its BEGIN.
    const CString markPath = EscapeSpecialChars(GetNodePath(side.GetSideComponent(), root, true));
    // The outer pair of marks encloses the whole section, children included, so its END is written
    // after EndSection. The inner pair closes before the children, which keeps their output out of
    // it.
    writer.WriteRaw(FormatComponentMark("BEGIN SORVIK COMPONENT", markPath));
    writer.BeginSection(section);
    writer.BeginProperty(kSideType);
    writer.WriteEnum(kind, nullptr);
    if (props)
        props->WriteReport(writer, &placement, side.GetSideComponent(), &document);
    writer.WriteRaw(FormatComponentMark("BEGIN QUENVALE COMPONENT", markPath));
    writer.WriteRaw(FormatComponentMark("END QUENVALE COMPONENT", markPath));
    // Written before EndSection, so the objects on the side are nested in the side's section.
    WriteGroupChildren(&writer, &side, 1, -1, &placement, path, &document, true, true);
    writer.EndSection();
    writer.WriteRaw(FormatComponentMark("END SORVIK COMPONENT", markPath));
}

// Writes the package size, the floor and ceiling of the room, then the sides. A side's index picks
// its section id from kSideSections, which isn't in ascending order: side 1 gets section 21 and
// side 2 gets 19. Sides that don't exist are passed over.
void WriteEnclosure(CReportWriter& writer, CSorvikDoc& document, CPackageObj& package)
{
    writer.BeginFoldingSection(kEnclosureObjects, true);
    const TPoint3D size = package.GetSize();
    writer.BeginProperty(kObjectSize);
    writer.WriteVector(size.x, size.y, size.z, false);
    // Room settings that are absent or of another type give neither a floor nor a ceiling section.
    if (const auto* room = dynamic_cast<const CRoomSettings*>(document.GetRoomSettings()))
    {
        if (room->RaisedFloor)
        {
            writer.BeginSection(kRaisedFloor);
            writer.BeginProperty(kHeight);
            writer.WriteDouble(room->FloorHeight);
            writer.BeginProperty(kTileSize);
            writer.WriteDouble(room->TileSize);
            writer.BeginProperty(kLeakageArea);
            writer.WriteDouble(room->FloorLeakage);
            writer.EndSection();
        }
        // The ceiling reuses the height and leakage row ids of the floor; the section around them
        // tells the two apart. It has no tile size row.
        if (room->DropCeiling)
        {
            writer.BeginSection(kDropCeiling);
            writer.BeginProperty(kHeight);
            writer.WriteDouble(room->CeilingHeight);
            writer.BeginProperty(kLeakageArea);
            writer.WriteDouble(room->CeilingLeakage);
            writer.EndSection();
        }
    }
    if (CEnclosureObj* enclosure = package.GetEnclosure())
        for (int i = 0; i < CEnclosureObj::kSideCount; ++i)
            if (CESideObj* side = enclosure->GetSide(i))
                WriteSide(writer, document, *side, kSideSections[i], &package);
    writer.EndFoldingSection();
}

// The power is passed in already summed, so this function needs no model data. Without an interior
// the section still appears, holding the power row alone.
void WriteInterior(CReportWriter& writer, CSorvikDoc& document, CPackageObj& package,
                   double interiorPower)
{
    writer.BeginFoldingSection(kInteriorObjects, true);
    writer.BeginProperty(kTotalInteriorPower);
    writer.WriteDouble(interiorPower);
    if (CInteriorObj* interior = package.GetInterior())
    {
        // WriteGroupChildren takes the placement by address, so it needs a named local that lasts
        // through the call.
        const CTransform placement = PlacementInRoot(interior, &package);
        WriteGroupChildren(&writer, interior, 0, -1, &placement,
                           GetNodePath(interior, &package, true), &document, true, true);
    }
    writer.EndFoldingSection();
}

// Writes markup that refers to a picture, not the picture itself. The names passed in are
// relative, so a browser looks for the image files next to the report.
void WritePicture(CReportWriter& writer, int section, const char* image)
{
    writer.BeginFoldingSection(section, false);
    writer.WriteRaw(image);
    writer.EndFoldingSection();
}
} // namespace

CString CProjectReportWriter::FormatReportDate(std::time_t when)
{
    // The long form: weekday, day, month name and year, named in the user's language.
    return FormatLocalTime(when, "%A, %d %B %Y");
}

CString CProjectReportWriter::FormatReportTime(std::time_t when)
{
    return FormatLocalTime(when, "%X");
}

CString CProjectReportWriter::FormatVersionRow(std::uint32_t packed)
{
    return packed == kNoVersion ? CString() : FormatVersion(packed);
}

// Runs the sections in a fixed order. The summary and the two pictures are written whatever the
// settings say; the others depend on their content bit, and those about the model also need a
// package.
void CProjectReportWriter::WriteSections(CReportWriter& writer, CSorvikDoc& document)
{
    const CProjectSettings* project = document.GetProjectSettings();
    const CReportFileSettings* settings = project ? project->GetReportSettings() : nullptr;
    const bool all = settings && settings->m_bIncludeAll;
    const int contents = settings ? settings->m_nReportContents : 0;
    // Including all overrides the bits. Otherwise contents of 0x05 give the statistics, the
    // interior and the grid, and missing settings give contents of 0, so no optional section is
    // written.
    const auto wanted = [&](int bit) { return all || (contents & bit) != 0; };

    CPackageObj* package = document.GetPackageRoot();
    // Has to come before the totals are read, both here and in WriteStatistics, so that they
    // reflect the current model.
    if (IPreprocModelData* data = document.GetPreprocModelData())
        data->Update();

    WriteSummary(writer, document);
    if (wanted(kGlobalBit))
    {
        // The section is opened and closed even when there is no settings object, which leaves a
        // title with an empty body.
        writer.BeginFoldingSection(kGlobalSettings, false);
        if (const CGlobalSettings* global = document.GetGlobalSettingsObject())
            global->WriteReport(&writer, &document, -1);
        writer.EndFoldingSection();
    }
    // Stays zero when there is no interior or no suitable model data, and is then reported as
    // zero.
    double interiorPower = 0.0;
    if (package && package->GetInterior())
        if (auto* data = dynamic_cast<CPreprocModelData*>(document.GetPreprocModelData()))
        {
            TPreprocTotals interior;
            data->GetTotals(interior, package->GetInterior(), true);
            interiorPower = interior.totalPower;
        }
    // The statistics have no bit of their own; they come and go with the interior section.
    if (wanted(kInteriorBit) && package)
        WriteStatistics(writer, document, *package);
    if (wanted(kEnclosureBit) && package)
        WriteEnclosure(writer, document, *package);
    if (wanted(kInteriorBit) && package)
        WriteInterior(writer, document, *package, interiorPower);
    if (wanted(kSolverBit))
    {
        writer.BeginFoldingSection(kSolverSettings, false);
        if (const CSolverSettings* solver = document.GetSolverSettings())
            solver->WriteReport(&writer, &document, -1);
        writer.EndFoldingSection();
    }
    if (wanted(kGridBit))
    {
        writer.BeginFoldingSection(kGrid, false);
        // Writing the grid section brings the grids up to date, generating them as needed.
        auto* pipeline = dynamic_cast<CGridAndElements*>(document.GetGridShift());
        // If the grids can't be obtained or there is no root grid, the grid section stays empty
        // and the report goes on.
        if (pipeline && pipeline->GetGrids(true))
            if (CSolverGrid* root = pipeline->GetRootGrid())
                WriteGridReport(&document, root, &writer, 1);
        writer.EndFoldingSection();
    }
    WritePicture(writer, k3DScreenshot, "<img src='report-3d.png'/><br>");
    WritePicture(writer, kSectionScreenshot, "<img src='report-2d.png'/><br>");
}

// Picks the output format, opens the file, writes the sections and closes it. Kind 0 gives HTML
// and 1 gives XML; another kind fails before a file is opened.
bool CProjectReportWriter::WriteProjectReport(CSorvikDoc& document, const CString& path,
                                              int kind)
{
    std::unique_ptr<CReportWriterToFile> writer;
    if (kind == 0)
        writer = std::make_unique<CReportWriterHtml>();
    else if (kind == 1)
        writer = std::make_unique<CReportWriterXml>();
    else
        return false;
    // The writer is given this object's address and asks it for titles while writing, so it must
    // live until Close has returned.
    CProjReportElementsInfo info;
    if (!writer->Open(path.GetString(), &info, &document.GetUnitsTable()))
        return false;
    WriteSections(*writer, document);
    // WriteSections returns nothing, so once the file is open the outcome rests on Close.
    return writer->Close();
}
