// Where a label of a given size goes along a scale: after, before or centred on its position.
// Each rule fills the span's start and end and returns the start.
#pragma once

/// [position, position + size].
int HandleSpanAfter(int position, int size, int& start, int& end);
/// [position - size, position].
int HandleSpanBefore(int position, int size, int& start, int& end);
/// [position - size / 2, position + size - size / 2], halving in integers.
int HandleSpanCentered(int position, int size, int& start, int& end);
