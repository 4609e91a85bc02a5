/*
 * Passes the command line to programEntry and returns its result as the exit code.
 */
#include "app/ProgramEntry.h"

int main(int argc, char **argv)
{
    return tolvane::programEntry(argc, argv);
}
