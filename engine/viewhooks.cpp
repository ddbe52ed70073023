// The table of the engine's calls to the view, empty until the program fills it.
#include "engine/viewhooks.h"

ViewHooks viewHooks;
