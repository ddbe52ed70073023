// undo.h: the one undo step of each document.
#pragma once
#include "engine/records.h"

// Takes a private clipboard unit for the document; kind 0, no position.
void InitUndoInfo(Document *doc);
// Drops the undo data and gives the unit back.
void FreeUndoInfo(Document *doc);
// Empties the unit when it holds text of the step; kind 0, no position.
void FreeUndoData(Document *doc);
