// bandlayer.h: the off-screen layers that lines are drawn in: the program's drawing
// layer and a document's print band.
#pragma once
#include <cstdint>

#include "display/linedraw.h"   // the drawing layer it makes

struct Document;
struct Layer;
struct Layer_Info;
struct BitMap;


// Makes the drawing layer (perDocument 0) or the document's print band (1): a bitmap of
// (width + 2) x (height + 2) at the depth and a smart-refresh layer from (0, 0) to
// (width, height) on it. Non-zero on success; a failure leaves nothing made.
int CreateLayer(Document *doc, uint32_t width, uint32_t height, uint32_t depth, int perDocument);
// Frees what CreateLayer made with the same arguments; safe when nothing is there.
void FreeLayer(Document *doc, uint32_t width, uint32_t height, uint32_t depth, int perDocument);
