// The table of the engine's calls to the layers above, doing nothing until the program fills it.
#include "engine/viewhooks.h"

ViewHooks viewHooks;
