#pragma once

namespace tolvane {

// Sets the program up, shows the sign-in window and runs the message loop; always returns 0.
int programEntry(int argc, char **argv);

} // namespace tolvane
