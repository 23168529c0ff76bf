// IOptionsDlgPage: what the "Options" dialog asks of each of its pages.
#pragma once

class IOptionsDlgPage
{
public:
    /// Puts the current settings into the page's controls.
    virtual void Load() = 0;
    /// Writes the controls into the settings.
    virtual void Store() = 0;
    /// Tells the views that this page's settings changed.
    virtual void Apply() = 0;

protected:
    ~IOptionsDlgPage() = default;
};
