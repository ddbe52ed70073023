// The clipboard writer's entry the copy and cut commands call, declared here until the
// clipboard's own header holds it.
#pragma once
struct Document;
// Writes the document's marked block to the clipboard (private: the document's undo unit).
// 1 when written or when no block is marked, 0 on failure.
int BlockToClip(Document *doc, int privateUnit);
