// What the grid mode bar needs of the grid-editing target besides its selected line: the
// automatic-grid flag, the parameters with which several lines are added at once, the
// sub-mode in which the views add, delete or select lines, and stepping through the lines.
// The grid layer's editing target implements it beside IGridLineEditor; a program without
// that layer has neither, and the bar's grid controls stay disabled.
#pragma once

class IGridModeSettings
{
public:
    /// Whether the grid is made automatically (no manual line edits then).
    virtual bool IsAutomaticGrid() const = 0;
    virtual void SetAutomaticGrid(bool automatic) = 0;
    /// How added lines are spread: 0 symmetric, 1 expansion, 2 contraction.
    virtual int GetAddType() const = 0;
    virtual void SetAddType(int type) = 0;
    /// How many lines one multiple add makes.
    virtual unsigned int GetAddAmount() const = 0;
    virtual void SetAddAmount(unsigned int amount) = 0;
    /// The ratio of neighbouring steps of added lines, 1..2.
    virtual double GetChangeFactor() const = 0;
    virtual void SetChangeFactor(double factor) = 0;
    /// The axes (0..2) the commands act on.
    virtual bool GetAxisFlag(int axis) const = 0;
    virtual void SetAxisFlag(int axis, bool on) = 0;
    /// The views' grid sub-mode: 0 select, 1 delete, 2 add a horizontal line, 3 add a vertical
    /// line, 4 add several horizontal lines, 5 add several vertical lines.
    virtual int GetGridSubMode() const = 0;
    virtual void SetGridSubMode(int mode) = 0;
    /// Moves the selection to the following or the preceding line of the selected line's axis.
    virtual void SelectNextGridLine() = 0;
    virtual void SelectPreviousGridLine() = 0;

protected:
    IGridModeSettings() = default;
    IGridModeSettings(const IGridModeSettings&) = default;
    IGridModeSettings& operator=(const IGridModeSettings&) = default;
    ~IGridModeSettings() = default;
};
