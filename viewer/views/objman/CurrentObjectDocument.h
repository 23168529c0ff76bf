// The rich text that describes the objects manager's current object: a component or group
// (name, type, position and size, result values), a probe, a section, or a results table (its
// parameters of its objects, for the current step or over all steps). Unit names come after a
// hidden "www." so that they show as links; names are escaped for RTF. The shared reader of
// rich text (platform/RtfText) turns it into HTML for the toolkit's HTML window.
#pragma once

#include "platform/CString.h"
#include "platform/paint/GdiTypes.h"

class CObjManNode;
class CObjManTable;
class CPlot3DDoc;

/// The RTF of the node by its kind; empty for no node and kinds without a description.
CString BuildObjectDocument(const CPlot3DDoc& doc, const CObjManNode* node, COLORREF textColor);
/// The results table's RTF: by object or by parameter, for one step or over all steps. Empty
/// for a table without parameters or objects.
CString BuildTableDocument(const CPlot3DDoc& doc, const CObjManTable* table, COLORREF textColor);
/// The text with the link markers gone: "\v www." and then "www." (RTF), or "www." (text).
CString RemoveLinkMarkers(const CString& text);
/// The scheme of the unit links in the HTML form of a description (RtfToHtml): a unit name
/// after a hidden "www." becomes a link to "unit:<name>".
inline constexpr const char* kUnitLinkScheme = "unit:";
