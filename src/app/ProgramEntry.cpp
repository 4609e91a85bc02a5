#include "app/ProgramEntry.h"

#include "app/AppState.h"
#include "app/ProgramSettings.h"
#include "app/RunDirectory.h"
#include "app/StartupRecovery.h"
#include "books/SignInWindow.h"
#include "journal/JournalWindow.h"
#include "platform/Clock.h"
#include "platform/PlatformContext.h"
#include "platform/QtFileChooser.h"
#include "platform/QtPrinting.h"
#include "platform/QtPrompter.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QStyleFactory>
#include <QTranslator>

namespace tolvane {

namespace {

// Windows delete themselves when closed; those still open when the program ends refer to the state, so
// they go before it.
void deleteRemainingWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (!window->parentWidget())
            windows << window;
    for (const QPointer<QWidget> &window : std::as_const(windows))
        delete window.data();
}

} // namespace

int programEntry(int argc, char **argv)
{
    PlatformContext platform; // first: before anything opens a table or a file
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The program ends only where it ends itself (AppState::endProgram), never because its last shown
    // window closed: at the first start the chooser is still hidden while the new book window asks.
    QApplication::setQuitOnLastWindowClosed(false);

    // The program speaks Chinese: Qt's own dialog buttons too, whatever the system's language.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    QtPrompter prompter;
    QtFileChooser fileChooser;
    SystemClock clock;
    QtPrinting printing;

    const QString runDirectory = resolveRunDirectory(QApplication::applicationDirPath());
    if (runDirectory.isEmpty()) {
        prompter.message(
            QStringLiteral("无法创建程序的数据文件夹，程序将被关闭。"), MessageFlag::IconStop, QStringLiteral("错误"));
        return 0;
    }

    QString settingsError;
    const ProgramSettings settings = ProgramSettings::load(runDirectory, &settingsError);
    if (!settingsError.isEmpty())
        prompter.message(settingsError, MessageFlag::IconInformation, QStringLiteral("错误"));

    finishInterruptedOperations(runDirectory, prompter);

    AppState state(runDirectory, prompter, fileChooser, clock);
    state.setPrinting(printing);
    state.storePassword = settings.storePassword;
    state.initialAdminPassword = settings.initialAdminPassword;

    // A top-level window of its own that deletes itself when closed.
    state.showJournal = [&state] { (new JournalWindow(state))->show(); };
    new SignInWindow(state); // deletes itself when closed
    if (!state.isEnding())
        QApplication::exec();
    deleteRemainingWindows();
    return 0;
}

} // namespace tolvane
