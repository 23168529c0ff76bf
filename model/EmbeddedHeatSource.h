// EmbeddedHeatSource: reading the heat source that a porous resistance embeds. Newer forms
// store it as an object of its own; older forms stored its power among the resistance's own
// fields, followed in some forms by the temperature power and a time flag.
#pragma once

#include "foundation/ObjRefHolder.h"

class CArchive;
class CProps_HSx;

/// Reads the heat source stored as an object. It replaces `heatSource` unless the stored
/// object is null (a set never loses its heat source); a heat source that something else
/// already holds (one object stored for two sets) is replaced by a copy of its own.
void ReadEmbeddedHeatSource(CArchive& ar, ObjRefHolder<CProps_HSx>& heatSource);

/// Reads the temperature power and the time-flag byte of the forms that stored them after
/// the set's own fields, and settles the mode: time when the byte is set, else temperature
/// when the temperature power follows a table, else constant.
void ReadEmbeddedPowerPair(CArchive& ar, CProps_HSx& heatSource);

/// For the forms that stored only the power: the temperature power takes its constant, and
/// the mode is time when the power follows a table, else constant.
void SettleEmbeddedPowerWithoutPair(CProps_HSx& heatSource);
