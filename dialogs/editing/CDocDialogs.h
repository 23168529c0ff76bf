// CDocDialogs: the program's modal dialogs behind the document's commands: the selection's
// properties and size editors, Clone, Project Properties, Transform Local Triad, Internal
// Settings and the Imported Data list of the power-file import.
#pragma once

#include "document/IDocDialogs.h"

class CDocDialogs : public IDocDialogs
{
public:
    int RunSelectedProperties(CSorvikDoc& document, std::vector<CNodeObj*>& nodes, CWnd* parent,
                              bool& changedDuring) override;
    int RunSelectedSize(CSorvikDoc& document, std::vector<CNodeObj*>& nodes, CWnd* parent) override;
    int RunClone(CSorvikDoc& document, CWnd* parent) override;
    int RunDocProperties(CDocProperties& properties, CWnd* parent) override;
    int RunLocalAxes(CSorvikDoc& document, const std::vector<CNodeObj*>* nodes,
                     CWnd* parent) override;
    int RunInternalSettings(CSolverSettings& settings, CWnd* parent) override;
    int RunImportedData(CSorvikDoc& document, std::vector<TPowerEntry>& rows,
                        CWnd* parent) override;
};
