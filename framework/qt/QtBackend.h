#pragma once
// The Qt 6 Widgets back end. The program's entry hands it the command line
// that QApplication wants; the window program itself reads no arguments.

namespace velthane::qt {

void SetArguments(int& argc, char** argv);

}  // namespace velthane::qt
