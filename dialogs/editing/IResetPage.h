// IResetPage: a settings page whose sheet has a Reset button: the page puts the defaults into
// the settings it edits and shows them.
#pragma once

class IResetPage
{
public:
    /// The edited settings back to their defaults, written at once, and the page reloaded.
    virtual void Reset() = 0;

protected:
    IResetPage() = default;
    IResetPage(const IResetPage&) = default;
    IResetPage& operator=(const IResetPage&) = default;
    ~IResetPage() = default;
};
