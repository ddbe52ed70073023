// startup.cpp: the state that start-up sets up for the whole run.
#include "shell/startup.h"

int LocaleAvail = 1;                 // the POSIX locale is always there
int16_t StartupDone = 0;

char topazname[FONT_NAME_BYTES] = "topaz.font";
char qvttopazname[FONT_NAME_BYTES] = "QVEditor.font";
TextAttr topaz = {topazname, 8, 0, FPF_ROMFONT};
TextAttr qvttopaz = {qvttopazname, 10, 0, FPF_DISKFONT};
