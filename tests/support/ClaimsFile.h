#pragma once

#include "TempRunDirectory.h"
#include "ledger/ClaimsLedger.h"
#include "store/ClaimAccountRecord.h"
#include "store/RunPaths.h"
#include "store/TableCreation.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace tolvane::test {

// The claims table of the test book ("测试账套", as JournalPeriod's), created and open in the state's
// claimsTable, with the state naming it.
class ClaimsFile
{
public:
    explicit ClaimsFile(TempRunDirectory &run) : m_run(run)
    {
        const QString book = QStringLiteral("测试账套");
        const RunPaths paths(run.path());
        QDir().mkpath(paths.claimsFolder(book));
        m_path = paths.claimsDatabasePath(book);
        createClaimsDatabase(run.path(), book + u'/' + book + u'/' + book + QStringLiteral("nidode"), run.prompter);
        run.state->claimsDatabasePath = m_path;
        run.state->claimsTable.openTable(m_path);
    }

    RecordTable &table() const { return m_run.state->claimsTable; }
    QString file() const { return m_path + QStringLiteral(".edb"); }
    QByteArray bytes() const
    {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // A record with its role, name and first slot set directly, as stored files may hold it.
    bool appendRecord(const QString &role, const QString &name, double amount = 0, double balance = 0)
    {
        QVariantList values(ClaimField::Count);
        values[ClaimField::Kind - 1] = role;
        values[ClaimField::Name - 1] = name;
        values[ClaimField::period(1) - 1] = QStringLiteral("2021年3月1日");
        values[ClaimField::amount(1) - 1] = amount;
        values[ClaimField::balance(1) - 1] = balance;
        values[ClaimField::Next - 1] = QStringLiteral("0");
        return table().appendRecord(values);
    }

    QString field(qint64 record, int number) const
    {
        table().gotoRecord(record);
        return table().readField(number).toString();
    }
    Money amountField(qint64 record, int number) const
    {
        table().gotoRecord(record);
        return Money::fromDouble(table().readField(number).toDouble());
    }

    // Runs SQL on the file past the engine, the table closed meanwhile (e.g. a trigger that refuses writes
    // as a full disk would).
    bool runSql(const QByteArray &sql)
    {
        table().closeTable();
        sqlite3 *db = nullptr;
        const bool ok = sqlite3_open_v2(file().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
            && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return table().openTable(m_path) && ok;
    }

    // Damages the file as a failing disk would: many more accounts, then one of the pages that hold their
    // records overwritten; the table opens again, but a walk over its records fails.
    bool damageRecords()
    {
        {
            RecordTable::Transaction transaction(table());
            for (int i = 0; i < 400; ++i) {
                if (!appendRecord(QStringLiteral("1"), QStringLiteral("账户%1").arg(i) + QString(30, u'名')))
                    return false;
            }
            if (!transaction.commit())
                return false;
        }
        table().closeTable();
        QFile out(file());
        const bool damaged
            = out.open(QIODevice::ReadWrite) && out.seek(10 * 4096) && out.write(QByteArray(4096, 'Z')) == 4096;
        out.close();
        return table().openTable(m_path) && damaged;
    }

private:
    TempRunDirectory &m_run;
    QString m_path;
};

} // namespace tolvane::test
