// Imported bodies to model objects: one body of the import window, or of the command-file mode,
// becomes an imported body object or one component sized and turned from its bounds.
#pragma once

#include "foundation/ObjRefHolder.h"
#include "foundation/TPoint3D.h"

#include <functional>

class CGroupObj;
class CImportObj;
class CSorvikDoc;
class CStlImportData;
class CStlObject;
class CUnitsTable;

/// Whether the import type makes a model object: every type of the table does.
bool IsStlImportTypeOffered(int type);

/// Turns the body, loaded into `data` by CStlImportData::LoadBody, into a model object appended
/// to `parent` and recorded as the body's model object: an imported body object (its boxes
/// built at once) for the detailed kinds, a PCB object whose board is such a body for the
/// detailed PCB, an LED of its own parameters sized to the body for the LED, a component for
/// the others. The object of an earlier import of the
/// body goes first: out of `document` (or its parent group when no document is given) and
/// deleted once nobody holds it. Lengths are converted from the data's unit index by `units`.
/// False, with nothing made, for an import type that is not offered.
bool CreateObjectsFromImport(const CStlImportData& data, CGroupObj* parent, CStlObject& body,
                             const CUnitsTable& units, CSorvikDoc* document);

/// An imported body object of the body's triangles, each coordinate taken to metres by `toSI`,
/// named after the data's title and placed at `position` (metres); not added anywhere. A
/// `board` body turns its thinnest extent to its own z.
ObjRefHolder<CImportObj> MakeImportedBodyObject(const CStlImportData& data,
                                                const CStlObject& body,
                                                const std::function<double(double)>& toSI,
                                                const TPoint3D& position, bool board = false);
