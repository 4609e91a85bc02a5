#pragma once

#include "store/EntryKind.h"
#include "store/Money.h"

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QString>
#include <QStringList>

// What the fault child does and what the kill test expects of it: one book, its period, and the entries each
// operation writes, the same in both processes.
namespace tolvane::fault {

enum class Operation { Save, Modify, Delete, Opening, Claims, Closing, Reverse, Restore, Import };
inline const QStringList operationNames {QStringLiteral("save"), QStringLiteral("modify"), QStringLiteral("delete"),
    QStringLiteral("opening"), QStringLiteral("claims"), QStringLiteral("closing"), QStringLiteral("reverse"),
    QStringLiteral("restore"), QStringLiteral("import")};
constexpr int operationCount = 9;

inline QString book()
{
    return QStringLiteral("测试账套");
}
inline QString period()
{
    return QStringLiteral("2021年3月1日");
}
inline QString closedPeriodName()
{
    return QStringLiteral("2021年3月1日-2021年3月31日");
}
inline QString nextPeriod()
{
    return QStringLiteral("2021年4月1日");
}
inline QString backupFile(const QString &runDirectory)
{
    return QDir(runDirectory).filePath(QStringLiteral("备份/测试账套 2021年3月1日-2021年3月5日.qjb"));
}
inline QString importFile(const QString &runDirectory)
{
    return QDir(runDirectory).filePath(QStringLiteral("台账.xlsx"));
}

// The generated period holds this many entries; its two bank accounts open with 300.00 and 200.00.
constexpr int bookEntries = 30;
// How many entries, changes and rows each looping operation makes.
constexpr int loopSteps = 24;
constexpr int importRows = 12;

// An entry as the form takes it: kind, amount, reason, the bank account of a bank kind, one picture or none.
struct PlannedEntry
{
    EntryKind kind = EntryKind::CashIn;
    Money amount;
    QString reason;
    int account = 0;
    QByteArray picture;
};

// Entry i (from 1) of a save loop or of the generated book: every kind in turn, both accounts, a picture on
// every third.
inline PlannedEntry plannedEntry(const QString &prefix, int i)
{
    PlannedEntry e;
    e.kind = EntryKind(i % 6);
    e.amount = Money::fromCents(1000 + 37 * i);
    e.reason = prefix + QString::number(i);
    e.account = e.kind == EntryKind::CashIn || e.kind == EntryKind::CashOut ? 0 : 1 + i % 2;
    if (i % 3 == 0)
        e.picture = QByteArray("picture ") + QByteArray::number(i) + QByteArray(2000, char('a' + i % 26));
    return e;
}

// Step s (from 1) of the modify loop: which record and its new amount.
inline qint64 modifiedRecord(int s)
{
    return 1 + (s * 7) % bookEntries;
}
inline Money modifiedAmount(int s)
{
    return Money::fromCents(50000 + 11 * s);
}
// Step s of the delete loop deletes this record.
inline qint64 deletedRecord(int s)
{
    return 1 + (s * 11) % bookEntries;
}
// Step s of the opening loop: the cash opening it stores.
inline QString adjustedOpening(int s)
{
    return Money::fromCents(100000 + 100 * s).toAmountText();
}
// Save s of the claims loop: income from 张三 (a receivable) or a payment to 李四 (a payable).
inline PlannedEntry claimsEntry(int s)
{
    PlannedEntry e;
    e.kind = s % 2 ? EntryKind::CashIn : EntryKind::CashOut;
    e.amount = Money::fromCents(200 + 3 * s);
    e.reason = (s % 2 ? QStringLiteral("收回张三欠款") : QStringLiteral("付李四货款")) + QString::number(s);
    return e;
}
// Row r (from 1) of the import sheet: reason, then the four amounts as the sheet holds them.
inline QStringList importRow(int r)
{
    const QString amount = Money::fromCents(700 + r).toAmountText();
    QStringList cells {
        QString::number(r), QStringLiteral("导入") + QString::number(r), QString(), QString(), QString(), QString()};
    cells[2 + r % 4] = amount;
    return cells;
}

} // namespace tolvane::fault
