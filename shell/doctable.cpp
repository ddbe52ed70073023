// The document table.
#include "shell/doctable.h"

Document *Docs[10];
int16_t NumDocs;
int16_t OpenedDocs;
int16_t ActiveDoc = -1;
