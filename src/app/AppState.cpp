#include "app/AppState.h"

#include "platform/Printing.h"

#include <QCoreApplication>
#include <QThread>

namespace tolvane {

AppState::AppState(QString runDirectory, Prompter &prompter, FileChooser &fileChooser, Clock &clock, QObject *parent)
    : QObject(parent), m_runDirectory(std::move(runDirectory)), m_prompter(&prompter), m_fileChooser(&fileChooser),
      m_clock(&clock), m_printing(&unavailablePrinting())
{
}

AppState::~AppState() = default;

void AppState::endProgram()
{
    if (m_ending)
        return;
    m_ending = true;
    periodTable.closeTable();
    claimsTable.closeTable();
    emit programEnding();
    // Leaving a loop when none runs (the program ends while it starts) would make every later loop, a
    // modal dialog's included, return at once; the program entry checks isEnding() before it runs the loop.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

} // namespace tolvane
