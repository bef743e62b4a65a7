// Program entry on Linux (Qt 6).
#include "framework/Application.h"
#include "framework/qt/QtBackend.h"
#include "ui/Main.h"

int main(int argc, char** argv) {
  velthane::qt::SetArguments(argc, argv);
  return velthane::RunProgram(velthane::ProgramMain);
}
