// ComponentSections: the project report's sections of model objects. Each object writes its
// heading, placement and properties between component marks that the viewer's copy of the
// report finds by the object's path; a group's children follow the group's end mark, never
// inside it. Objects the report settings leave out write nothing, but the children of a plain
// group are still walked, so a chosen object inside an unchosen group is reported.
#pragma once

#include "platform/CString.h"

class CGroupObj;
class CNodeObj;
class CReportWriter;
class CSorvikDoc;
class CTransform;

/// Writes `node`, placed by `transform` relative to the model root; `parentPath` is the name
/// text of its parent. With `viewerBlocks` objects carry an empty block for the viewer; with
/// `checkInclusion` only the objects the report settings include are written.
void WriteComponentSection(CReportWriter* writer, CNodeObj* node, const CTransform* transform,
                           const char* parentPath, CSorvikDoc* doc, bool viewerBlocks,
                           bool checkInclusion);

/// WriteComponentSection for `count` children of `group` from `first` (-1: all from there),
/// each placed by its own placement after `transform`.
void WriteGroupChildren(CReportWriter* writer, CGroupObj* group, int first, int count,
                        const CTransform* transform, const char* parentPath, CSorvikDoc* doc,
                        bool viewerBlocks, bool checkInclusion);

/// The raw line of a component mark: "\n<!--" `what` " [" path "]-->\n".
CString FormatComponentMark(const char* what, const CString& markPath);
