// Stand-in until the spelling engine exists: the call is only recorded.
#include "spelling/glue.h"

#include <string>

#include "engine/standin.h"

void InitSpeller(int mode) { RecordCall("InitSpeller " + std::to_string(mode)); }

int SpellerInit;
