#include "TestRegistry.h"

#include <QCoreApplication>

// The main of the core library's tests: no widgets, no window system.
int main(int argc, char **argv)
{
    return tolvane::test::testMain<QCoreApplication>(argc, argv);
}
