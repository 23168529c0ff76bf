// IColorLookupTable: the application's colours by colour id (view colours from the user's
// preferences, the colours of the component kinds). The application registers its table at
// start-up; without one, as in batch runs and tests, a headless table answers with the colours
// of a fresh profile where model code needs them.
#pragma once

#include "platform/TRegistry.h"
#include "platform/paint/GdiTypes.h"

/// The colour id of new objects' looks (a colour of the user's preferences).
inline constexpr int kColorIdNewObject = 15;
/// The colour a fresh profile gives new objects: light grey.
inline constexpr COLORREF kDefaultNewObjectColor = RGB(192, 192, 192);

class IColorLookupTable
{
public:
    /// The colour (0x00BBGGRR) of a colour id; 0 for an id the table does not know.
    virtual COLORREF GetColor(int colorId) const = 0;

protected:
    IColorLookupTable() = default;
    IColorLookupTable(const IColorLookupTable&) = default;
    IColorLookupTable& operator=(const IColorLookupTable&) = default;
    ~IColorLookupTable() = default;
};

/// Headless: kDefaultNewObjectColor for kColorIdNewObject, 0 for every other id.
template <> const IColorLookupTable& TRegistry<const IColorLookupTable>::Headless();
