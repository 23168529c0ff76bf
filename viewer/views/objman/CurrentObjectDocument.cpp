// The current object's description in RTF and the results tables.
#include "viewer/views/objman/CurrentObjectDocument.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/settings/CStreamtraceSettings.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/CObjManStreamtrace.h"
#include "viewer/treenodes/CObjManTable.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/fields/CDeviceParamTable.h"
#include "viewer/fields/CDeviceParamValues.h"
#include "viewer/fields/CGrid.h"
#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CPlotStreamtrace.h"
#include "viewer/fields/CProbe.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CScalarField.h"
#include "viewer/fields/CScalarFieldContainer.h"
#include "viewer/fields/RowTemplate.h"

#include "foundation/CUnitsTable.h"

#include "platform/Cp1252.h"
#include "platform/TextEscape.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Quantities of the units table the descriptions use.
constexpr int kLengthQuantity = 9;
constexpr int kPowerQuantity = 14;
constexpr int kTimeQuantity = 23;
// The templates of the string table: header, name lines, type, power, position and size, end.
constexpr TRowTemplate kHeader{278, 278};
constexpr TRowTemplate kName{279, 279};
constexpr TRowTemplate kDisabledName{400, 400};
constexpr TRowTemplate kNameplate{440, 440};
constexpr TRowTemplate kType{280, 280};
constexpr TRowTemplate kTotalPower{401, 401};
constexpr TRowTemplate kPositionHeading{286, 286};
constexpr TRowTemplate kSeparator{287, 287};
constexpr TRowTemplate kColumns{288, 288};
constexpr TRowTemplate kRows[3] = {{281, 281}, {282, 282}, {283, 283}};
constexpr TRowTemplate kEnd{289, 289};
// The probe's values: the block under its heading, a line with a unit, one without.
constexpr TRowTemplate kProbeBlock{290, 290};
constexpr TRowTemplate kProbeValue{298, 298};
constexpr TRowTemplate kProbePlainValue{299, 299};
constexpr TRowTemplate kSectionHeader{302, 302};
constexpr TRowTemplate kSectionName{303, 303};
constexpr TRowTemplate kSectionRule{300, 300};
constexpr TRowTemplate kSectionScalar{305, 305};
constexpr TRowTemplate kSectionVector{307, 307};
constexpr TRowTemplate kSectionNormal{301, 301};
constexpr TRowTemplate kSectionPosition{304, 304};
constexpr TRowTemplate kSectionEnd{306, 306};
constexpr TRowTemplate kStreamlineHeader{309, 309};
constexpr TRowTemplate kStreamlineName{310, 310};
constexpr TRowTemplate kStreamlineRule{308, 308};
constexpr TRowTemplate kStreamlineVariable{313, 313};
constexpr TRowTemplate kStreamlineEnd{312, 312};
// By the injector type: Source, Sink, Source + Sink.
constexpr TRowTemplate kInjectorLines[] = {{410, 410}, {411, 411}, {416, 416}};
// The seed is where the trace starts, ends or lies between.
constexpr TRowTemplate kSeedLines[] = {{311, 311}, {409, 409}, {417, 417}};
// The width in twips of one character of a table column, and the narrowest column.
constexpr int kTwipsPerCharacter = 120;
constexpr int kMinColumnCharacters = 5;
// The markup a parameter heading with a unit carries beyond its visible text.
constexpr int kHeadingMarkup = 47;

// The lookup goes by this code and not by position, because the codes have gaps: 27 is followed by
// 32.
struct TTypeName
{
    int code;
    const char* name;
};
constexpr TTypeName kTypeNames[] = {{1, "Solid Block"},
                                    {2, "Porous Volume Resistance"},
                                    {3, "Heat Source 3D"},
                                    {4, "Plate"},
                                    {5, "Porous Planar Resistance"},
                                    {6, "Fan"},
                                    {7, "Heat Source 2D"},
                                    {8, "Enclosure Wall Patch"},
                                    {9, "Enclosure Vent"},
                                    {10, "Enclosure Fan"},
                                    {11, "Enclosure Open"},
                                    {12, "Enclosure Symmetry Wall"},
                                    {13, "Cutout (3D/2D)"},
                                    {14, "Gauge (2D)"},
                                    {15, "Cooling Pipe object"},
                                    {16, "Inclined Plate"},
                                    {17, "Cylinder with SBL properties"},
                                    {18, "Complex object"},
                                    {19, "Package object"},
                                    {20, "Enclosure object"},
                                    {21, "Enclosure side object"},
                                    {22, "Interior object"},
                                    {23, "Container object"},
                                    {24, "Components array object"},
                                    {25, "Hollow box object"},
                                    {26, "Heat sink object"},
                                    {27, "PCB object"},
                                    {32, "Submodel"},
                                    {33, "Flow Source"},
                                    {35, "Contact Resistance"},
                                    {36, "Enclosure Cyclic Condition"},
                                    {37, "Thermo Electric Cooler"},
                                    {38, "Resistor Model"},
                                    {39, "Thermal Via"},
                                    {40, "Disk with PLT properties"},
                                    {41, "Axial Fan"},
                                    {42, "Crossflow Fan"},
                                    {43, "Fluid Region"},
                                    {46, "CRAC"},
                                    {47, "Cooling Device"},
                                    {48, "Rack"},
                                    {49, "Tile"},
                                    {50, "Probe"},
                                    {54, "Heat Pipe"},
                                    {56, "Cold Plate"},
                                    {57, "PCM Block"},
                                    {59, "Inclined Fan"}};

const char* TypeName(int code)
{
    // The first matching code wins. A code without an entry, such as 28, falls through to
    // "Unknown", so the type line is always filled.
    for (const TTypeName& t : kTypeNames)
        if (t.code == code)
            return t.name;
    return "Unknown";
}

// Backslashes and braces are control characters in RTF, so names, titles and units pass through
// here once, before they enter a template or cell. Text that already carries markup, such as
// column headings or the position block, is inserted without it.
CString Rtf(const CString& text)
{
    return EscapeRowText(true, text);
}

// The name of the unit currently selected for a quantity, or an empty string if the quantity is
// negative, unknown or has no selected unit. UnitHeading relies on the empty string to leave out
// the brackets.
CString UnitName(const CUnitsTable& units, int quantity)
{
    const TQuantityDef* q = quantity >= 0 ? units.GetQuantity(quantity) : nullptr;
    const TUnitDef* unit = q ? q->GetSelectedUnit() : nullptr;
    return unit ? unit->GetName() : CString();
}

CString Header(const TRowTemplate& which, COLORREF colour)
{
    // The template takes the colour as three decimal numbers in the order red, green, blue;
    // RGB(255, 128, 0) gives 255, 128 and 0.
    return FillRowTemplate(
        which, true, {int(GetRValue(colour)), int(GetGValue(colour)), int(GetBValue(colour))});
}

/// The position-and-size block: three rows of min, max and size, or "N/A" on an empty axis.
CString PositionBlock(const CUnitsTable& units, TPoint3D min, TPoint3D max, bool& empty)
{
    // Both corners are converted before the size is taken, so all three cells of a row are in the
    // unit named in the heading.
    min = units.ToDisplay(kLengthQuantity, min);
    max = units.ToDisplay(kLengthQuantity, max);
    CString out = FillRowTemplate(kPositionHeading, true, {Rtf(UnitName(units, kLengthQuantity))});
    out += FillRowTemplate(kSeparator, true, {});
    out += FillRowTemplate(kColumns, true, {});
    out += FillRowTemplate(kSeparator, true, {});
    // Stays true only if no axis has an extent. Callers use it to choose between the normal and
    // the disabled name line.
    empty = true;
    for (int axis = 0; axis < 3; ++axis)
    {
        const double size = max[axis] - min[axis];
        CString cells[3] = {"N/A", "N/A", "N/A"};
        // A size of zero is a real extent: a flat object with min and max both 0.1 shows 0.1, 0.1
        // and 0 and is not empty. Only an inverted axis, with max below min, keeps "N/A".
        if (size >= 0)
        {
            empty = false;
            cells[0] = FormatString("%.5g", min[axis]);
            cells[1] = FormatString("%.5g", max[axis]);
            cells[2] = FormatString("%.5g", size);
        }
        out += FillRowTemplate(kRows[axis], true, {cells[0], cells[1], cells[2]});
    }
    return out;
}

/// The values a component or group shows: a component's own; a group's leaves merged.
void CollectValues(const CObjManNode* node, CDeviceParamValues& values)
{
    if (const auto* comp = dynamic_cast<const CObjManComp*>(node))
    {
        comp->GetResultValues(values, -1);
        return;
    }
    const auto* group = dynamic_cast<const CObjManGroupComp*>(node);
    if (!group)
        return;
    // Marks the first leaf that is a component, which need not be the first leaf of the iteration,
    // since other leaves are skipped.
    bool first = true;
    for (auto it = group->BeginLeaves(); !it.IsEqual(group->EndLeaves()); it.Next())
    {
        const auto* leaf = dynamic_cast<const CObjManComp*>(it.GetLeaf());
        if (!leaf)
            continue;
        CDeviceParamValues leafValues;
        leaf->GetResultValues(leafValues, -1);
        if (first)
        {
            // The first component is copied together with its two weights, so that later merges
            // start from real values and not from an empty set. Every further leaf is merged into
            // this copy.
            values.AppendCopy(leafValues);
            values.SetWeights(leafValues.GetFirstWeight(), leafValues.GetSecondWeight());
            first = false;
        }
        else
            values.Merge(leafValues, true);
    }
    // Data-centre equipment shows its figures beside its parts' values.
    CObjManGroupComp::AddDataCenterValues(group, values);
}

// Serves single components and component groups alike; the caller passes the type code, because
// `node` is held here only by its base class.
CString ComponentDocument(const CPlot3DDoc& doc, const CObjManNode* node, int typeCode,
                          COLORREF colour)
{
    const CUnitsTable& units = doc.GetUnitsTable();
    CDeviceParamValues values;
    CollectValues(node, values);
    // The box from the inverted domain box: an empty axis stays inverted.
    const auto& domain = doc.GetDomainBox();
    // With a domain from 0 to 2 on an axis, min starts at 2 and max at 0. If the node contributes
    // nothing there, the size is -2 and PositionBlock writes "N/A" for that axis.
    TPoint3D min = domain[1];
    TPoint3D max = domain[0];
    (void)node->GetBoundingBox(min, max, true);
    bool empty = true;
    // Built before the text it follows in the document, because `empty` decides which name
    // template comes first.
    const CString block = PositionBlock(units, min, max, empty);
    CString out = Header(kHeader, colour);
    out += FillRowTemplate(empty ? kDisabledName : kName, true, {Rtf(node->GetName())});
    if (!node->GetIdText().IsEmpty())
        out += FillRowTemplate(kNameplate, true, {Rtf(node->GetIdText())});
    out += FillRowTemplate(kType, true, {CString(TypeName(typeCode))});
    double power = 0.0;
    // Only groups get a total power line, and only when GetTotalPower reports success; a single
    // component goes without it.
    if (dynamic_cast<const CObjManGroup*>(node) && node->GetTotalPower(power))
        out += FillRowTemplate(
            kTotalPower, true,
            {Rtf(UnitName(units, kPowerQuantity)), units.ToDisplay(kPowerQuantity, power, false)});
    out += block;
    // The components root shows the model's own parameter groups when the document has them. The
    // values collected above are then left out; otherwise the root is formatted from its merged
    // leaves like any other group.
    if (node == doc.GetComponentsRoot() && doc.GetModelParamGroups())
        out += doc.GetModelParamGroups()->FormatAll(true, units);
    else
        out += values.Format(true, doc.GetData().m_catalogue, units);
    out += FillRowTemplate(kEnd, true, {});
    return out;
}

CString SectionDocument(const CPlot3DDoc& doc, const CObjManSection& node, COLORREF colour)
{
    // A node without its section gives an empty document, not a page with blank fields.
    const CPlotSection* section = node.GetSection();
    if (!section)
        return CString();
    const CUnitsTable& units = doc.GetUnitsTable();
    const CSVarDescriptor* scalar = section->GetScalarVariable();
    const CVVarDescriptor* vector = section->GetVectorVariable();
    // Indexed by the section's normal, which counts from Z down to X: 0 is "Z" and 2 is "X".
    static constexpr const char* kNormals[] = {"Z", "Y", "X"};
    CString out = Header(kSectionHeader, colour);
    out += FillRowTemplate(kSectionName, true, {Rtf(node.GetName())});
    out += FillRowTemplate(kSectionRule, true, {});
    out += FillRowTemplate(kSectionScalar, true, {scalar ? Rtf(scalar->m_title) : "Unknown"});
    out += FillRowTemplate(kSectionVector, true, {vector ? Rtf(vector->m_title) : "Unknown"});
    out += FillRowTemplate(kSectionRule, true, {});
    // The clamp keeps the index inside the three names: -1 reads as "Z" and 5 as "X".
    out += FillRowTemplate(kSectionNormal, true,
                           {CString(kNormals[std::clamp(section->GetNormal(), 0, 2)])});
    out += FillRowTemplate(kSectionPosition, true,
                           {Rtf(UnitName(units, kLengthQuantity)),
                            units.ToDisplay(kLengthQuantity, section->GetPosition(), false)});
    out += FillRowTemplate(kSectionEnd, true, {});
    return out;
}

CString StreamlineDocument(const CPlot3DDoc& doc, const CObjManStreamtrace& node, COLORREF colour)
{
    const CPlotStreamtrace* line = node.GetStreamtrace();
    if (!line)
        return CString();
    const CUnitsTable& units = doc.GetUnitsTable();
    const CSVarDescriptor* variable = doc.GetStreamlinePart().GetStreamlineScalarVariable();
    // Both the variable and the injector type come from the document's shared streamline settings,
    // not from this line. Changing those settings therefore changes the description of every
    // streamline, while the name and seed belong to the line itself.
    int injector = doc.GetStreamlinePart().GetStreamtraceSettings().m_injectorType;
    // The type indexes two tables of three templates, so any value outside 0 to 2 is treated as 0.
    // Type 1, for example, picks template 411 for the injector line and 409 for the seed line.
    if (injector < 0 || injector > 2)
        injector = 0;
    // Points at three consecutive coordinates, x, y and z, which are converted one by one below.
    const double* seed = line->GetSeedPoint();
    CString out = Header(kStreamlineHeader, colour);
    out += FillRowTemplate(kStreamlineName, true, {Rtf(node.GetName())});
    out += FillRowTemplate(kStreamlineRule, true, {});
    out +=
        FillRowTemplate(kStreamlineVariable, true, {variable ? Rtf(variable->m_title) : "Unknown"});
    out += FillRowTemplate(kStreamlineRule, true, {});
    out += FillRowTemplate(kInjectorLines[injector], true, {});
    out += FillRowTemplate(kStreamlineRule, true, {});
    out += FillRowTemplate(kSeedLines[injector], true,
                           {Rtf(UnitName(units, kLengthQuantity)),
                            units.ToDisplay(kLengthQuantity, seed[0], false),
                            units.ToDisplay(kLengthQuantity, seed[1], false),
                            units.ToDisplay(kLengthQuantity, seed[2], false)});
    out += FillRowTemplate(kStreamlineEnd, true, {});
    return out;
}

/// The lines of a variable's value at a probe: with its unit (converted) or, without a
/// quantity, its short name and the value as it is.
CString ProbeValueLine(const CUnitsTable& units, const CVarBase& variable, double value)
{
    // A negative unit kind means the variable has no quantity, so there is no unit to name and
    // nothing to convert.
    if (variable.m_unitKind < 0)
        return FillRowTemplate(kProbePlainValue, true, {Rtf(variable.m_name), value});
    return FillRowTemplate(kProbeValue, true,
                           {Rtf(variable.m_title), RowUnitName(true, units, variable.m_unitKind),
                            units.ToDisplay(variable.m_unitKind, value, false)});
}

/// T, p and the magnitude of V where the probe lies, under "Probe values"; empty outside the
/// grid or without any of them.
CString ProbeValues(const CPlot3DDoc& doc, const TPoint3D& position)
{
    const CGrid* root = doc.GetRootGrid();
    const CScalarFieldContainer* fields = doc.GetCurrentFields();
    if (!root || !fields)
        return CString();
    CGridLocation location;
    // The location is cleared first and then filled by LocatePoint; all value lookups below share
    // it, so the grid is searched once.
    location.Reset();
    if (!root->LocatePoint(position, location, false))
        return CString();
    const CUnitsTable& units = doc.GetUnitsTable();
    CString lines;
    // A variable that the document does not know, or that has no value at this location, just
    // drops its line. The others still appear, in this fixed order.
    for (const char* name : {"T", "p"})
    {
        double value = 0.0;
        if (const CSVarDescriptor* variable = doc.FindScalarVariable(name);
            variable && fields->ValueAt(variable, location, value))
            lines += ProbeValueLine(units, *variable, value);
    }
    if (const CVVarDescriptor* velocity = doc.FindVectorVariable("V"))
    {
        // The magnitude is the root of the summed squares: components 3, 4 and 0 give 25 and so 5.
        double square = 0.0;
        bool whole = true;
        for (int i = 0; i < 3 && whole; ++i)
        {
            const CScalarField* field = fields->FindVectorComponentField(velocity, i);
            // The loop stops at the first missing component, and no velocity line is written then,
            // because a magnitude from one or two components would be too small.
            whole = field != nullptr;
            if (whole)
            {
                const double component = field->ValueAt(location);
                square += component * component;
            }
        }
        if (whole)
            lines += ProbeValueLine(units, *velocity, std::sqrt(square));
    }
    // Without any line the block is dropped as a whole, so the heading never stands alone.
    if (lines.IsEmpty())
        return CString();
    return FillRowTemplate(kProbeBlock, true, {CString("Probe values"), lines});
}

CString ProbeDocument(const CPlot3DDoc& doc, const CObjManProbe& node, COLORREF colour)
{
    if (!node.GetProbe())
        return CString();
    TPoint3D min;
    TPoint3D max;
    (void)node.GetBoundingBox(min, max, false);
    bool empty = true;
    const CString block = PositionBlock(doc.GetUnitsTable(), min, max, empty);
    CString out = Header(kHeader, colour);
    out += FillRowTemplate(empty ? kDisabledName : kName, true, {Rtf(node.GetName())});
    out += FillRowTemplate(kType, true, {CString("Probe")});
    out += block;
    // The position is passed as the probe stores it, not converted to display units, because it is
    // looked up in the grid.
    out += ProbeValues(doc, node.GetProbe()->GetPosition());
    out += FillRowTemplate(kEnd, true, {});
    return out;
}

// ---- Results tables ----

struct TColumn
{
    // Not owned: it points into the document's parameter catalogue.
    const CDeviceParamDesc* desc;
    // Finished RTF: the escaped, shortened title and, where there is one, the unit with its
    // markup. It must not be escaped again.
    CString heading;
};

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, since an empty string is found at every position.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

CString UnitHeading(const CString& title, const CString& unit)
{
    if (unit.IsEmpty())
        return title;
    return title + " (\\plain\\f2\\fs20\\cf2 {\\v www.}" + unit + "\\plain\\f2\\fs20\\cf0 )";
}

// Walks the tree depth first and appends components in child order; nodes that are neither
// components nor groups are ignored. Nothing is checked for duplicates, so a component reached
// through two paths is listed twice.
void CollectComponents(CObjManNode* node, std::vector<const CObjManComp*>& out)
{
    if (const auto* comp = dynamic_cast<const CObjManComp*>(node))
    {
        out.push_back(comp);
        return;
    }
    if (auto* group = dynamic_cast<CObjManGroup*>(node))
        for (int i = 0; i < group->GetChildCount(); ++i)
            CollectComponents(group->GetChild(i), out);
}

// RTF's \cellx gives the right edge of a cell from the left of the row, not its width, so the
// widths are summed. For 3 and 10 characters the first cell is raised to 5, and the result is
// \cellx600\cellx1800.
CString Cells(std::vector<int> characters)
{
    CString out;
    int edge = 0;
    for (int n : characters)
    {
        // The minimum also catches zero and negative counts, so each edge lies to the right of the
        // one before.
        edge += std::max(kMinColumnCharacters, n) * kTwipsPerCharacter;
        out += FormatString("\\cellx%d", edge);
    }
    return out;
}

// Inserts `text` as it is: plain names must be escaped by the caller, while headings arrive with
// their own markup.
CString TextCell(const CString& text)
{
    return "\\intbl\\plain\\f2\\fs20\\cf0\\tab " + text + "\\cell";
}

CString ValueCell(const CUnitsTable& units, const CDeviceParamValues& values, int code)
{
    const int index = values.IndexOf(code);
    // An object without this parameter shows "N/A", so that a missing value cannot be mistaken for
    // 0. The cell is still written, because leaving it out would shift the rest of the row to the
    // left.
    if (index < 0)
        return "\\intbl\\tab N/A \\cell";
    const TDeviceParamValue& item = values.GetAt(index);
    const int quantity = item.m_desc ? item.m_desc->m_unitKind : -1;
    return FormatString("\\intbl\\plain\\f2\\fs20\\cf1\\tab %g\\cell",
                        units.ToDisplay(quantity, item.m_value, false));
}

// Counts UTF-16 units instead of UTF-8 bytes, so that accents and degree signs do not widen a
// column: "°C" counts as 2, not 3.
int Length(const CString& text)
{
    return static_cast<int>(Utf16FromUtf8(text.str()).size());
}
} // namespace

// Builds the table in one of three layouts: a single table of objects against parameters when
// there are fewer than two time steps, otherwise one table over time for each parameter or for
// each object. A missing table, or one without parameters or object paths, gives an empty string.
CString BuildTableDocument(const CPlot3DDoc& doc, const CObjManTable* table, COLORREF colour)
{
    if (!table || table->GetParamCodeCount() == 0 || table->GetObjectPathCount() == 0)
        return CString();
    const CUnitsTable& units = doc.GetUnitsTable();
    std::vector<TColumn> columns;
    for (int i = 0; i < table->GetParamCodeCount(); ++i)
    {
        const CDeviceParamDesc* desc = doc.GetData().m_catalogue.Find(table->GetParamCode(i));
        // A code that the catalogue does not know loses its column, and the remaining columns keep
        // the table's order.
        if (!desc)
            continue;
        std::string heading =
            UnitHeading(Rtf(desc->GetLabel()), Rtf(UnitName(units, desc->m_unitKind))).str();
        // Long words are shortened before the widths are measured: "Junction Temperature" with
        // unit C becomes "Jct T (C)", which is 9 visible characters or 1080 twips.
        ReplaceAll(heading, "Temperature", "T");
        ReplaceAll(heading, "Junction", "Jct");
        ReplaceAll(heading, "Volume", "Vol");
        columns.push_back({desc, CString(heading.c_str())});
    }
    std::vector<const CObjManComp*> objects;
    CObjManNode* root = doc.GetComponentsRoot();
    // Stored paths leave out the root's name, so its present name is put in front before the
    // search. Paths that no longer lead to a node are skipped, and a path to a group brings in all
    // components below it.
    for (int i = 0; root && i < table->GetObjectPathCount(); ++i)
        if (CObjManNode* found =
                CObjManNode::FindByPath(root, root->GetName() + table->GetObjectPath(i)))
            CollectComponents(found, objects);
    // Measured on the plain name, not the escaped one, because escape characters take up no width
    // on the page.
    int longest = 0;
    for (const CObjManComp* object : objects)
        longest = std::max(longest, Length(object->GetName()));

    CString part;
    const int steps = doc.GetTimeStepCount();
    const CString timeHeading = UnitHeading("Time", Rtf(UnitName(units, kTimeQuantity)));
    const auto timeCell = [&](int step)
    {
        return FormatString("\\intbl\\plain\\f2\\fs20\\cf0\\tab %g\\cell",
                            units.ToDisplay(kTimeQuantity, doc.GetXyStepTime(step), false));
    };
    // Fetches a fresh set of values on every call, so callers that need several parameters of one
    // object and step should keep the result.
    const auto valuesOf = [&](const CObjManComp* object, int step)
    {
        CDeviceParamValues values;
        object->GetResultValues(values, step);
        return values;
    };
    const int timeWidth = Length(UnitName(units, kTimeQuantity)) + 5;
    if (steps < 2)
    {
        // The widths need one entry for each cell of a row, here the object name and then the
        // columns in order, or the \cellx edges and the \cell entries no longer match.
        std::vector<int> widths{longest};
        for (const TColumn& c : columns)
            widths.push_back(Length(c.heading) - kHeadingMarkup);
        // \trowd starts the row definition and Cells supplies its edges. They are written once,
        // because RTF rows keep the last definition until the next \trowd.
        part += "\\par\\par \\trowd" + Cells(widths);
        part += "\\intbl\\plain\\f2\\fs20\\cf0\\tab Object Name\\cell";
        for (const TColumn& c : columns)
            part += TextCell(c.heading);
        part += "\\row";
        for (const CObjManComp* object : objects)
        {
            // Step -1 is also what the description of a single object asks for, so both show the
            // same values.
            const CDeviceParamValues values = valuesOf(object, -1);
            part += TextCell(Rtf(object->GetName()));
            for (const TColumn& c : columns)
                part += ValueCell(units, values, c.desc->m_code);
            part += "\\row";
        }
    }
    else if (table->GetGroupBy() == CObjManTable::kByParameter)
    {
        for (const TColumn& c : columns)
        {
            // The heading line ends in its own \trowd, so the edges from Cells must follow
            // directly, before any cell text.
            part += "\\par\\par \\trowd\\pard\\li300\\plain\\f2\\fs20\\par\\plain\\f2\\fs20\\cf0 "
                    "Parameter : \\tab \\plain\\f2\\fs20\\cf1 " +
                    c.heading + "\\par\\par \\trowd";
            std::vector<int> widths{timeWidth};
            for (const CObjManComp* object : objects)
                widths.push_back(Length(object->GetName()));
            part += Cells(widths) + TextCell(timeHeading);
            // The header cells and the value cells below run through `objects` in the same order;
            // only that ties a value to its column.
            for (const CObjManComp* object : objects)
                part += TextCell(Rtf(object->GetName()));
            part += "\\row";
            for (int step = 0; step < steps; ++step)
            {
                part += timeCell(step);
                for (const CObjManComp* object : objects)
                    part += ValueCell(units, valuesOf(object, step), c.desc->m_code);
                part += "\\row";
            }
        }
    }
    else
    {
        for (const CObjManComp* object : objects)
        {
            part += "\\par\\par \\trowd\\pard\\li300\\plain\\f2\\fs20\\par\\plain\\f2\\fs20\\cf0 "
                    "Object : \\tab \\plain\\f2\\fs20\\cf1 " +
                    Rtf(object->GetName()) + "\\par\\par \\trowd";
            std::vector<int> widths{timeWidth};
            for (const TColumn& c : columns)
                widths.push_back(Length(c.heading) - kHeadingMarkup);
            part += Cells(widths) + TextCell(timeHeading);
            for (const TColumn& c : columns)
                part += TextCell(c.heading);
            part += "\\row";
            for (int step = 0; step < steps; ++step)
            {
                // One fetch for each object and step serves all parameter columns of the row.
                const CDeviceParamValues values = valuesOf(object, step);
                part += timeCell(step);
                for (const TColumn& c : columns)
                    part += ValueCell(units, values, c.desc->m_code);
                part += "\\row";
            }
        }
    }
    // Encoding comes last and covers the whole document once, including names and units inside the
    // cells.
    return EncodeRtfNonAscii(Header(kHeader, colour) +
                             FillRowTemplate(kName, true, {Rtf(table->GetName())}) + part +
                             FillRowTemplate(kEnd, true, {}));
}

// Chooses the description by the node's class. A null node fails every cast and, like a node of
// any other class, gives an empty string.
CString BuildObjectDocument(const CPlot3DDoc& doc, const CObjManNode* node, COLORREF colour)
{
    // Every text in 7 bits: the RTF reads the same whatever code page its reader assumes.
    if (const auto* comp = dynamic_cast<const CObjManComp*>(node))
        return EncodeRtfNonAscii(ComponentDocument(doc, comp, comp->GetKind(), colour));
    if (const auto* group = dynamic_cast<const CObjManGroupComp*>(node))
        return EncodeRtfNonAscii(ComponentDocument(doc, group, group->GetKind(), colour));
    if (const auto* section = dynamic_cast<const CObjManSection*>(node))
        return EncodeRtfNonAscii(SectionDocument(doc, *section, colour));
    if (const auto* line = dynamic_cast<const CObjManStreamtrace*>(node))
        return EncodeRtfNonAscii(StreamlineDocument(doc, *line, colour));
    if (const auto* probe = dynamic_cast<const CObjManProbe*>(node))
        return EncodeRtfNonAscii(ProbeDocument(doc, *probe, colour));
    // Returned without encoding, because BuildTableDocument has already encoded its result.
    if (const auto* table = dynamic_cast<const CObjManTable*>(node))
        return BuildTableDocument(doc, table, colour);
    return CString();
}

CString RemoveLinkMarkers(const CString& text)
{
    std::string out = text.str();
    if (out.find("\\v www.") != std::string::npos)
        ReplaceAll(out, "\\v www.", "");
    else
        ReplaceAll(out, "www.", "");
    return CString(out.c_str());
}
