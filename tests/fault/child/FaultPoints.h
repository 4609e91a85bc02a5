#pragma once

namespace tolvane::fault {

// From now on every change to a file counts; the killAt-th (never for 0) waits to be killed.
void armFaultPoints(long killAt);
// How many changes were counted since armFaultPoints.
long faultEvents();
// Writes a line (with its line break) to the parent, past the counted calls.
void writeLine(const char *text, long size);

} // namespace tolvane::fault
