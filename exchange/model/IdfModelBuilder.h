// IdfModelBuilder: the two builders of the IDF import. The group builder makes a board block and
// a "Components" group with one block (or cylinder) per chosen placed component, each sized and
// placed from its library part's outline, with the part's power and conductivity. The PCB
// builder fills a PCB object: the board group sized to the board, its vias, and one two-resistor
// package (or cylinder) per chosen placed component.
#pragma once

#include "external/velmar/VelmarInterface.h"

#include "exchange/model/IdfBoardOutline.h"

#include "foundation/CTransform.h"
#include "foundation/ObjRefHolder.h"

#include <functional>
#include <string>
#include <vector>

class CCompObj;
class CGroupObj;
class CImportObj;
class CNewPcbObj;
class CNodeObj;
class IModelDocument;
struct TBoardDatText;

/// A board component the user chose, with the library part that defines it.
struct TIdfChosenComponent
{
    const TIdfComponent* component = nullptr;
    const TIdfLibraryPart* part = nullptr;
};

/// A solid block for one outline: box (or cylinder for a round outline) of the outline's
/// extent placed at the outline box's minimum corner, rounded in x and y to `precision` when
/// it is above 0; null, nothing added, when an extent vanishes. Added to `parent`.
CCompObj* CreateOutlineBlock(CGroupObj& parent, const std::string& name,
                             const TIdfOutline& outline, const CTransform& placement,
                             double power, double precision);
/// The part's block (one outline), an empty group of that name (several) or nothing (none).
void AddIdfPartBlocks(CGroupObj& parent, const std::string& name, const TIdfLibraryPart& part,
                      const CTransform& placement, double precision);
/// The placement of a component on a board between `bottom` and `top`: on the top face, or
/// turned over below the bottom face, then turned by its quarter turns about z.
CTransform PlaceOnBoard(const TIdfComponent& component, double bottom, double top);

/// Fills `group` with "Board" (a block, or an empty group for several outlines) and
/// "Components" (the placed chosen components, in order).
void BuildIdfGroupContent(CGroupObj& group, const TIdfBoard& board,
                          const std::vector<TIdfChosenComponent>& chosen,
                          double holesPrecision, double componentsPrecision);

/// The board part of a PCB object made from an IDF board: the board group sized to the board
/// box; with `importVias` the board's via holes, relative to the box's minimum corner, become
/// its vias (mode 0, the via count theirs), otherwise its conduction takes the layers only.
void BuildIdfPcbBoard(CNewPcbObj& pcb, const TIdfBoard& board, bool importVias);

/// Adds one component of a library part to a PCB object at (x, y) of the board, sized
/// sx by sy by sz: a solid cylinder for a round part, else a two-resistor package with the
/// part's power, the package material nearest its conductivity and its junction resistances
/// (values the file does not give keep the package defaults). Below the board when not
/// `topSide`. Null, nothing added, for a part without exactly one outline.
CNodeObj* AddIdfPcbComponent(CNewPcbObj& pcb, IModelDocument* document,
                             const TIdfLibraryPart& part, bool topSide, double x, double y,
                             double sx, double sy, double sz, const std::string& name);

/// What the user chose for an import.
struct TIdfImportOptions
{
    bool convertToPcb = false;
    bool preciseOutline = false;
    bool drilledHoles = false;
    bool cutouts = false;
    bool vias = false;
    double componentsPrecision = 0.0;
    double holesPrecision = 0.001;
};

/// The exact outline step: turns the board description into the "Board outline" body (null
/// when none was made). Cancelled stops the build.
using IdfOutlineConversion =
    std::function<EIdfOutlineResult(const TBoardDatText& dat, ObjRefHolder<CImportObj>& body)>;

/// Fills a new group from the board: the board block (replaced by the exact outline when it is
/// asked for and made) and the "Components" group. False only when the outline step was
/// cancelled.
bool BuildIdfGroup(CGroupObj& group, const TIdfBoard& board,
                   const std::vector<TIdfChosenComponent>& chosen,
                   const TIdfImportOptions& options, const IdfOutlineConversion& convert);
/// Fills a new PCB object from the board: the board part (its block replaced by the exact
/// outline when asked for and made) and one part per chosen placed component. False only when
/// the outline step was cancelled.
bool BuildIdfPcb(CNewPcbObj& pcb, IModelDocument* document, const TIdfBoard& board,
                 const std::vector<TIdfChosenComponent>& chosen,
                 const TIdfImportOptions& options, const IdfOutlineConversion& convert);
