// The content of the two fan libraries that the blower and axial fan dialogs offer: a few
// blowers and axial fans of our own sizes, each with a fan curve of flow rate over pressure
// drop and a motor power. The build writes them as "Blowers.hdb" and "Fans.hdb".
#pragma once

class CContainerObj;

/// Appends the library blowers to `content`.
void AddLibraryBlowers(CContainerObj& content);
/// Appends the library axial fans to `content`.
void AddLibraryAxialFans(CContainerObj& content);
