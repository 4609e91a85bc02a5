#include "app/ProgramEntry.h"

#include <QApplication>

namespace tolvane {

int programEntry(int argc, char **argv)
{
    QApplication app(argc, argv);
    return 0;
}

} // namespace tolvane
