// The undo command's entry, declared here until the undo record's own header holds it.
#pragma once
struct Document;
// Undoes the document's last edit.
void DoUndoOperation(Document *doc);
