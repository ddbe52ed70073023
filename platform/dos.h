// dos.h: paths of the program.
// Linux: "PROGDIR:" is the program drawer, the folder the executable lies in (as
// /proc/self/exe names it), wherever the program is started from; tests and the
// benchmarks point it elsewhere.
#pragma once
#include <string>

// The folder of the running executable; "." when the system cannot say.
std::string ExecutableFolder();
// Sets the folder "PROGDIR:" stands for; null or "" is the executable's folder again.
void SetProgramDrawer(const char *path);
// The folder "PROGDIR:" stands for.
const std::string &ProgramDrawer();
// The host path of a program path to read: "PROGDIR:rest" becomes rest inside the
// drawer, or inside the user's copy of it when the drawer cannot be written and the
// copy holds the file; any other path is returned as it stands.
std::string HostPath(const std::string &path);
// The host path of a program path to write: inside the drawer when its folder can be
// written, else inside the user's copy ($XDG_CONFIG_HOME/QVEditor, or ~/.config/QVEditor),
// whose folders are made as needed; any other path is returned as it stands.
std::string HostPathToWrite(const std::string &path);
