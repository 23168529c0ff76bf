// The few global settings of a document that the thermal dialogs ask: whether heat transfer
// and radiation are on, which radiation model is used, whether the sun shines and whether the
// run is transient. Read once, when a dialog or panel is made.
#pragma once

class IModelDocument;

struct TThermalSettings
{
    bool heatTransfer = true;
    bool radiation = false;
    /// The advanced radiation model (model 1), under which surfaces may opt out.
    bool advancedRadiation = false;
    /// Heat transfer and solar radiation both on.
    bool solar = false;
    bool transient = false;

    /// The document's settings; without a document (or one without settings), heat transfer on
    /// and everything else off.
    static TThermalSettings Read(const IModelDocument* document);
};
