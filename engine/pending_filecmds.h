// The undo command's entry now lives with the undo step.
#pragma once
#include "engine/undo.h"
