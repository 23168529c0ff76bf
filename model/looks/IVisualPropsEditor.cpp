// Registration of the look editor and its headless default.
#include "model/looks/IVisualPropsEditor.h"

namespace
{
class CHeadlessVisualPropsEditor : public IVisualPropsEditor
{
public:
    bool RunVisualPropsDialog(CVisualPropsSolid&, IModelDocument*, CWnd*, CNodeObj*) override
    {
        return false;
    }
    bool InvalidateNodeDisplay(IModelDocument&, CNodeObj*) override { return false; }
    void ApplyVisualPropsToSelection(IModelDocument&, CNodeObj*) override {}
};

CHeadlessVisualPropsEditor g_headless;
IVisualPropsEditor* g_editor = nullptr;
} // namespace

IVisualPropsEditor* SetVisualPropsEditor(IVisualPropsEditor* editor)
{
    IVisualPropsEditor* const previous = g_editor;
    g_editor = editor;
    return previous;
}

IVisualPropsEditor& GetVisualPropsEditor()
{
    return g_editor ? *g_editor : g_headless;
}
