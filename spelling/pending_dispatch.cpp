// Checking text is not built yet: the call is recorded and finds nothing.
#include "platform/standin.h"
#include "spelling/glue.h"

int CheckSpelling(Document *, Location *start, Location *end, int interactive, int correct)
{
    RecordCall(std::string("CheckSpelling ") + (start ? "start" : "-") + " " + (end ? "end" : "-") + " " +
               std::to_string(interactive) + " " + std::to_string(correct));
    return 0;
}
