// ComponentDrawing: what a component of the 3-D results view compiles into its display lists:
// its symbol (fans, vents, planar resistances, inclined fans), its plain shape, or its faces
// coloured by a variable through the 1-D palette texture; and the shared symbol lists that
// every component's symbol calls.
#pragma once

class CPlotComponent;
class CSurfaceValues;
struct TMatrix4x4;

/// What the drawing of one component needs of its scene object, node and variable.
struct TShapeSource
{
    /// The part drawn (the first member of a fan group); not owned.
    const CPlotComponent* part = nullptr;
    /// The view's scene matrix.
    const TMatrix4x4* sceneMatrix = nullptr;
    /// The component's box in scene coordinates (a fan group's spans its members).
    double box[6] = {};
    /// The objects-manager kind of the part's node (59: an inclined fan drawn from a surface).
    int nodeKind = 0;
    /// The node is named "Floor" or "Ceiling" (its tiles are drawn instead of a grille).
    bool floorOrCeiling = false;
    /// The node's parent is a perforated-plate group: its grille has holes, not slats.
    bool perforated = false;
    /// The list variable's surface values on the part and its range (mode 2).
    const CSurfaceValues* values = nullptr;
    double min = 0;
    double max = 1;
    /// Draws the symbols part by part instead of through their lists (GL's feedback mode does
    /// not report what lists draw, so the geometry is checked this way).
    bool symbolsImmediate = false;
};

/// How DrawShape draws: the symbol alone, the plain geometry, or the geometry coloured by the
/// list variable. Only the coloured mode sets a colour.
enum EShapeMode
{
    kShapeSymbol = 0,
    kShapePlain = 1,
    kShapeVariable = 2
};

/// The component in `mode`. Fans, vents and planar resistances (other than floors and
/// ceilings) and inclined fans draw their symbol in every mode, solid in modes 1 and 2 and as
/// outlines in mode 0, and nothing else; any other part draws nothing in mode 0, its plain
/// shape in mode 1 and its coloured faces in mode 2.
void DrawShape(const TShapeSource& source, int mode);

/// The faces coloured by the list variable: every vertex's texture coordinate is its value on
/// the variable's range, the palette texture modulated on white. A surface part's mesh
/// triangles as fans round their centroids; any other part face by face on its grid lines,
/// the special solids' missing corners, slanted faces and triangles included. `shapeBox` is
/// the part's box, widened as its plain shape is. Nothing without values, or with fewer values
/// than the part's nodes claim. Enable, texture and current state are restored.
void DrawVariableFaces(const TShapeSource& source, const double shapeBox[6]);
/// DrawVariableFaces in parts, for many parts in one state: Begin pushes the state and sets the
/// palette texture on white with counter-clockwise fronts, DrawValueFaces draws one part's
/// faces in it and changes no state, End pops what Begin pushed.
void BeginValueFaces();
void DrawValueFaces(const TShapeSource& source, const double shapeBox[6]);
void EndValueFaces();

/// Compiles the fan and grille symbols' lists in the current context, and frees them; the
/// 3-D view calls them with its other GL resources.
void BuildSymbolLists();
void FreeSymbolLists();
