#include "app/AppState.h"

#include <QCoreApplication>

namespace tolvane {

AppState::AppState(QString runDirectory, Prompter &prompter, FileChooser &fileChooser, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_runDirectory(std::move(runDirectory))
    , m_prompter(&prompter)
    , m_fileChooser(&fileChooser)
    , m_clock(&clock)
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
    QCoreApplication::exit(0);
}

} // namespace tolvane
