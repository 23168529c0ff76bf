// ObjectPathList: the list-box chores that the results-table and project-report dialogs share:
// adding texts that are not listed yet (compared without regard to case), removing the
// selected entries, and the paths of the nodes a "Select Object" dialog returned.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

#include <vector>

class CListBox;
class CObjManNode;
class CPlot3DDoc;
class CWnd;

namespace objectpathlist
{
/// Appends `text` with `data` unless the list holds an entry of the same text in any case;
/// the new index, or -1 when it was listed already.
int AddUnique(CListBox& list, const CString& text, DWORD_PTR data = 0);
/// Deletes the selected entries, from the last to the first.
void RemoveSelected(CListBox& list);
/// The entries' texts in list order.
std::vector<CString> GetTexts(const CListBox& list);
/// Runs "Select Object" (several objects) on the document and appends the tree paths of the
/// chosen nodes to `list`, whose horizontal extent is widened to its widest entry; false when
/// the user cancelled.
bool AddChosenObjects(CPlot3DDoc& doc, CWnd* parent, CListBox& list);
/// Widens the list's horizontal extent, when it is narrower, to its widest entry in the
/// stock variable-pitch font plus 5 pixels.
void WidenToWidestEntry(CListBox& list);
} // namespace objectpathlist
