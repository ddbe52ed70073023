// Stand-in until the spelling engine exists: the call is only recorded.
#include <string>

#include "spelling/glue.h"

#include "platform/standin.h"

void InitSpeller(int mode) { RecordCall("InitSpeller " + std::to_string(mode)); }

int SpellerInit;
