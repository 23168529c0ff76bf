// The grid settings sheet, as the grid-editing target reaches it: the dialogs layer makes the
// sheet and registers its maker here. While nothing is registered there is no sheet, and the
// settings command stays disabled rather than enabled doing nothing.
#pragma once

#include "platform/TRegistry.h"

#include <memory>

class CGridGenSettings;
class CGroupObj;
class CProjectSettings;
class CWnd;

/// What the open sheet calls back on the grid-editing target.
class IGridSettingsTarget
{
public:
    /// The sheet's Apply: the current settings take effect as one undoable step; returns the
    /// current grid's settings (null when there is no current grid).
    virtual CGridGenSettings* ApplySettingsFromDialog() = 0;
    /// The sheet shows another grid zone (the group that owns it): returns that zone's
    /// settings and gives its scale.
    virtual CGridGenSettings* SwitchDialogZone(CGroupObj* group, double& zoneScale) = 0;
    /// The sheet changed the settings in place without applying them (its Reset): the change
    /// becomes one undoable step, so that neither a zone switch nor Cancel drops it from the
    /// history while the model keeps it.
    virtual void CommitDialogEdit() = 0;

protected:
    IGridSettingsTarget() = default;
    IGridSettingsTarget(const IGridSettingsTarget&) = default;
    IGridSettingsTarget& operator=(const IGridSettingsTarget&) = default;
    ~IGridSettingsTarget() = default;
};

/// One grid settings sheet.
class IGridSettingsSheet
{
public:
    virtual ~IGridSettingsSheet() = default;
    /// Runs the sheet modally; 1 for OK.
    virtual int DoModal() = 0;
    /// The command came again while the sheet is open: the sheet activates the page it keeps
    /// and shows itself.
    virtual void ActivateAndShow() = 0;

protected:
    IGridSettingsSheet() = default;
    IGridSettingsSheet(const IGridSettingsSheet&) = default;
    IGridSettingsSheet& operator=(const IGridSettingsSheet&) = default;
};

/// What a new sheet is made with.
struct TGridSettingsSheetArgs
{
    IGridSettingsTarget* target = nullptr;
    /// The current grid's settings, edited in place.
    CGridGenSettings* settings = nullptr;
    /// The document is in grid mode.
    bool gridMode = false;
    double modelScale = 1.0;
    CWnd* parent = nullptr;
    double zoneScale = 1.0;
    CProjectSettings* projectSettings = nullptr;
};

/// Makes the grid settings sheets (registered by the dialogs layer).
class IGridSettingsSheetFactory
{
public:
    /// A new sheet; null when the program has none.
    virtual std::unique_ptr<IGridSettingsSheet> Create(const TGridSettingsSheetArgs& args) = 0;

protected:
    IGridSettingsSheetFactory() = default;
    IGridSettingsSheetFactory(const IGridSettingsSheetFactory&) = default;
    IGridSettingsSheetFactory& operator=(const IGridSettingsSheetFactory&) = default;
    ~IGridSettingsSheetFactory() = default;
};

/// Headless: no sheet is made.
template <> IGridSettingsSheetFactory& TRegistry<IGridSettingsSheetFactory>::Headless();
