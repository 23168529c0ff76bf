// ComponentSections: the walk over model objects for the project report.
#include "reports/ComponentSections.h"

#include "reports/CReportWriter.h"

#include "objects/datacenter/CCoolMdl.h"

#include "document/CGlobalSettings.h"
#include "document/CPowerCollector.h"
#include "document/CProjectSettings.h"
#include "document/CSorvikDoc.h"
#include "ui/ListUtils.h"
#include "model/parametric/CObjLayout.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"

#include "platform/CStringTable.h"

#include <string>

namespace
{
// Element ids of the rows written here.
constexpr int kAssemblyObject = 13;
constexpr int kComponentObject = 14;
constexpr int kParametricObject = 34;
constexpr int kBoundingBoxMax = 95;
constexpr int kBoundingBoxMin = 96;
constexpr int kObjectName = 153;
constexpr int kObjectPosition = 154;
constexpr int kObjectRotations = 155;
constexpr int kObjectSize = 156;
constexpr int kObjectType = 157;
constexpr int kPower = 161;

/// What a walk carries down the tree, so that no path is rebuilt from the root per object.
struct TWalk
{
    // The pointers are borrowed: the walk owns none of them, and the entry functions reject a null
    // writer, document or model root before filling it in.
    CReportWriter* writer;
    CSorvikDoc* doc;
    // Null when the document has no project settings; with checkInclusion set, nothing is then
    // included.
    const CReportFileSettings* settings;
    const CNodeObj* root;
    bool viewerBlocks;
    bool checkInclusion;
};

// Declared ahead because WriteNode and WriteChildren call each other down the tree.
void WriteNode(const TWalk& walk, CNodeObj* node, const CTransform& transform,
               const std::string& parentName, const std::string& parentItemPath);

void WriteChildren(const TWalk& walk, CGroupObj* group, int first, int count,
                   const CTransform& transform, const std::string& parentName,
                   const std::string& parentItemPath)
{
    const int children = group->GetChildCount();
    // The end is clamped to the child count. With 5 children, first 3 and count 4 would reach 7,
    // so the loop stops at 5 and writes children 3 and 4; a negative count also ends at 5.
    const int end = count < 0 || first + count > children ? children : first + count;
    for (int i = first < 0 ? 0 : first; i < end; ++i)
    {
        CNodeObj* child = group->GetChild(i);
        if (!child)
            continue;
        // Built afresh for each child from the group's own transform, so one sibling's placement
        // never leaks into the next.
        CTransform placement;
        placement.SetProduct(transform, child->GetTransform());
        WriteNode(walk, child, placement, parentName, parentItemPath);
    }
}

/// The node's path as report items and marks name it: the parent's, then its own name unless
/// the level is hidden.
std::string ItemPath(const CNodeObj* node, const std::string& parentItemPath)
{
    // A hidden level drops out of the paths below it too: under "/A", a hidden B with a child C
    // gives C the path "/A/C". The displayed name built in WriteNode still keeps B.
    if (node->HasFlags(kPathHiddenFlags))
        return parentItemPath;
    return parentItemPath + "/" + node->GetName().str();
}

// Without checkInclusion every node passes, even when there are no report settings.
bool IsIncluded(const TWalk& walk, const CNodeObj* node, const std::string& itemPath)
{
    if (!walk.checkInclusion)
        return true;
    if (!walk.settings)
        return false;
    // A side matches by its kind's name as well; every other node by its path alone.
    if (node->AsESideObj())
        return node->MatchesPath(*walk.settings, walk.root);
    return walk.settings->IsItemIncluded(itemPath.c_str());
}

// Sums over the whole subtree: the traversal hands the nodes under the group to the collector,
// which keeps the running total.
double GroupPower(CNodeObj* group, bool transient)
{
    // Transient runs count a power's largest value, steady runs its independent one.
    CPowerCollector collector(transient);
    NodeTraversalSetup setup;
    setup.processor = &collector;
    TraverseNodeTree(setup, group);
    return collector.GetTotal();
}

// The two marks follow each other directly, leaving an empty block that carries the same path as
// the object's own marks.
void WriteViewerBlock(CReportWriter& writer, const CString& markPath)
{
    writer.WriteRaw(FormatComponentMark("BEGIN QUENVALE COMPONENT", markPath));
    writer.WriteRaw(FormatComponentMark("END QUENVALE COMPONENT", markPath));
}

// Writes one object in a fixed order: begin mark, section with common rows, rows for its kind, end
// of section, end mark, then the children of a plain group. Name, item path and transform arrive
// already accumulated from the levels above and are extended by this node before being passed
// down.
void WriteNode(const TWalk& walk, CNodeObj* node, const CTransform& transform,
               const std::string& parentName, const std::string& parentItemPath)
{
    CReportWriter& writer = *walk.writer;
    CCompObj* component = node->AsCompObj();
    CGroupObj* group = node->AsGroupObj();
    const bool parametric = node->AsParametricObj() != nullptr;
    // Only a plain group is descended into. A parametric object that is also a group must not
    // count as one, or its generated children would be reported.
    const bool plainGroup = group && !parametric;
    const std::string name = parentName + "/" + node->GetName().str();
    const std::string itemPath = ItemPath(node, parentItemPath);

    if (!IsIncluded(walk, node, itemPath))
    {
        // An excluded group still extends the transform's path and name for its children, so an
        // included object deep inside gets the same text and position as if the group had been
        // written.
        if (plainGroup)
            WriteChildren(walk, group, 0, -1, transform, name, itemPath);
        return;
    }
    int heading = -1;
    // Tested before the group case, since a parametric object can also be a group and would
    // otherwise get the assembly heading.
    if (parametric)
        heading = kParametricObject;
    else if (group)
        heading = kAssemblyObject;
    else if (component)
        heading = kComponentObject;
    // Nodes of other kinds leave before the first mark is written, so no begin mark is left
    // without its end mark.
    if (heading < 0)
        return;

    // Made once and used in all of the object's marks, so begin and end carry identical text.
    const CString markPath = EscapeSpecialChars(itemPath.c_str());
    writer.WriteRaw(FormatComponentMark("BEGIN SORVIK COMPONENT", markPath));
    writer.BeginSection(heading);
    writer.BeginProperty(kObjectName);
    writer.WriteString(name.c_str());
    writer.BeginProperty(kObjectType);
    const int kindName = node->GetKindNameId();
    // A negative id means the kind has no name; the row is still written, with an empty value.
    writer.WriteString(kindName >= 0 ? LoadResString(static_cast<unsigned>(kindName)).GetString()
                                     : "");

    // The transform is the product of all placements from the start of the walk, so the position
    // is not relative to the parent.
    const TPoint3D& at = transform.GetTranslation();
    writer.BeginProperty(kObjectPosition);
    writer.WriteVector(at.x, at.y, at.z, false);
    int turns[3] = {0, 0, 0};
    transform.GetQuarterTurns(turns);
    writer.BeginProperty(kObjectRotations);
    writer.WriteVector(QuarterTurnAngle(turns[0]), QuarterTurnAngle(turns[1]),
                       QuarterTurnAngle(turns[2]), false);

    if (component)
    {
        TBox3D box;
        // The box is computed under the accumulated transform, while the size below is asked of
        // the component without it; a turned object can therefore show box extents in another axis
        // order than its size.
        component->GetBoundingBox(box, transform);
        writer.BeginProperty(kBoundingBoxMin);
        writer.WriteVector(box.min.x, box.min.y, box.min.z, false);
        writer.BeginProperty(kBoundingBoxMax);
        writer.WriteVector(box.max.x, box.max.y, box.max.z, false);
        const TPoint3D size = component->GetSize();
        writer.BeginProperty(kObjectSize);
        writer.WriteVector(size.x, size.y, size.z, false);
        if (CModelProps* props = component->GetProps())
            props->WriteReport(writer, &transform, component, walk.doc);
        if (walk.viewerBlocks)
            WriteViewerBlock(writer, markPath);
    }
    else if (parametric)
    {
        // Parametric layouts add their own rows; their generated children are never written.
        CParametricObj* object = node->AsParametricObj();
        // A CCoolMdl writes its own rows, so the layout is only asked for the other parametric
        // objects, and one without a layout adds none.
        if (auto* equipment = dynamic_cast<CCoolMdl*>(object))
            equipment->WriteReport(&writer, walk.doc);
        else if (CObjLayout* layout = object->GetLayout())
            layout->WriteReport(&writer, node, walk.doc);
        if (walk.viewerBlocks)
            WriteViewerBlock(writer, markPath);
    }
    else if (plainGroup)
    {
        writer.BeginProperty(kPower);
        // Covers the group's whole subtree, including objects that the report settings leave out,
        // because the traversal does not consult them.
        writer.WriteDouble(GroupPower(node, walk.doc->IsTransient()));
        // Among plain groups only a board gets the viewer's block.
        if (node->AsNewPcbObj() && walk.viewerBlocks)
            WriteViewerBlock(writer, markPath);
    }
    // The section and mark are closed before the children are walked, so nested objects appear as
    // sections one after another at the same level. Moving the walk above this line would nest
    // them inside the parent's marks.
    writer.EndSection();
    writer.WriteRaw(FormatComponentMark("END SORVIK COMPONENT", markPath));

    if (plainGroup)
        WriteChildren(walk, group, 0, -1, transform, name, itemPath);
}

// The callers have already checked the document, so only the project settings can be missing here.
TWalk MakeWalk(CReportWriter* writer, CSorvikDoc* doc, bool viewerBlocks, bool checkInclusion)
{
    const CProjectSettings* project = doc->GetProjectSettings();
    return {writer,
            doc,
            project ? project->GetReportSettings() : nullptr,
            doc->GetModelRoot(),
            viewerBlocks,
            checkInclusion};
}

/// The item path of a node that lies below the model root (the walk's start).
std::string StartItemPath(const CNodeObj* node, const CNodeObj* root)
{
    // The root contributes no text; ItemPath adds the leading "/" itself, so a child named A
    // directly below it becomes "/A".
    if (!node || node == root)
        return std::string();
    return GetNodePath(node, root, true).str();
}
} // namespace

CString FormatComponentMark(const char* what, const CString& markPath)
{
    CString mark("\n<!--");
    mark += what;
    mark += " [";
    mark += markPath;
    mark += "]-->\n";
    return mark;
}

void WriteComponentSection(CReportWriter* writer, CNodeObj* node, const CTransform* transform,
                           const char* parentPath, CSorvikDoc* doc, bool viewerBlocks,
                           bool checkInclusion)
{
    if (!writer || !node || !doc || !doc->GetModelRoot())
        return;
    const TWalk walk = MakeWalk(writer, doc, viewerBlocks, checkInclusion);
    const CTransform placement = transform ? *transform : CTransform();
    // WriteNode appends the node's own name, so the path passed in must stop at its parent.
    WriteNode(walk, node, placement, parentPath ? parentPath : "",
              StartItemPath(node->GetParent(), walk.root));
}

void WriteGroupChildren(CReportWriter* writer, CGroupObj* group, int first, int count,
                        const CTransform* transform, const char* parentPath, CSorvikDoc* doc,
                        bool viewerBlocks, bool checkInclusion)
{
    if (!writer || !group || !doc || !doc->GetModelRoot())
        return;
    const TWalk walk = MakeWalk(writer, doc, viewerBlocks, checkInclusion);
    const CTransform placement = transform ? *transform : CTransform();
    // Here the group is the parent of what gets written, so its own path is the starting point,
    // unlike in WriteComponentSection. A null parent path likewise starts the names from an empty
    // text.
    WriteChildren(walk, group, first, count, placement, parentPath ? parentPath : "",
                  StartItemPath(group, walk.root));
}
