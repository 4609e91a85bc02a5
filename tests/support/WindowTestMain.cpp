#include "TestRegistry.h"

#include <QApplication>

// The main of the window tests.
int main(int argc, char **argv)
{
    return tolvane::test::testMain<QApplication>(argc, argv);
}
