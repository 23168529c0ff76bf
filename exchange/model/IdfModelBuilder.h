// IdfModelBuilder: the group builder of the IDF import: a board block and a "Components" group
// with one block (or cylinder) per chosen placed component, each sized and placed from its
// library part's outline, with the part's power and conductivity.
#pragma once

#include "external/velmar/VelmarInterface.h"

#include "foundation/CTransform.h"

#include <string>
#include <vector>

class CCompObj;
class CGroupObj;
class CNewPcbObj;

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
