// IOptionsDialog: the viewer's "Options" window as the document keeps it: one per loaded
// file, made on the first request by the application's maker, then shown and hidden.
#pragma once

#include <functional>
#include <memory>

class IOptionsDialog
{
public:
    virtual ~IOptionsDialog() = default;
    virtual bool IsShown() const = 0;
    virtual void Hide() = 0;
    /// Shows the window on the page and sub-page (-1: the current one).
    virtual void Show(int page, int subPage) = 0;
};

/// Makes and shows the window, starting on `page` (-1: the first); null when it could not be
/// made.
using TOptionsDialogFactory = std::function<std::unique_ptr<IOptionsDialog>(int page)>;
