// converter.h: starting Fmtconv, the converter program in the drawer, which turns Text602
// (load code 4080), HTML (4082) and AmigaGuide (4084) files into RTF.
#pragma once

// The type word Fmtconv takes for a load code; null for any other code.
const char *ConverterTypeWord(int loadCode);
// The message Fmtconv's exit code stands for: 0 for success.
int ConverterMessage(int exitCode);
// Converts the file at inputPath into a new RTF file in "T:", hands that file's path to
// read, and removes the file again whatever happened. Returns 0 when read ran, with its
// result in *readResult; else the message to show: 2157 for another load code, 2155 when
// Fmtconv could not be started, or the converter's own message.
int RunConverter(int loadCode, const char *inputPath, int (*read)(const char *rtfPath, void *data), void *data,
                 int *readResult);
