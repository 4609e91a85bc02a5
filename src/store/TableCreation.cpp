/*
 * Makes the record tables of a book, journal or claims, through one helper that takes the field
 * list to use, tells the user when creation fails and hands the result back as true or false.
 */
#include "store/TableCreation.h"

#include "platform/Prompter.h"
#include "platform/RecordTable.h"
#include "store/ClaimAccountRecord.h"
#include "store/JournalRecord.h"

#include <QDir>

namespace tolvane {

namespace {

bool createDataTable(
    const QString &runDirectory, const QString &name, const QList<FieldSpec> &fields, Prompter &prompter)
{
    // The name may hold folders: "帐/2021年3月1日" goes below data/帐, and the failure message shows it
    // as "帐\2021年3月1日".
    const QString path = QDir(runDirectory).filePath(QStringLiteral("data/") + name);
    if (RecordTable::createTable(path, fields))
        return true;
    // The message names the table as the cashier knows it: book and period.
    prompter.message(QString(name).replace(QLatin1Char('/'), QLatin1Char('\\')) + QStringLiteral("账务期间创建失败"),
        MessageFlag::Ok);
    return false;
}

} // namespace

bool createPeriodDatabase(const QString &runDirectory, const QString &name, Prompter &prompter)
{
    return createDataTable(runDirectory, name, journalRecordFields(), prompter);
}

bool createClaimsDatabase(const QString &runDirectory, const QString &name, Prompter &prompter)
{
    return createDataTable(runDirectory, name, claimAccountRecordFields(), prompter);
}

} // namespace tolvane
