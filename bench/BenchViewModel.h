// What the view benchmarks share: a model of n small boxes in a flat grid inside the
// enclosure, and the services a view of it needs on the headless host (colours, the
// preprocessed-data factory and a parent window).
#pragma once

#include "check/CPreprocModelData.h"

#include "common/looks/IColorLookupTable.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"

#include "foundation/ObjRefHolder.h"

#include "platform/TRegistry.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <cmath>
#include <string>

namespace bench
{
/// A colour per id, distinct enough to tell kinds apart.
class CBenchColors : public IColorLookupTable
{
public:
    COLORREF GetColor(int id) const override { return RGB(id * 37 % 256, id * 91 % 256, 128); }
};

/// `count` boxes of 0.6 of a grid step across, 5 cm high, in a square grid over the unit
/// square at a height of 0.45; `staggered` lifts them in seven steps so that neighbours
/// overlap in a side view.
inline void AddBoxGrid(CInteriorObj& interior, int count, bool staggered)
{
    const int across = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const double step = 1.0 / across;
    for (int i = 0; i < count; ++i)
    {
        ObjRefHolder<CCompObj> box = CreateComponent(0, 1);
        box->SetSize(TPoint3D(0.6 * step, 0.6 * step, 0.05));
        const double lift = staggered ? 0.1 * (i % 7) / 7 : 0.0;
        box->GetTransform().SetTranslation(
            TPoint3D((i % across) * step, (i / across) * step, 0.45 + lift));
        interior.AddChild(box.Get());
    }
}

/// The headless host with the colour table and the preprocessed-data factory registered, and
/// an empty parent window from the template `parentTemplate` for the views.
struct TViewBenchServices
{
    CHeadlessHost host;
    CBenchColors colors;
    TScopedRegistration<const IColorLookupTable> colorRegistration{colors};
    CPreprocModelDataFactory preproc;
    TScopedRegistration<const IPreprocModelDataFactory> preprocRegistration{preproc};
    CDialog parent;
    bool parentCreated = false;

    TViewBenchServices(UINT parentTemplate, const char* templateName)
    {
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": )" + std::to_string(parentTemplate) + R"(, "controls": []})",
            templateName));
        host.Install();
        parentCreated = parent.Create(parentTemplate);
    }
};
} // namespace bench
