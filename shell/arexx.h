// arexx.h: the program's script port.
#pragma once

struct RexxContext;

// The port's context; null while the program runs without a port.
extern RexxContext *ARexxContext;
