// EPltBinaryException: why a plot file was refused. The reader throws the code by value; the
// load turns it into one message.
#pragma once

enum EPltBinaryException
{
    kPltShortRead = 1,         ///< a bulk read or a string ran past the data, or a bad length
    kPltCancelled = 2,         ///< the user pressed Cancel
    kPltBadHeader = 3,         ///< magic, byte-order word or version
    kPltBadVariable = 4,       ///< variable kind, component count or component index
    kPltBadGrid = 5,           ///< grid count, line count, parent id or child grid
    kPltBadComponent = 6,      ///< component count, grid id, counts or initialisation
    kPltNoTimeSteps = 7,       ///< a step count below 1
    kPltBadField = 8,          ///< field variable, duplicate field, grid or missing blocks
    kPltBadSurfaceValues = 9,  ///< surface-value variable or duplicate record
    kPltBadComponentData = 11, ///< component-data block length or its components
    kPltBadModelParam = 12,    ///< unknown model-parameter kind
};
