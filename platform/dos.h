// dos.h: paths of the program.
// Linux: "PROGDIR:" is the program drawer. The program changes to its drawer at
// start, so by default the drawer is the current directory; tests point it elsewhere.
#pragma once
#include <string>

// Sets the folder "PROGDIR:" stands for; null or "" is the current directory again.
void SetProgramDrawer(const char *path);
// The folder "PROGDIR:" stands for, "" for the current directory.
const std::string &ProgramDrawer();
// The host path of a program path: "PROGDIR:rest" becomes rest inside the drawer;
// any other path is returned as it stands.
std::string HostPath(const std::string &path);
