// Reading racks from clipboard text: lines end with CR LF, a cell is text ending with a tab,
// keywords are compared without regard to case; lengths come in inches, heights of servers in
// rack units, temperatures in degrees Fahrenheit and air flows in cubic feet per minute.
#include "objects/datacenter/CRackClipboardImport.h"

#include "objects/datacenter/CRack.h"

#include "model/UniqueName.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeNameChecker.h"

#include "foundation/CTransform.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <locale>
#include <optional>
#include <sstream>

namespace
{
// Turns pasted spreadsheet text into rack objects in two stages. Parse walks the lines as a small
// state machine, outside any section, among rack rows or inside one rack's setup section, and
// collects plain records converted to the layout's units. ImportRacks builds objects only after
// the whole text has parsed and given at least one rack, so a bad line leaves no half-built group.
// Each record then fills the layout of a new rack, which is regenerated and added to the group.
constexpr double kInch = 0.0254;
constexpr double kRackUnit = 0.04445;
constexpr double kCfm = 0.00471947;
constexpr double kAirVolumetricHeat = 1208.4;
constexpr double kDefaultRise = 11.11111111111111;
// The default rise times the volumetric heat, 11.11 * 1208.4, so it must change along with those
// two.
constexpr double kDefaultRiseFlowDivisor = 13426.666666666664;
// Name, height, width, depth, flow configuration, inlet temperature and cutout area; RackRow
// indexes them without checking, so Parse tests the count first.
constexpr std::size_t kRackCells = 7;
// Type, height, heat load, temperature rise and air flow, tested in the same way before SetupRow.
constexpr std::size_t kSetupCells = 5;

using Cells = std::vector<std::string>;

bool SameWord(const std::string& a, const char* b)
{
    const std::size_t n = std::char_traits<char>::length(b);
    if (a.size() != n)
        return false;
    // The casts matter because tolower is undefined for the negative values that non-ASCII
    // characters have where char is signed.
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" ");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" ") - first + 1);
}

/// The lines of the text: each ends with a line feed (after a carriage return as the clipboard
/// of the spreadsheet writes it); what follows the last line end is no line.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         end = text.find('\n', start))
    {
        std::size_t stop = end;
        // The first test keeps an empty line from looking at the character before its own start.
        if (stop > start && text[stop - 1] == '\r')
            --stop;
        lines.push_back(text.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

/// The cells of a line: the pieces that end with a tab.
Cells SplitCells(const std::string& line)
{
    Cells cells;
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string::npos;
         tab = line.find('\t', start))
    {
        cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    return cells;
}

/// A number in the C locale; 0 for text that is none.
double Number(const std::string& cell)
{
    const std::string text = Trimmed(cell);
    if (text.empty())
        return 0.0;
    // strtod follows the process locale; numbers here always have a decimal point.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0.0;
    in >> value;
    // Reading stops at the first character that does not belong to the number, so "42 in" gives
    // 42.
    return in.fail() ? 0.0 : value;
}

bool IsBlank(const std::string& cell)
{
    return Trimmed(cell).empty();
}

std::optional<int> FaceBit(const std::string& word)
{
    const std::string face = Trimmed(word);
    if (SameWord(face, "front"))
        return 1;
    if (SameWord(face, "rear"))
        return 2;
    if (SameWord(face, "top"))
        return 4;
    if (SameWord(face, "bottom"))
        return 8;
    return std::nullopt;
}

std::optional<std::int32_t> ServerType(const std::string& cell)
{
    if (SameWord(cell, "server"))
        return RackServer::TYPE_SERVER;
    if (SameWord(cell, "open"))
        return RackServer::TYPE_OPEN;
    if (SameWord(cell, "blanking panel"))
        return RackServer::TYPE_BLANKING_PANEL;
    if (SameWord(cell, "whole rack"))
        return RackServer::TYPE_WHOLE_RACK;
    return std::nullopt;
}

TImportedRack RackRow(const Cells& cells)
{
    TImportedRack rack;
    rack.name = cells[0];
    rack.height = Number(cells[1]) * kInch;
    rack.width = Number(cells[2]) * kInch;
    rack.depth = Number(cells[3]) * kInch;
    rack.flowConfig = CRackClipboardImport::ParseFlowConfig(cells[4]);
    // A blank cell keeps the record's default; 80 °F becomes 48 * 5 / 9 + 273.15 = 299.82 K.
    if (!IsBlank(cells[5]))
        rack.maxInletTemp = (Number(cells[5]) - 32.0) * 5.0 / 9.0 + 273.15;
    // Square inches need the length factor twice: 50 becomes about 0.0323 m².
    if (!IsBlank(cells[6]))
        rack.cutoutArea = Number(cells[6]) * kInch * kInch;
    return rack;
}

RackServer SetupRow(const Cells& cells, std::int32_t type)
{
    RackServer item;
    item.Type = type;
    item.Height = Number(cells[1]) * kRackUnit;
    // Open spaces and blanking panels only take up height; their heat and flow cells are ignored.
    if (type != RackServer::TYPE_SERVER && type != RackServer::TYPE_WHOLE_RACK)
        return item;
    item.HeatLoad = Number(cells[2]);
    // A filled flow cell wins over the temperature rise cell, and the rise is then worked out from
    // heat and flow.
    if (!IsBlank(cells[4]))
    {
        item.FlowGiven = 1;
        item.FlowRate = Number(cells[4]) * kCfm;
        if (item.FlowRate > 0.0)
            item.TempRise = item.HeatLoad / (item.FlowRate * kAirVolumetricHeat);
    }
    else if (IsBlank(cells[3]))
    {
        item.TempRise = kDefaultRise;
        item.FlowRate = item.HeatLoad / kDefaultRiseFlowDivisor;
    }
    else
    {
        // This is a temperature difference, so the 32 degree offset does not apply: 20 °F is 11.11
        // K.
        item.TempRise = Number(cells[3]) * 5.0 / 9.0;
        // A zero or negative rise would divide by zero or give a reversed flow, so the entry's
        // initial flow stays.
        if (item.TempRise > 0.0)
            item.FlowRate = item.HeatLoad / (item.TempRise * kAirVolumetricHeat);
    }
    return item;
}
} // namespace

std::int32_t CRackClipboardImport::ParseFlowConfig(const std::string& text)
{
    const std::size_t dash = text.find('-');
    std::int32_t flags = 0;
    if (dash != std::string::npos)
    {
        const std::optional<int> from = FaceBit(text.substr(0, dash));
        const std::optional<int> to = FaceBit(text.substr(dash + 1));
        if (from)
            flags |= *from;
        // Inlet faces use the low four bits and outlet faces the next four: "front-rear" gives 1 +
        // (2 << 4) = 33. A face named twice counts as an inlet only.
        if (to && to != from)
            flags |= *to << 4;
    }
    // The default applies only when neither face is recognised; one known face is kept by itself.
    return flags ? flags : CRackLayout::kFrontToRear;
}

bool CRackClipboardImport::Parse(const std::string& text, std::vector<TImportedRack>& racks,
                                 std::string& errorPlace)
{
    // The racks list is not cleared: new records are appended, and after a failure it still holds
    // those read before the bad line.
    errorPlace.clear();
    const std::vector<std::string> lines = SplitLines(text);
    bool inRacks = false;
    std::optional<std::size_t> setup;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const Cells cells = SplitCells(lines[i]);
        // A line without a tab has no cells, so even a section keyword counts only when a tab
        // follows it.
        const std::string first = cells.empty() ? std::string() : cells[0];
        const bool endOfRacks = SameWord(first, "End of Racks");
        // Leaving the section before the row test below keeps the end marker from being read as a
        // rack.
        if (endOfRacks)
            inRacks = false;
        if (SameWord(first, "End of SetupForRack"))
            setup.reset();
        if (inRacks)
        {
            if (first.empty())
                continue;
            if (cells.size() < kRackCells)
                return false;
            racks.push_back(RackRow(cells));
        }
        else if (setup)
        {
            // Unlike the rack section, a setup section does not skip blank lines; one ends the
            // parse with an empty error place.
            if (cells.size() < kSetupCells)
                return false;
            const std::optional<std::int32_t> type = ServerType(first);
            if (!type)
            {
                // Rows count from 1 within the pasted text, so the line at index 4 is reported as
                // A5.
                errorPlace = " at cell A" + std::to_string(i + 1);
                return false;
            }
            racks[*setup].servers.push_back(SetupRow(cells, *type));
        }
        else if (!endOfRacks && SameWord(first, "Racks"))
        {
            inRacks = true;
            ++i; // the header row
        }
        else if (SameWord(first, "SetupForRack") && cells.size() >= 2)
        {
            // Names must match exactly, including case, and the first of several equal names gets
            // the servers. When no rack matches, the section stays closed and its server rows are
            // passed over.
            const auto named = std::find_if(racks.begin(), racks.end(), [&](const TImportedRack& r)
                                            { return r.name == cells[1]; });
            if (named != racks.end())
            {
                setup = static_cast<std::size_t>(named - racks.begin());
                ++i; // the header row
            }
        }
    }
    return true;
}

ObjRefHolder<CGroupObj> CRackClipboardImport::ImportRacks(const CString& text,
                                                          const CGroupObj* treeRoot,
                                                          IModelDocument* document,
                                                          CString& errorPlace)
{
    std::vector<TImportedRack> racks;
    std::string place;
    const bool valid = Parse(text.str(), racks, place);
    errorPlace = place.c_str();
    if (!valid || racks.empty())
        return {};
    ObjRefHolder<CGroupObj> group(new CGroupObj);
    CString groupName;
    (void)MakeUniqueName(CNodeNameChecker(treeRoot, nullptr), kGroupName, groupName, "-%d", 0);
    group->SetName(groupName);
    double x = 0.0;
    for (const TImportedRack& record : racks)
    {
        ObjRefHolder<CRack> rack(new CRack);
        // Defaults come first so that the values from the text overwrite them.
        rack->SetDefaults(document);
        CString name;
        (void)MakeUniqueName(CNodeNameChecker(group.Get(), nullptr), record.name.c_str(), name,
                             "-%d", 0);
        rack->SetName(name);
        CRackLayout& layout = *rack->GetRackLayout();
        layout.Width = record.width;
        layout.Height = record.height;
        layout.Depth = record.depth;
        rack->GetTransform().SetTranslation(TPoint3D{x, 0.0, 0.0});
        // Each rack starts one gap beyond the last one's side: two racks 0.6 m wide stand at 0 and
        // 0.6254.
        x += record.width + kRackGap;
        layout.FlowConfig = record.flowConfig;
        if (record.maxInletTemp > 0.0)
            layout.MaxInletTemp = record.maxInletTemp;
        if (record.cutoutArea > 0.0)
        {
            layout.CableCutout = true;
            layout.CutoutArea = record.cutoutArea;
        }
        // The new rack's own entries are dropped even when the text lists no servers for it, which
        // leaves the rack empty.
        layout.Servers.RemoveAll();
        for (const RackServer& item : record.servers)
            layout.Servers.Add(item);
        // Comes after all layout fields are set, so the rack is generated from the imported
        // values.
        rack->Regenerate();
        group->AddChild(rack.Get());
    }
    return group;
}
