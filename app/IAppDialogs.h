// IAppDialogs: the dialogs of other subsystems that the application's own commands open (the
// libraries, the options, the optimiser and the rest). They are built above the application object;
// the program registers the ones that exist, and a command whose dialog is missing stays
// disabled rather than pretending to work.
#pragma once

#include "platform/TRegistry.h"

class CSorvikDoc;
class CWnd;

enum class EAppDialog
{
    FindObject,
    Materials,
    IcPackages,
    DataCentreLibrary,
    PcbComponentsLibrary,
    Preferences,
    OptCenter,
    Parametrization,
};

class IAppDialogs
{
public:
    virtual ~IAppDialogs() = default;
    /// Whether the dialog exists in this program.
    virtual bool HasDialog(EAppDialog dialog) const = 0;
    /// Runs a modal dialog on the document (may be null) and returns how it ended (IDOK,
    /// IDCANCEL); IDCANCEL when the dialog does not exist.
    virtual int RunModal(EAppDialog dialog, CSorvikDoc* document, CWnd* parent) = 0;
    /// Opens the modeless optimiser dialog on the document: its window, which tells the
    /// application when it closes; null when it could not be made.
    virtual CWnd* OpenOptCenter(CSorvikDoc& document, CWnd* parent) = 0;
};

/// Headless: no dialog exists.
template <> IAppDialogs& TRegistry<IAppDialogs>::Headless();
