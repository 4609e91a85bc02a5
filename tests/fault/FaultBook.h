#pragma once

#include "FaultPlan.h"
#include "TempRunDirectory.h"

#include <QString>
#include <QVariantList>

namespace tolvane::fault {

// The generated book an operation starts from, in a run directory of its own with every table closed: the
// period with two bank accounts and bookEntries entries saved through the journal (pictures among them), a
// backup pair of it made after two thirds of them, the claims accounts 张三 (receivable) and 李四 (payable),
// reason phrases and a user store; for the reverse closing the period closed, for the import the sheet.
class FaultBook
{
public:
    explicit FaultBook(Operation op);

    // "" when the book was made, else what failed.
    const QString &error() const { return m_error; }
    QString path() const { return m_run.path(); }
    // Copies the whole run directory into an empty folder.
    bool copyTo(const QString &target) const;

private:
    bool make(Operation op);

    test::TempRunDirectory m_run;
    QString m_error;
};

// Every record of a table (its path without ".edb"), every field as stored; empty when it does not open.
QList<QVariantList> tableRecords(const QString &tablePath, QString *error = nullptr);

} // namespace tolvane::fault
