// The IDF 3.0 export of PCB objects.
#include "exchange/model/IdfExport.h"

#include "check/CPreprocModelData.h"
#include "check/CPreprocObj.h"

#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbObj.h"

#include "model/props/CModelProps.h"
#include "model/props/CProps_RES.h"
#include "model/props/IDependentProp.h"
#include "model/tree/CCompObj.h"
#include "model/tree/INodeProcessor.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TObjRef.h"

#include "platform/CFileReplacement.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

namespace
{
// Used both to look up the selected length unit and to convert one metre into it, so name and
// factor belong to the same quantity.
constexpr int kLengthQuantity = 9;
constexpr int kResistorModelProps = 21;

/// The enabled components below a PCB object whose props set is the resistor model, depth
/// first, with their placements relative to the PCB object.
class CResistorModelCollector : public INodeProcessor
{
public:
    struct TFound
    {
        // Borrowed from the tree and not owned: the list is valid only while the PCB object's tree
        // stays unchanged.
        const CCompObj* component;
        CTransform placement;
    };

    int Process(const NodeTraversal& record) override
    {
        const auto* component = dynamic_cast<const CCompObj*>(record.node);
        // The disabled bit counts whether it comes from the traversal's accumulated flags or from
        // the component itself.
        if (!component || ((record.flagsOr | component->GetFlags()) & NODE_DISABLED))
            return 1;
        const CModelProps* props = component->GetProps();
        if (props && props->GetTypeCode() == kResistorModelProps)
            found.push_back({component, record.transform});
        return 1;
    }

    // The position in this list becomes the component's number in both files.
    std::vector<TFound> found;
};

// `format` must hold exactly one conversion for a double; text beyond 63 characters is cut off.
std::string Format(const char* format, double a)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

std::string Point(double x, double y)
{
    // An IDF outline point is a loop label, x, y and an include angle. Label 0 with angle 0 gives
    // a straight edge, so (10, 2.5) becomes "0 10 2.5 0.000".
    char text[96];
    std::snprintf(text, sizeof text, "0 %g %g 0.000", x, y);
    return text;
}

std::string DateText(const std::tm& when)
{
    char text[64];
    // std::tm counts months from 0 and years from 1900, hence the two offsets. The closing 1 is
    // the header's file version field.
    std::snprintf(text, sizeof text, "%d/%d/%d.%d:%d:%d 1", when.tm_mday, when.tm_mon + 1,
                  when.tm_year + 1900, when.tm_hour, when.tm_min, when.tm_sec);
    return text;
}

// IDF fields are separated by blanks, so a blank inside a name would shift the fields that follow
// it.
std::string Blanks(std::string text, char with)
{
    std::replace(text.begin(), text.end(), ' ', with);
    return text;
}

/// Where local axis k of an orientation points in the parent: the parent axis and the sign.
void LocalAxis(const TAxesOrientation& orientation, int k, int& axis, int& sign)
{
    TPoint3D unit;
    unit[k] = 1.0;
    TPoint3D out;
    orientation.Apply(unit, out);
    // Orientations are expected to be quarter turns, which leave just one component non-zero: an
    // image of (0, -1, 0) gives axis 1 and sign -1.
    for (int g = 0; g < 3; ++g)
        if (out[g] != 0.0)
        {
            axis = g;
            sign = out[g] > 0.0 ? 1 : -1;
        }
}

/// The IDF rotation of a component against the board group's axes, by side.
int IdfRotation(const TAxesOrientation& part, const TAxesOrientation& board, bool top)
{
    int a[3], s[3], ba[3], bs[3];
    for (int k = 0; k < 3; ++k)
    {
        LocalAxis(part, k, a[k], s[k]);
        LocalAxis(board, k, ba[k], bs[k]);
    }
    // Seen from the board's frame, a part on the bottom has its y axis reversed against its x
    // axis, so the expected sign of y flips with the side.
    const int side = top ? 1 : -1;
    // On an unturned board, a top part at 90 has its x along +y and its y along -x; a bottom part
    // at 90 has its y along +x instead.
    if (a[0] == ba[1] && s[0] == bs[1] && a[1] == ba[0] && s[1] == -side * bs[0])
        return 90;
    if (a[0] == ba[0] && s[0] == -bs[0] && a[1] == ba[1] && s[1] == -side * bs[1])
        return 180;
    if (a[0] == ba[1] && s[0] == -bs[1] && a[1] == ba[0] && s[1] == side * bs[0])
        return 270;
    // Reached for an unturned part and also for relations that match no case, such as a part
    // standing on edge.
    return 0;
}

bool WriteReplacing(const std::string& path, const std::string& text)
{
    CFileReplacement file(path);
    // The short circuit lets Commit run only after the file was opened and the whole text written.
    return file.IsOpen() && file.Write(text) && file.Commit();
}
} // namespace

TIdfExportUnit GetIdfExportUnit(const CUnitsTable& units)
{
    TIdfExportUnit unit{"MM", 1000.0};
    const TQuantityDef* length = units.GetQuantity(kLengthQuantity);
    const TUnitDef* selected = length ? length->GetSelectedUnit() : nullptr;
    if (!selected)
        return unit;
    std::string name = selected->GetName().GetString();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Only these two units are accepted in an IDF header. With another display unit, such as
    // inches, the default pair of "MM" and 1000 stays, so name and factor never disagree.
    if (name == "THOU" || name == "MM")
    {
        unit.name = name;
        unit.perMetre = units.ToDisplay(kLengthQuantity, 1.0, false);
    }
    return unit;
}

// Both texts are built in memory side by side, so each component gets its placement and its
// library entry in the same pass, and nothing touches the disk until both are complete.
bool WriteIdfFile(CNewPcbObj& pcb, const std::string& boardPath,
                  const std::string& libraryPath, const CUnitsTable& units, const std::tm& when)
{
    const TIdfExportUnit unit = GetIdfExportUnit(units);
    const auto length = [&](double metres) { return metres * unit.perMetre; };
    const std::string date = DateText(when);
    std::ostringstream board;
    std::ostringstream library;
    board << ".HEADER\n"
          << "BOARD_FILE 3.0 \"Sorvik\" " << date << "\n"
          << Blanks(pcb.GetName().GetString(), '_') << " " << unit.name << "\n"
          << ".END_HEADER\n";
    library << ".HEADER\n"
            << "LIBRARY_FILE 3.0 \"Sorvik\" " << date << "\n"
            << ".END_HEADER\n";

    CNewPcbBoardGrp* boardGroup = pcb.GetBoardGroup();
    CTransform boardPlacement;
    TPoint3D boardSize;
    // Without a board group the size stays zero and the outline shrinks to a single point.
    if (boardGroup)
    {
        (void)GetRelativeTransform(boardPlacement, boardGroup, &pcb);
        boardSize = boardGroup->GetSize();
    }
    board << ".BOARD_OUTLINE ECAD\n" << Format("%g", length(pcb.GetBoardThickness())) << "\n";
    // The first corner is repeated as the fifth point because an IDF loop has to be closed.
    const double corners[5][2] = {
        {0, 0}, {boardSize.x, 0}, {boardSize.x, boardSize.y}, {0, boardSize.y}, {0, 0}};
    for (const auto& corner : corners)
    {
        // Corners are brought into the PCB object's frame, the same frame the component placements
        // are given in.
        const TPoint3D p = boardPlacement.TransformPoint({corner[0], corner[1], 0.0});
        board << Point(length(p.x), length(p.y)) << "\n";
    }
    board << ".END_BOARD_OUTLINE\n";

    CResistorModelCollector collector;
    NodeTraversalSetup setup;
    setup.processor = &collector;
    (void)TraverseNodeTree(setup, &pcb);

    board << ".PLACEMENT\n";
    int zAxis = 2, boardZSign = 1;
    LocalAxis(boardPlacement.GetOrientation(), 2, zAxis, boardZSign);
    for (size_t i = 0; i < collector.found.size(); ++i)
    {
        const CCompObj& component = *collector.found[i].component;
        const CTransform& placement = collector.found[i].placement;
        int partZAxis = 2, partZSign = 1;
        LocalAxis(placement.GetOrientation(), 2, partZAxis, partZSign);
        // A part lies on the top when its local z points the same way as the board's; part sign -1
        // against board sign 1 means the bottom.
        const bool top = partZSign == boardZSign;
        const int rotation =
            IdfRotation(placement.GetOrientation(), boardPlacement.GetOrientation(), top);
        // Blanks are replaced before the cut to three characters, so "R 10" becomes "R_1".
        const std::string refDes =
            Blanks(component.GetName().GetString(), '_').substr(0, 3);
        const TPoint3D& t = placement.GetTranslation();
        char line[256];
        // The same numbered names appear in the library entry below; they are what links a
        // placement to its outline.
        std::snprintf(line, sizeof line, "COMPONENT%zu COMPONENT%zu %s\n", i, i, refDes.c_str());
        board << line;
        std::snprintf(line, sizeof line, "%g %g %g %g %s PLACED\n", length(t.x), length(t.y), 0.0,
                      static_cast<double>(rotation), top ? "TOP" : "BOTTOM");
        board << line;

        const TPoint3D size = component.GetSize();
        // The outline must cover the part's area once turned by the rotation and then mirrored in
        // x for the bottom. At 0, a 4 by 2 part fills x 0 to 4 and y 0 to -2, so its outline
        // corner has to be (-4, -2). At 90 and 270 the turn itself brings out the right signs.
        const bool negated = !top && (rotation == 0 || rotation == 180);
        const double sx = negated ? -size.x : size.x;
        const double sy = negated ? -size.y : size.y;
        std::snprintf(line, sizeof line, "COMPONENT%zu COMPONENT%zu %s %g\n", i, i,
                      unit.name.c_str(), length(size.z));
        library << ".ELECTRICAL\n" << line;
        const double outline[5][2] = {{0, 0}, {sx, 0}, {sx, sy}, {0, sy}, {0, 0}};
        for (const auto& p : outline)
            library << Point(length(p[0]), length(p[1])) << "\n";
        const auto* res = dynamic_cast<const CProps_RES*>(component.GetProps());
        library << "PROP THERM_COND " << Format("%g", res ? res->GetBodyConductivity() : 0.0)
                << "\n";
        TObjRef<IDependentPropConst> power;
        // The power is written in milliwatts: 0.5 W becomes 500. The record is left out when the
        // props have no heat power, while the other three properties are written in any case, as 0
        // when unknown.
        if (component.GetProps()->GetHeatPowerProp(power) && power)
            library << "PROP POWER_MAX " << Format("%g", power->GetIndependentValue() * 1000.0)
                    << "\n";
        library << "PROP THETA_JB " << Format("%g", res ? res->GetResistanceJB() : 0.0) << "\n"
                << "PROP THETA_JC " << Format("%g", res ? res->GetResistanceJC() : 0.0) << "\n"
                << ".END_ELECTRICAL\n";
    }
    board << ".END_PLACEMENT\n";
    // Both writes are attempted before the results are combined, so a failing board file does not
    // keep the library from being written.
    const bool boardWritten = WriteReplacing(boardPath, board.str());
    const bool libraryWritten = WriteReplacing(libraryPath, library.str());
    return boardWritten && libraryWritten;
}

std::string IdfExportFileStem(const std::string& name)
{
    std::string stem = name;
    for (char& c : stem)
        if (c == '/' || c == '\\' || c == ':')
            c = '_';
    return stem;
}

TIdfExportResult ExportIdf(const CPreprocModelData& model, const std::string& folder,
                           const CUnitsTable& units, const std::tm& when)
{
    TIdfExportResult result;
    std::vector<CNewPcbObj*> pcbs;
    for (const auto& object : model.GetObjects())
    {
        auto* pcb = object ? dynamic_cast<CNewPcbObj*>(object->GetPcbObject()) : nullptr;
        // Several preprocessed objects may lead to the same PCB object; it is exported once, in
        // the order of first appearance.
        if (pcb && std::find(pcbs.begin(), pcbs.end(), pcb) == pcbs.end())
            pcbs.push_back(pcb);
    }
    // Keyed by the stem after replacement, so "A/B" and "A:B" count as the same name.
    std::map<std::string, int> used;
    const std::filesystem::path base(folder);
    for (CNewPcbObj* pcb : pcbs)
    {
        const std::string name = pcb->GetName().GetString();
        std::string stem = IdfExportFileStem(name);
        if (const int count = ++used[stem]; count > 1)
        {
            std::string renamed;
            // The search starts at the running count and skips names already taken: with "Board"
            // and "Board (2)" in use, a second "Board" becomes "Board (3)".
            for (int n = count;; ++n)
            {
                renamed = stem + " (" + std::to_string(n) + ")";
                if (used.find(renamed) == used.end())
                    break;
            }
            // The new name is reserved too, so a later object really called "Board (2)" becomes
            // "Board (2) (2)" and does not overwrite this one's files.
            used[renamed] = 1;
            result.renamed.push_back(name + " -> " + renamed);
            stem = renamed;
        }
        const std::string boardPath = (base / (stem + ".brd")).string();
        const std::string libraryPath = (base / (stem + ".lib")).string();
        // A failure does not stop the remaining objects. The pair is listed by its board path,
        // even if only the library file failed.
        if (WriteIdfFile(*pcb, boardPath, libraryPath, units, when))
            result.written.push_back(boardPath);
        else
            result.failed.push_back(boardPath);
    }
    return result;
}
