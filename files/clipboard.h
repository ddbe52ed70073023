// clipboard.h: copy and paste through clipboard units.
#pragma once
#include <cstdint>

// Writes an empty clipboard catalogue to the unit.
void WriteEmptyClip(uint16_t unit);
