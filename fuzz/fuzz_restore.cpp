// The period restore's reading and checking of a backup pair (.qjb and its companion .qjb1), fed any two
// files; an input: a 4-byte little-endian length, the .qjb, the .qjb1. The restore unpacks only below the
// temporary run directory of the fixture, which is made afresh after every restore that went through.
#include "FuzzSupport.h"
#include "JournalPeriod.h"
#include "TempRunDirectory.h"
#include "closing/PeriodBackup.h"
#include "platform/RecordTable.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

struct Fixture
{
    tolvane::test::TempRunDirectory run;
    tolvane::test::JournalPeriod period {run};
};

std::unique_ptr<Fixture> fixture;

// Every file below the folder that is not among the expected ones trips the target: a restore that was
// refused must leave nothing behind.
void checkNothingLeft(const QString &bookFolder)
{
    const QStringList left = QDir(bookFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : left)
        if (name.startsWith(QStringLiteral(".restore-")))
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tolvane::fuzz::startProcess();
    if (!fixture)
        fixture = std::make_unique<Fixture>();
    const tolvane::fuzz::TwoParts parts = tolvane::fuzz::splitTwo(tolvane::fuzz::bytesOf(data, size));
    const QString name = QStringLiteral("测试账套 2021年3月1日-2021年3月3日.qjb");
    const QString table = tolvane::fuzz::writeInput(name, parts.first);
    tolvane::fuzz::writeInput(name + QStringLiteral("1"), parts.second);

    tolvane::AppState &state = *fixture->run.state;
    fixture->run.prompter.clear();
    fixture->run.fileChooser.paths << table;
    const bool restored = tolvane::restorePeriod(state, fixture->run.prompter, fixture->run.fileChooser);
    if (restored != state.isEnding())
        __builtin_trap();
    if (restored) {
        fixture.reset();
        return 0;
    }
    // Refused: the period is open as before.
    if (!fixture->period.isOpen())
        __builtin_trap();
    checkNothingLeft(QFileInfo(QFileInfo(fixture->period.path()).path()).path());
    return 0;
}
