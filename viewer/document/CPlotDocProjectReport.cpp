// CPlotDocProjectReport: the project report: the modeller's report carried in the plot file,
// copied line by line with the viewer's statistics, component results, power totals and
// pictures merged in at the markers the modeller wrote; and the items the report covers.
#include "viewer/document/CPlotDocProjectReport.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/settings/CReportSettings.h"

#include "ui/ListUtils.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManTable.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/fields/CDeviceParamValues.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/CStringTable.h"
#include "platform/Cp1252.h"
#include "platform/IUiService.h"
#include "platform/TextEscape.h"
#include "platform/window/CWaitCursor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace
{

// Merges the viewer's live results into a report stored as text in the plot file. The results are
// rendered to HTML first: one text for the whole model and a map from escaped node path to
// component text. A line-by-line state machine then copies the stored report and puts those texts
// in where a marker asks for them. The report settings decide which sections are kept, and the
// chosen report items decide which component blocks keep their body. Output goes to a temporary
// file that takes the target's name only after the last line, so a failed write leaves the old
// report alone.
constexpr int kPowerQuantity = 14;
constexpr int kTimeQuantity = 23;
// String ids.
constexpr unsigned int kTotalLineText = 346;
constexpr unsigned int kCannotWriteText = 349;
constexpr unsigned int kStepTimeText = 351;
constexpr unsigned int kIncompatibleText = 353;
constexpr unsigned int kPictureFailedText = 364;
constexpr const char* kStepTimeFallback =
    "<h3>Time (<span class=\"unit\">%s</span>) : <span class=\"value\">%g</span></h3><div "
    "class=\"indent\">\n%s</div>\n";

// The markers of the modeller's report, each a whole line.
constexpr std::string_view kVersionLine = "<!--SORVIK REPORT VERSION 1-->\n";
constexpr std::string_view kStatisticsBegin = "<!--BEGIN QUENVALE MODEL STATISTICS-->\n";
constexpr std::string_view kStatisticsEnd = "<!--END QUENVALE MODEL STATISTICS-->\n";
constexpr std::string_view kViewerBegin = "<!--BEGIN QUENVALE COMPONENT [";
constexpr std::string_view kViewerEnd = "<!--END QUENVALE COMPONENT [";
constexpr std::string_view kModellerBegin = "<!--BEGIN SORVIK COMPONENT [";
constexpr std::string_view kModellerEnd = "<!--END SORVIK COMPONENT [";
constexpr std::string_view kSectionBegin = "<!-- Begin Section [";
constexpr std::string_view kSectionEnd = "<!-- End Section -->\n";
constexpr std::string_view kNameEnd = "]-->\n";
/// One read of the embedded report gives at most this many characters.
constexpr int kLineBuffer = 1024;

/// The name of a marker line of the prefix; false when the line is none.
bool MarkerName(std::string_view line, std::string_view prefix, std::string& name)
{
    // The length test keeps prefix and ending from overlapping, so the subtraction below cannot
    // wrap round. The ending includes the newline, so a marker line cut off by the read buffer or
    // by the end of the file counts as plain text.
    if (line.size() < prefix.size() + kNameEnd.size() || !line.starts_with(prefix) ||
        !line.ends_with(kNameEnd))
        return false;
    name = line.substr(prefix.size(), line.size() - prefix.size() - kNameEnd.size());
    return true;
}

/// The node paths of the report's markers: "&<>!@#$[]" as "&code;".
CString EscapeSpecial(const CString& text)
{
    CString out;
    // One pass over the source, so the ampersands put in here are not escaped again: "Unit [1]"
    // becomes "Unit &91;1&93;". The component map is keyed by this form because the merge looks
    // entries up by the name cut out of a marker line.
    for (const char c : std::string_view(text.GetString()))
    {
        // strchr also finds a string's terminator, hence the separate test for the null character.
        if (std::strchr("&<>!@#$[]", c) && c != '\0')
            out += FormatString("&%u;", static_cast<unsigned>(static_cast<unsigned char>(c)));
        else
            out += c;
    }
    return out;
}

/// The selected unit's name of a quantity; empty when it has none.
CString UnitName(const CUnitsTable& units, int quantity)
{
    if (const TQuantityDef* q = units.GetQuantity(quantity))
        if (const TUnitDef* unit = q->GetUnit(q->GetSelectedIndex()))
            return unit->GetName();
    return CString();
}

/// Fills a one-line template of the string table ("%s" texts and "%g" numbers in order).
CString FillTemplate(unsigned int id, const char* fallback, std::initializer_list<CString> texts,
                     double value)
{
    CString text = LoadResStringOr(id, fallback);
    std::string out;
    auto next = texts.begin();
    // The template is expanded by hand rather than passed to printf, so a string table entry with
    // too many placeholders cannot read arguments that do not exist. Inserted text is not scanned
    // again, so a percent sign in a unit name or in a finished HTML block stays as it is.
    for (int i = 0; i < text.GetLength(); ++i)
    {
        const char c = text.GetString()[i];
        if (c == '%' && i + 1 < text.GetLength())
        {
            const char kind = text.GetString()[i + 1];
            // Once the texts are used up, a further "%s" is copied literally. Each "%g" gets the
            // same single value.
            if (kind == 's' && next != texts.end())
            {
                out += (next++)->GetString();
                ++i;
                continue;
            }
            if (kind == 'g')
            {
                out += FormatString("%g", value).GetString();
                ++i;
                continue;
            }
        }
        out += c;
    }
    return CString(out.c_str());
}

/// The report file's own text: HTML the viewer adds goes in as the report's 8-bit bytes.
std::string ReportBytes(const CString& utf8)
{
    return Cp1252FromUtf8(utf8.GetString());
}

/// The output written to a temporary file beside the report and put in its place when whole.
class CReportOutput
{
public:
    explicit CReportOutput(std::string path) : m_path(std::move(path))
    {
        // The temporary file lies in the target's folder so that the rename in Commit stays within
        // one file system. The process id keeps two running viewers from writing to the same
        // temporary file.
        m_temp = m_path + ".part-" + std::to_string(::getpid());
        m_file = std::fopen(m_temp.c_str(), "wb");
    }
    ~CReportOutput()
    {
        // The file is still open here only when Commit was not reached, as on an early return.
        if (m_file)
            std::fclose(m_file);
        if (!m_done)
        {
            // The error_code overload is used because an exception must not leave a destructor; a
            // temporary file that was never created is no problem either.
            std::error_code error;
            std::filesystem::remove(m_temp, error);
        }
    }
    bool IsOpen() const { return m_file != nullptr; }
    void Write(std::string_view text)
    {
        if (!m_file || text.empty())
            return;
        // The failure is remembered rather than returned, so callers can write freely and learn
        // the outcome once, from Commit.
        if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size())
            m_failed = true;
    }
    /// Closes and renames; false (nothing left behind) when any write failed.
    bool Commit()
    {
        // Taking the pointer out of the member first means the destructor cannot close the same
        // file a second time.
        std::FILE* file = std::exchange(m_file, nullptr);
        // fwrite may only have filled a buffer, so a full disk can show up as late as the flush.
        // The fsync comes before the rename so that the final name is not given to data still
        // waiting to reach the disk.
        if (!file || m_failed || std::fflush(file) != 0 || ::fsync(::fileno(file)) != 0)
        {
            if (file)
                std::fclose(file);
            return false;
        }
        if (std::fclose(file) != 0)
            return false;
        std::error_code error;
        std::filesystem::rename(m_temp, m_path, error);
        // Until this is set the destructor deletes the temporary file, which is how each failing
        // return above cleans up.
        m_done = !error;
        return m_done;
    }

private:
    std::string m_path;
    std::string m_temp;
    std::FILE* m_file = nullptr;
    bool m_failed = false;
    bool m_done = false;
};

/// The section switches of the report settings by section name; null for a section that is
/// always kept.
const int* SectionSwitch(const CReportSettings& settings, std::string_view name)
{
    if (name == "Global Settings")
        return &settings.m_bGlobalSettings;
    if (name == "Enclosure Objects")
        return &settings.m_bEnclosureObjects;
    if (name == "Interior Objects")
        return &settings.m_bInteriorObjects;
    if (name == "Solver Settings")
        return &settings.m_bSolverSettings;
    if (name == "3D Screenshot")
        return &settings.m_bScreenshot3D;
    if (name == "Section Screenshot")
        return &settings.m_bScreenshot2D;
    if (name == "Grid")
        return &settings.m_bGrid;
    return nullptr;
}

/// The folder part of a path, separator included ("/" or "\\"); empty without one.
std::string FolderOf(const std::string& path)
{
    // "out/report.html" gives "out/", while "report.html" gives an empty string, so pictures then
    // land in the working directory, as the report does.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

CPlotDocProjectReport::CPlotDocProjectReport(CPlot3DDoc& doc)
    : m_doc(doc), m_ownReportSettings(std::make_unique<CReportSettings>())
{
}

CPlotDocProjectReport::~CPlotDocProjectReport() = default;

// ---- Report items --------------------------------------------------------------------------

const char* CPlotDocProjectReport::GetReportItem(int index) const
{
    if (index < 0 || index >= GetReportItemCount())
        return nullptr;
    return m_reportItems[static_cast<std::size_t>(index)].GetString();
}

bool CPlotDocProjectReport::IsReportItemSelected(const char* path, bool escaped) const
{
    if (!path)
        return false;
    const CString text(path);
    // A rack's own enclosure sits below the rack: "/Enclosure/" and the rack's name fill the
    // first 16 characters, then "/[Enclosure " and its closing bracket come; the rack's path
    // stands for it.
    constexpr int kRackPathLength = 16;
    constexpr int kClosingAfter = 30;
    CString alias;
    // "/Enclosure/" is 11 characters, so a rack name of 5 ends the rack path at 16. In
    // "/Enclosure/Rack1/&91;Enclosure 1&93;/Fan" the second search hits at 16 and the closing
    // bracket is at 32, past 30, so the alias becomes "/Enclosure/Rack1". A search that finds
    // nothing gives -1 and fails the test.
    if (text.Find("/Enclosure/") == 0 && text.Find("/&91;Enclosure ") == kRackPathLength &&
        text.Find("&93;") > kClosingAfter)
        alias = text.Left(kRackPathLength);
    for (const CString& item : m_reportItems)
    {
        const CString candidate = escaped ? EscapeSpecialChars(item.GetString()) : item;
        if (candidate == text || (!alias.IsEmpty() && candidate == alias))
            return true;
    }
    return false;
}

// ---- The merge -----------------------------------------------------------------------------

void CPlotDocProjectReport::AppendComponentStatistics(CObjManNode* node, CDeviceParamValues& values,
                                                      std::map<CString, CString>& components,
                                                      bool withTime)
{
    if (!node)
        return;
    // The key is taken before the node's type is known; a node that is neither group nor component
    // returns below without an entry in the map.
    const CString key = EscapeSpecial(node->GetPath());
    const CUnitsTable& units = m_doc.GetUnitsTable();
    if (auto* group = dynamic_cast<CObjManGroupComp*>(node))
    {
        // The board's component list goes in before its children are visited and its own results
        // are appended, so it comes first in the board's text for this step.
        if (group->IsBoard())
            components[key] += CObjManGroupComp::FormatPcbComponentsHtml(group, units);
        for (int i = 0; i < group->GetChildCount(); ++i)
        {
            // Children are visited before the group's own text is made, because a group's values
            // are the merged values of its children. Each child also adds its own entry to the map
            // on the way.
            CDeviceParamValues child;
            AppendComponentStatistics(group->GetChild(i), child, components, withTime);
            // The first child's values are taken over whole, so that the later ones merge into a
            // real starting set instead of the caller's empty one.
            if (i == 0)
                values = std::move(child);
            else
                values.Merge(child, true);
        }
        // Added after the merge, so these values belong to this group's text and travel up to its
        // parent through `values`.
        CObjManGroupComp::AddDataCenterValues(group, values);
    }
    else if (auto* component = dynamic_cast<CObjManComp*>(node))
        component->GetResultValues(values, -1);
    else
        return;
    CString html = values.Format(false, m_doc.GetData().m_catalogue, units);
    if (withTime)
    {
        const int step = m_doc.GetCurrentTimeStep();
        // The time is that of the step loaded in the document, so the wanted step must be loaded
        // before this call. With no current step the heading shows time 0.
        const double time = step >= 0 ? m_doc.GetXyStepTime(step) : 0.0;
        // The unit name is escaped, but the results are already HTML and go in unchanged as the
        // indented block under the time heading.
        html = FillTemplate(kStepTimeText, kStepTimeFallback,
                            {EscapeHtml(UnitName(units, kTimeQuantity)), html},
                            units.ToDisplay(kTimeQuantity, time, false));
    }
    // Appending rather than assigning collects the steps: with three steps loaded in turn, a
    // component's entry holds three timed blocks in step order.
    components[key] += html;
}

void CPlotDocProjectReport::AppendStepStatistics(CString& statistics,
                                                 std::map<CString, CString>& components,
                                                 bool withTime)
{
    const CUnitsTable& units = m_doc.GetUnitsTable();
    // A document without model parameter groups gives an empty text; with `withTime` the time
    // heading is still written around it.
    CString html = m_doc.GetModelParamGroups()
                       ? m_doc.GetModelParamGroups()->FormatAll(false, units)
                       : CString();
    if (withTime)
    {
        const int step = m_doc.GetCurrentTimeStep();
        const double time = step >= 0 ? m_doc.GetXyStepTime(step) : 0.0;
        html = FillTemplate(kStepTimeText, kStepTimeFallback,
                            {EscapeHtml(UnitName(units, kTimeQuantity)), html},
                            units.ToDisplay(kTimeQuantity, time, false));
    }
    statistics += html;
    CDeviceParamValues values;
    AppendComponentStatistics(m_doc.GetComponentsRoot(), values, components, withTime);
}

bool CPlotDocProjectReport::BuildReportStatistics(CString& statistics,
                                                  std::map<CString, CString>& components)
{
    const int steps = m_doc.GetTimeStepCount();
    // A result with one step or none needs no time headings and no loading; what is in memory is
    // reported.
    if (steps <= 1)
    {
        AppendStepStatistics(statistics, components, false);
        return true;
    }
    CWaitCursor wait;
    const int current = m_doc.GetCurrentTimeStep();
    struct stat status
    {
    };
    // The other steps are loaded only while the plot file still has the modification time the
    // document recorded, compared down to the nanosecond. If it differs or the file cannot be
    // examined, only the step already in memory is reported.
    const bool unchanged = ::stat(m_doc.GetData().m_path.c_str(), &status) == 0 &&
                           status.st_mtim.tv_sec == m_doc.GetData().m_modified.tv_sec &&
                           status.st_mtim.tv_nsec == m_doc.GetData().m_modified.tv_nsec;
    if (!unchanged)
    {
        AppendStepStatistics(statistics, components, true);
        return true;
    }
    // A step that fails to load is left out, and the loop goes on with the next one.
    for (int step = 0; step < steps; ++step)
        if (m_doc.GetTimeStepPart().LoadTimeStep(step))
            AppendStepStatistics(statistics, components, true);
    // The loop leaves another step loaded, so the one the user was looking at is brought back. A
    // negative value means there was none to bring back.
    return current < 0 || m_doc.GetTimeStepPart().LoadTimeStep(current);
}

bool CPlotDocProjectReport::MergeProjectReport()
{
    CReportSettings& settings = GetReportSettings();
    std::FILE* report = m_doc.GetData().m_reportFile;
    if (!report)
        return false;
    // The stream belongs to the document and is shared between merges; an earlier one leaves it at
    // its end, where reading would give no lines.
    std::rewind(report);
    const std::string path = settings.m_reportFile.GetString();
    CReportOutput output(path);
    if (path.empty() || !output.IsOpen())
    {
        AfxMessageBox(LoadResStringOr(kCannotWriteText, "Cannot write report file."),
                      MB_OK | MB_ICONERROR);
        return false;
    }

    const CUnitsTable& units = m_doc.GetUnitsTable();
    double totals[3] = {0.0, 0.0, 0.0};
    if (CObjManGroupComp* root = m_doc.GetComponentsRoot())
    {
        (void)root->GetTotalPower(totals[0]);
        int groups = 0;
        // The totals are read before the statistics run through the time steps, so they belong to
        // the current step. The order matches `kTotals` below: index 0 is the whole model, the
        // first child group fills index 2 (enclosure) and the second fills index 1 (interior).
        // Children that are no groups are passed over.
        for (int i = 0; i < root->GetChildCount() && groups < 2; ++i)
            if (auto* group = dynamic_cast<CObjManGroup*>(root->GetChild(i)))
                (void)group->GetTotalPower(totals[groups++ == 0 ? 2 : 1]);
    }
    const CString powerUnit = EscapeHtml(UnitName(units, kPowerQuantity));

    CString statistics;
    std::map<CString, CString> components;
    (void)BuildReportStatistics(statistics, components);
    const std::string statisticsBytes = ReportBytes(statistics);

    const std::string folder = FolderOf(path);
    const auto savePicture = [&](int view, const char* name, int width, int height)
    {
        const std::string picture = folder + name;
        // A save function that was not supplied counts as a failed picture. The user is warned,
        // and the merge continues.
        const bool saved = m_doc.GetReportWindowPart().GetReportDialogFactories().saveImage &&
                           m_doc.GetReportWindowPart().GetReportDialogFactories().saveImage(
                               view, picture.c_str(), CSize(width, height));
        if (!saved)
            AfxMessageBox(FormatString(LoadResStringOr(kPictureFailedText,
                                                       "The picture %s could not be saved. The "
                                                       "report is written without it.")
                                           .GetString(),
                                       picture.c_str()),
                          MB_OK | MB_ICONWARNING);
    };

    // The states are 0 before the version line, 1 copying, 2 dropping old statistics, 3 dropping
    // an old viewer component block and 4 dropping a section switched off. Blocks 2 to 4 return to
    // 1 at their end marker, so a complete report ends in 1.
    int state = 0;
    bool suppressed = false;
    bool outerSuppressed = false;
    std::string viewerName;
    std::string name;
    char buffer[kLineBuffer];
    // A line longer than the buffer arrives in pieces of up to 1023 characters. The pieces are
    // copied one after another, so plain text comes out whole.
    while (std::fgets(buffer, sizeof buffer, report))
    {
        const std::string_view line(buffer);
        switch (state)
        {
        case 0:
            // Lines are copied unchanged up to and including the version line. Without that line
            // the state stays 0 and the whole report is copied as it is.
            output.Write(line);
            if (line == kVersionLine)
                state = 1;
            break;
        case 1:
            if (line == kStatisticsBegin)
            {
                output.Write(line);
                // The fresh statistics follow the begin marker at once; state 2 then drops what
                // stood there until the end marker, which is written again.
                output.Write(statisticsBytes);
                state = 2;
            }
            else if (MarkerName(line, kSectionBegin, name))
            {
                const int* on = SectionSwitch(settings, name);
                // A null switch means the section has none and stays; only a switch that is
                // present and zero drops it, markers included.
                if (on && *on == 0)
                {
                    state = 4;
                    break;
                }
                if (name == "3D Screenshot")
                    savePicture(0, "report-3d.png", settings.m_width3D, settings.m_height3D);
                else if (name == "Section Screenshot")
                    savePicture(1, "report-2d.png", settings.m_width2D, settings.m_height2D);
                output.Write(line);
            }
            else if (MarkerName(line, kViewerBegin, name))
            {
                viewerName = name;
                output.Write(line);
                const auto found = components.find(CString(name.c_str()));
                // The begin and end markers are kept even when nothing goes between them, as for
                // an unselected component or one without results.
                if (found != components.end() && !suppressed)
                    output.Write(ReportBytes(found->second));
                state = 3;
            }
            else if (MarkerName(line, kModellerBegin, name))
            {
                output.Write(line);
                // Component blocks may nest, and the flag of the enclosing block has to come back
                // at the inner end marker. Unselected outer, selected inner: the inner begin saves
                // true and sets `suppressed` to false, the inner end restores true, and the outer
                // end restores false.
                if (suppressed)
                    outerSuppressed = true;
                suppressed = !IsReportItemSelected(CString(name.c_str()), true);
            }
            else if (MarkerName(line, kModellerEnd, name))
            {
                output.Write(line);
                suppressed = std::exchange(outerSuppressed, false);
            }
            else if (!suppressed)
            {
                static constexpr const char* kTotals[] = {"Total Power", "Total Interior Power",
                                                          "Total Enclosure Power"};
                // The first three characters, the room a paragraph tag takes, are skipped before
                // the label is compared. A matching line is replaced as a whole with the viewer's
                // own total in the selected unit.
                const std::string_view rest = line.size() > 3 ? line.substr(3) : std::string_view();
                bool replaced = false;
                for (int i = 0; i < 3 && !replaced; ++i)
                    if (rest.starts_with(kTotals[i]))
                    {
                        output.Write(ReportBytes(
                            FillTemplate(kTotalLineText,
                                         "<p>%s (<span class=\"unit\">%s</span>) : <span "
                                         "class=\"value\">%g</span></p>\n",
                                         {kTotals[i], powerUnit},
                                         units.ToDisplay(kPowerQuantity, totals[i], false))));
                        replaced = true;
                    }
                if (!replaced)
                    output.Write(line);
            }
            break;
        case 2:
            if (line == kStatisticsEnd)
            {
                output.Write(line);
                state = 1;
            }
            break;
        case 3:
            // The name must match too, so the end marker of another component does not close this
            // block.
            if (MarkerName(line, kViewerEnd, name) && name == viewerName)
            {
                output.Write(line);
                state = 1;
            }
            break;
        case 4:
            if (line == kSectionEnd)
                state = 1;
            break;
        default:
            break;
        }
    }
    if (!output.Commit())
    {
        AfxMessageBox(LoadResStringOr(kCannotWriteText, "Cannot write report file."),
                      MB_OK | MB_ICONERROR);
        return false;
    }
    // Checked after the commit, so the file stays in place when the version line was missing or a
    // block was never closed; the user gets a message and the caller gets false.
    if (state != 1)
    {
        AfxMessageBox(LoadResStringOr(kIncompatibleText, "Report Data has incompatible format. "
                                                         "Restart the solver and try again."),
                      MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}
