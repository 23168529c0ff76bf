// IDocDialogs: the modal dialogs of the document's own commands that live in the dialogs layer:
// the editors of a multiple selection (properties and sizes), Clone, Project Properties,
// Transform Local Triad, Internal Settings and the confirmation list of the power-file import.
// The editing dialogs register the implementation; headless there is none and every dialog
// ends as if cancelled.
#pragma once

#include "platform/TRegistry.h"

#include <vector>

class CDocProperties;
class CNodeObj;
class CSolverSettings;
class CSorvikDoc;
class CWnd;
struct TPowerEntry;

class IDocDialogs
{
public:
    /// The properties editor of a selection (the nodes may be reduced by the dialog); IDOK or
    /// IDCANCEL. `changedDuring` is set when a kind's own dialog changed objects while the
    /// editor was open (those changes stay even when it is cancelled).
    virtual int RunSelectedProperties(CSorvikDoc& document, std::vector<CNodeObj*>& nodes,
                                      CWnd* parent, bool& changedDuring) = 0;
    /// The size editor of a selection; IDOK or IDCANCEL.
    virtual int RunSelectedSize(CSorvikDoc& document, std::vector<CNodeObj*>& nodes,
                                CWnd* parent) = 0;
    /// Clone Object on the document's current object.
    virtual int RunClone(CSorvikDoc& document, CWnd* parent) = 0;
    /// Project Properties on the document's descriptive texts.
    virtual int RunDocProperties(CDocProperties& properties, CWnd* parent) = 0;
    /// Transform Local Triad on the nodes, or on the current object when `nodes` is null.
    virtual int RunLocalAxes(CSorvikDoc& document, const std::vector<CNodeObj*>* nodes,
                             CWnd* parent) = 0;
    virtual int RunInternalSettings(CSolverSettings& settings, CWnd* parent) = 0;
    /// The rows of an imported power file, matched with the model's objects; IDOK applies.
    virtual int RunImportedData(CSorvikDoc& document, std::vector<TPowerEntry>& rows,
                                CWnd* parent) = 0;

protected:
    IDocDialogs() = default;
    IDocDialogs(const IDocDialogs&) = default;
    IDocDialogs& operator=(const IDocDialogs&) = default;
    ~IDocDialogs() = default;
};

/// Headless: every dialog ends with IDCANCEL at once.
template <> IDocDialogs& TRegistry<IDocDialogs>::Headless();
