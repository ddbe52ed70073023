// undo.h: the one undo step of each document.
#pragma once
#include <cstdint>

#include "engine/records.h"

// Takes a private clipboard unit for the document; kind 0, no position.
void InitUndoInfo(Document *doc);
// Drops the undo data and gives the unit back.
void FreeUndoInfo(Document *doc);
// Empties the unit when it holds text of the step; kind 0, no position.
void FreeUndoData(Document *doc);
// Prepares the step before an edit. first and second are a count (kind 11) or the
// range's start and end locations (kinds 10 and 13), flag the block-replaced flag
// of kind 13. For kind 11 the count, bit 31 set when the cursor left the step's position.
int32_t SaveUndoInfo(Document *doc, int kind, intptr_t first, intptr_t second, int flag);
// Records the kind and the position after a command; data is what SaveUndoInfo
// returned (kind 11) or the count (kind 12). Kind 1 is ignored.
void UpdateUndoInfo(Document *doc, int kind, int32_t data);
// 1 when the cursor stands elsewhere than where the step was recorded.
int CursorLeaveUndoPos(Document *doc);
// A paragraph of the document's text is being removed: a place of the step in it is gone.
void ForgetUndoParagraph(Document *doc, const Paragraph *para);
// Undoes the document's last edit.
void DoUndoOperation(Document *doc);
