// The artwork import dialog behind the PCB layers panel's Import command.
#include "app/CAppArtworkImport.h"

#include "exchange/artwork/ArtworkArea.h"
#include "exchange/artwork/TDXFLayer.h"
#include "exchange/artwork/dialog/CDXFImportDlg.h"

#include "ui/IDialogServices.h"

// Runs the import dialog modally and, on OK, turns its settings and selected layers into a result
// that stands apart from the dialog. Lines and polygons are copied by value because the dialog is
// local and ends with the call. Cancelling leaves the caller's result untouched, since it is reset
// only after OK.
bool CAppArtworkImport::RunImport(CWnd* parent, IModelDocument* /*document*/,
                                  TArtworkImport& result)
{
    CDXFImportDlg dialog(TRegistry<IDialogServices>::Get().GetUnitsTable(), &m_lastPath, parent);
    if (dialog.DoModal() != IDOK)
        return false;
    result = TArtworkImport();
    // This looks at the whole artwork and not at the selection, so it can be true while
    // result.layers stays empty.
    result.hasArtwork = dialog.GetArtwork().GetLayerCount() > 0;
    result.materialIndex = dialog.GetMaterialIndex();
    result.unitIndex = dialog.GetUnitIndex();
    result.thickness = dialog.GetThickness();
    result.inverted = dialog.IsInverted();
    result.orientation = dialog.GetOrientation();
    for (int i = 0; i < dialog.GetSelectedCount(); ++i)
    {
        const TDXFLayer* layer = dialog.GetSelectedLayer(i);
        if (!layer)
            continue;
        TArtworkImportLayer chosen;
        chosen.name = layer->name;
        chosen.measured = MeasureArtworkLayerArea(layer, chosen.extentArea, chosen.copperArea);
        Array<const IDXFEntity*> entities;
        // The collected entities are dropped; the call is made for the bounds. If it fails, the
        // layer counts as unmeasured even when its areas were found.
        if (!layer->CollectEntities(entities, chosen.bounds))
            chosen.measured = false;
        chosen.lines.reserve(static_cast<std::size_t>(layer->lines.GetCount()));
        for (const TDXFLine& line : layer->lines)
            chosen.lines.push_back(
                {line.x1, line.y1, line.x2, line.y2, line.width, line.area, line.endFlags});
        for (const TDXFPolygon& polygon : layer->polygons)
        {
            pcbartwork::TDXFPolygon copy;
            copy.points.assign(polygon.points.begin(), polygon.points.end());
            copy.contourSizes.assign(polygon.contourSizes.begin(), polygon.contourSizes.end());
            copy.area = polygon.area;
            chosen.polygons.push_back(std::move(copy));
        }
        result.layers.push_back(std::move(chosen));
    }
    return true;
}
