// The frames' placement and deferred redraw are not built yet: each call is only recorded.
#include "display/frames.h"
#include "platform/standin.h"

void RedrawUnrefreshedObjects(Document *) { RecordCall("RedrawUnrefreshedObjects"); }

void PlaceRelativeFrames(Document *) { RecordCall("PlaceRelativeFrames"); }
