#include "TestRegistry.h"

#include <QApplication>

// The main of the window tests.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return tolvane::test::runRegisteredTests(app.arguments());
}
