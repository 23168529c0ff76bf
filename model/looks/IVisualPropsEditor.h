// IVisualPropsEditor: what the editing of a look needs of the layers above the model: the
// visual-properties dialog of textured and per-face looks, and the document's handling of a
// node whose look the user changed. The application registers it at start-up; without it, as in
// batch runs and tests, the dialog cannot run and the document is told only through its update
// hint.
#pragma once

#include "foundation/UpdateHints.h"

#include "platform/TRegistry.h"

#include <cstdint>

class CNodeObj;
class CVisualPropsSolid;
class CWnd;
class IModelDocument;

class IVisualPropsEditor
{
public:
    /// Runs the visual-properties dialog modally on the look of the node, which it edits and
    /// applies to the node; true on OK. Headless: false, the look unchanged.
    virtual bool RunVisualPropsDialog(CVisualPropsSolid& look, IModelDocument* document,
                                      CWnd* parent, CNodeObj* node) = 0;
    /// Gives the node and its subtree the custom look appearance and notifies the views; false
    /// for a null node. Headless: false.
    virtual bool InvalidateNodeDisplay(IModelDocument& document, CNodeObj* node) = 0;
    /// Copies the node's look to the other selected nodes. Headless: nothing.
    virtual void ApplyVisualPropsToSelection(IModelDocument& document, CNodeObj* node) = 0;

protected:
    IVisualPropsEditor() = default;
    IVisualPropsEditor(const IVisualPropsEditor&) = default;
    IVisualPropsEditor& operator=(const IVisualPropsEditor&) = default;
    ~IVisualPropsEditor() = default;
};

/// Headless: answers as each member says.
template <> IVisualPropsEditor& TRegistry<IVisualPropsEditor>::Headless();
