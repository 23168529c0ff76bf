// LibraryNodeDrop: a node of a library tree (IC packages, data-centre equipment) copied or moved
// into a folder under a name that is free there. The name is settled before anything changes,
// so a cancelled name question leaves both folders as they were, and a moved node is never in
// no folder or in two.
#pragma once

#include "model/IEditingDialogs.h"
#include "model/INameChecker.h"

#include "platform/CString.h"
#include "platform/TRegistry.h"

#include <memory>

class CWnd;

/// Copies `dragged` (a clone goes in) or moves it out of `source`, its folder, into `dest` beside
/// `after` (a child of `dest` or `dest` itself, as TLibFolder::InsertNode takes it). The name is
/// asked through the name-conflict question with `checker` first; Cancel changes nothing. The
/// node placed, or null when nothing changed.
template <class TNode, class TFolder>
TNode* DropLibraryNode(TFolder& source, TFolder& dest, TNode& dragged, TNode* after, bool move,
                       const INameChecker& checker, CWnd* parent)
{
    CString name;
    if (TRegistry<IEditingDialogs>::Get().ResolveName(checker, dragged.GetName().GetString(), name,
                                                      parent) == 0)
        return nullptr;
    std::unique_ptr<TNode> copy;
    TNode* node = &dragged;
    TNode* before = nullptr;
    if (move)
    {
        const int index = source.IndexOf(&dragged);
        before = index > 0 ? source.GetChild(index - 1) : static_cast<TNode*>(&source);
        if (index < 0 || !source.RemoveNode(&dragged, 1))
            return nullptr;
    }
    else
    {
        copy.reset(dragged.Clone());
        node = copy.get();
    }
    const CString oldName = node->GetName();
    node->SetName(name);
    if (!dest.InsertNode(node, after))
    {
        // Not expected (the reference is the folder or one of its children): the node goes
        // back where it was.
        node->SetName(oldName);
        if (move)
            (void)source.InsertNode(node, before);
        return nullptr;
    }
    (void)copy.release();
    return node;
}
