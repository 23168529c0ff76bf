// EquipmentBuild: small pieces the equipment builders share: the room settings of the
// document a build runs for, the numbered names of generated parts, and the vertical move that
// puts a piece of equipment on a level of the room.
#pragma once

#include "platform/CString.h"

class CNodeObj;
class CRoomSettings;
class IModelDocument;

/// The room settings of the document; null without one (or for a document of another kind).
const CRoomSettings* GetRoomSettingsOf(const IModelDocument* document);
/// The string `id` (or `fallback`) formatted with the number.
CString NumberedPartName(unsigned int id, const char* fallback, int number);
/// The node's height (y) in the root's frame; false, `y` unchanged, when the node has no
/// parent or does not lie below the root.
bool GetHeightInRoot(const CNodeObj& node, const CNodeObj& root, double& y);
/// Moves the node by `dy` along the root's y: the move is turned into the parent's axes and
/// added to the node's translation. Nothing for a node that does not lie below the root.
void MoveAlongRootY(CNodeObj& node, const CNodeObj& root, double dy);
