// IArtworkImport: the import of board artwork from a DXF drawing or a Gerber file, which the
// PCB layers panel asks for and which lives with the model exchange above the PCB dialogs. The
// application registers it; without it, as in batch runs and tests, nothing is imported and
// the panel's Import button stays disabled.
#pragma once

#include "objects/pcb/TDXFLine.h"

#include "foundation/TBox2D.h"

#include "platform/CString.h"
#include "platform/TRegistry.h"

#include <vector>

class CWnd;
class IModelDocument;

/// One artwork layer chosen for import: its entities and measures in the drawing's units.
struct TArtworkImportLayer
{
    CString name;
    /// Whether the layer has entities and an extent: only then are the areas meaningful.
    bool measured = false;
    /// Width times height of the entities' bounding box, drawing units squared.
    double extentArea = 0.0;
    /// The union of the traces plus the polygons' areas, drawing units squared.
    double copperArea = 0.0;
    /// The entities' bounding box, drawing units.
    TBox2D bounds;
    std::vector<pcbartwork::TDXFLine> lines;
    std::vector<pcbartwork::TDXFPolygon> polygons;
};

/// What the artwork import dialog gave when it ended with Import and Exit.
struct TArtworkImport
{
    /// Whether a file was read at all.
    bool hasArtwork = false;
    /// Row of the layer material table (0 "Copper (Pure)", 1 "Copper (Aluminized)", 2
    /// "Custom"); -1 when none was chosen.
    int materialIndex = -1;
    /// The length unit of the drawing (an index of the units table's length units).
    int unitIndex = 0;
    /// Copper thickness, metres.
    double thickness = 3.4e-5;
    bool inverted = false;
    /// Quarter turns of the artwork on the board, 0 to 3.
    int orientation = 1;
    /// The chosen layers in the dialog's order.
    std::vector<TArtworkImportLayer> layers;
};

class IArtworkImport
{
public:
    /// Whether an import can be run at all. Headless: false.
    virtual bool IsAvailable() const = 0;
    /// Runs the import dialog modally; true, with `result` filled, when it ended with Import
    /// and Exit. Headless: false.
    virtual bool RunImport(CWnd* parent, IModelDocument* document, TArtworkImport& result) = 0;

protected:
    IArtworkImport() = default;
    IArtworkImport(const IArtworkImport&) = default;
    IArtworkImport& operator=(const IArtworkImport&) = default;
    ~IArtworkImport() = default;
};

/// Headless: no import.
template <> IArtworkImport& TRegistry<IArtworkImport>::Headless();
