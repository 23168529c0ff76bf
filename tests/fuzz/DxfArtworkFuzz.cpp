// Fuzz target: DXF drawings collected into board artwork through dxflib, as the artwork import
// reads them, then measured and painted; whatever the bytes, the reading ends with finite
// segments and never crashes or hangs.
#include "tests/fuzz/FuzzSupport.h"

#include "exchange/artwork/ArtworkArea.h"
#include "exchange/artwork/CDXFCreationClass.h"

#include "platform/paint/CDC.h"

#include <cmath>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CDXFCreationClass artwork;
    (void)artwork.ReadDxfText(std::string_view(reinterpret_cast<const char*>(data), size));

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, 64, 64);
    dc.SelectObject(&bitmap);
    for (int i = 0; i < artwork.GetLayerCount(); ++i)
    {
        const TDXFLayer& layer = *artwork.GetLayer(i);
        for (const TDXFLine& line : layer.lines)
            if (!std::isfinite(line.x1) || !std::isfinite(line.y1) || !std::isfinite(line.x2) ||
                !std::isfinite(line.y2) || !std::isfinite(line.width))
                __builtin_trap();
        double bboxArea = 0;
        double copperArea = 0;
        if (MeasureArtworkLayerArea(&layer, bboxArea, copperArea) && std::isnan(copperArea))
            __builtin_trap();
        Array<const IDXFEntity*> entities;
        TBox2D view;
        if (layer.CollectEntities(entities, view))
            for (const IDXFEntity* entity : entities)
                entity->Draw(&dc, CRect(0, 0, 64, 64), view);
    }
    return 0;
}
