// The headless default of the look editor.
#include "model/looks/IVisualPropsEditor.h"

namespace
{
// Supplies the do-nothing editor for the registry: its dialog reports false, as if not confirmed,
// and the other calls change nothing. The instance is built on first use and then shared.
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
} // namespace

template <> IVisualPropsEditor& TRegistry<IVisualPropsEditor>::Headless()
{
    static CHeadlessVisualPropsEditor editor;
    return editor;
}
