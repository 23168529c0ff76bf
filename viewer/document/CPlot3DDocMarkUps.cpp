// CPlot3DDoc: the mark-ups drawn over the 3-D view and the results tables: adding them,
// deleting them one by one or emptying their group, each as one recorded state change.
#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManLabel.h"
#include "viewer/treenodes/CObjManTable.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include <cstdio>

namespace
{
// The name formats of new mark-ups by kind, and the last number tried.
constexpr const char* kLabelNames[] = {"Text-%d", "Line-%d", "Ellipse-%d"};
constexpr int kMaxLabelNumber = 999;

// Only children that are labels count, so another kind of node with the same name does not block
// it. The comparison is exact.
bool HasLabelNamed(const CObjManGroup& group, const CString& name)
{
    for (int i = 0; i < group.GetChildCount(); ++i)
        if (dynamic_cast<const CObjManLabel*>(group.GetChild(i)) &&
            group.GetChild(i)->GetName() == name)
            return true;
    return false;
}
} // namespace

// Adds a label at a clicked pixel and makes it the current object. Returns null only when there is
// no mark-ups group; the returned pointer is a view of a node the group owns.
CObjManLabel* CPlot3DDoc::AddMarkUpLabel(CPoint point, int kind)
{
    CObjManGroupLabel* group = GetMarkUps();
    if (!group)
        return nullptr;
    // The kind doubles as the index into kLabelNames, so that array must stay in the order of the
    // kind values. Any kind other than line or ellipse takes the text format.
    const int format = kind == CObjManLabel::kLine || kind == CObjManLabel::kEllipse ? kind : 0;
    CString name;
    // The lowest free number wins: with Text-1 and Text-3 present, the new label becomes Text-2.
    // When all 999 are taken, the name stays empty and the label is still added.
    for (int n = 1; n <= kMaxLabelNumber; ++n)
    {
        char text[32];
        std::snprintf(text, sizeof text, kLabelNames[format], n);
        if (!HasLabelNamed(*group, text))
        {
            name = text;
            break;
        }
    }
    BeginStateChange(partLabels);
    auto label = std::make_unique<CObjManLabel>();
    label->SetDocument(this);
    int width = 0;
    int height = 0;
    label->GetClientSize(width, height);
    // Points are stored as fractions of the client area, so a click at x = 200 in a width of 800
    // gives 0.25. The casts keep the division from truncating to whole numbers.
    const TLabelPoint at{static_cast<double>(point.x) / width,
                         static_cast<double>(point.y) / height};
    label->SetFirstPoint(at);
    // The second point starts a tenth of the view right of and below the first, which gives lines
    // and ellipses an initial size: (0.25, 0.5) leads to (0.35, 0.6).
    label->SetSecondPoint({at.x + 0.1, at.y + 0.1});
    label->SetKind(kind);
    label->SetName(name);
    auto* added = static_cast<CObjManLabel*>(group->InsertChild(std::move(label)));
    SetCurrentObject(added);
    NotifyViews(nullptr, hintLabels);
    EndStateChange();
    return added;
}

void CPlot3DDoc::DeleteLabel(CObjManLabel* node)
{
    DeleteObjectNode(node, partLabels, hintLabels);
}

// Takes ownership of the table. When there is no group to hold it, null is returned and the table
// is destroyed with the parameter.
CObjManTable* CPlot3DDoc::AddTable(std::unique_ptr<CObjManTable> table)
{
    if (!table || !GetTables())
        return nullptr;
    BeginStateChange(partTables);
    table->SetDocument(this);
    auto* added = static_cast<CObjManTable*>(GetTables()->InsertChild(std::move(table)));
    SetCurrentObject(added);
    NotifyViews(nullptr, hintTables);
    EndStateChange();
    return added;
}

void CPlot3DDoc::DeleteTable(CObjManTable* node)
{
    DeleteObjectNode(node, partTables, hintTables);
}

// Shared path for deleting labels, tables and probes; the caller supplies the state part to record
// and the hint for the views. A node without a parent is left alone.
void CPlot3DDoc::DeleteObjectNode(CObjManNode* node, int part, std::uint32_t hint)
{
    if (!node || !node->GetParent())
        return;
    BeginStateChange(part);
    BeginUpdate();
    // The selection moves while the node is still in its group, because the next sibling is found
    // from the node's index there.
    if (node == m_currentObject)
        SelectNextSiblingOf(node);
    // If the selection did not move away, it is dropped here, so that m_currentObject cannot point
    // to a removed node.
    if (m_currentObject == node)
        m_currentObject = nullptr;
    // The hidden list holds plain pointers, so the entry must go before the node leaves the tree.
    ForgetHidden(node);
    (void)node->GetParent()->RemoveChild(node);
    NotifyViews(nullptr, hint);
    EndUpdate(true);
    EndStateChange();
}

// The group is recognised by identity: only the probes, mark-ups and tables groups can be emptied
// here. Returns true only if something was deleted.
bool CPlot3DDoc::ClearObjectGroup(CObjManGroup* group)
{
    int part = 0;
    std::uint32_t hint = 0;
    if (group && group == GetProbes())
    {
        part = partProbes;
        hint = hintProbes;
    }
    else if (group && group == GetMarkUps())
    {
        part = partLabels;
        hint = hintLabels;
    }
    else if (group && group == GetTables())
    {
        part = partTables;
        hint = hintTables;
    }
    // A null or unknown group leaves part at 0, so this test also guards the dereference that
    // follows it. An empty group returns before a state change is opened.
    if (!part || group->GetChildCount() == 0)
        return false;
    BeginStateChange(part);
    BeginUpdate();
    // The current object, when it goes with the group's children, hands over to the group.
    if (m_currentObject && m_currentObject != group && m_currentObject->IsDescendantOf(group))
        SetCurrentObject(group);
    // Runs before the children are deleted, since ForgetHidden inspects each node and the list
    // would otherwise keep pointers to destroyed ones.
    for (int i = 0; i < group->GetChildCount(); ++i)
        ForgetHidden(group->GetChild(i));
    group->DeleteAllChildren();
    NotifyViews(nullptr, hint);
    EndUpdate(true);
    EndStateChange();
    return true;
}
