// IFontLookupTable: the fonts views and panels ask the application for, by kind. A font is
// described, not created: the drawing code makes the toolkit or Cairo font from the record.
// The application registers itself at start-up; headless, no font is known and the drawing
// code takes its own default.
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"

/// A font as the drawing code needs it; sizes are logical units as the painter takes them.
struct TFontChoice
{
    CString face; ///< empty for the system's default interface font
    int height = 0;
    int width = 0;
    int weight = 0;     ///< 0 the default weight, 700 bold
    int escapement = 0; ///< tenths of a degree; 900 is vertical text
    bool systemDefault = false;
};

class IFontLookupTable
{
public:
    /// The font of `kind` (1 to 6); null for any other kind.
    virtual const TFontChoice* GetFont(int kind) const = 0;

protected:
    IFontLookupTable() = default;
    IFontLookupTable(const IFontLookupTable&) = default;
    IFontLookupTable& operator=(const IFontLookupTable&) = default;
    ~IFontLookupTable() = default;
};

/// Headless: no font of any kind.
template <> const IFontLookupTable& TRegistry<const IFontLookupTable>::Headless();
