// Program entry on Windows. The program takes no command line.
#include <windows.h>

#include "framework/Application.h"
#include "ui/Main.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return velthane::RunProgram(velthane::ProgramMain); }
