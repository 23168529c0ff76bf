// IMultiPageAdaptorItf: what a page selector calls when the user picks a page.
#pragma once

class IMultiPageAdaptorItf
{
public:
    /// Shows the page of the index (-1: none) in place of the others.
    virtual void ShowPage(int index) = 0;

protected:
    ~IMultiPageAdaptorItf() = default;
};
