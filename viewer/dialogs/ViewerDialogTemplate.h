// The viewer's dialog templates, read from the resources (quenvale/dialogs/...) once each.
#pragma once

class CDialogTemplate;

/// The viewer's dialog template in the resource file, read once; null when it is missing.
const CDialogTemplate* FindViewerDialogTemplate(const char* resource);
