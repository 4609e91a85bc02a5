#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTest>

namespace tolvane::test {

// The inputs that once broke a reader under its fuzz targets, kept in fuzz/regressions/<target>/: each a row
// of the calling test's data table, column "input" holding the file's path.
inline void addFuzzRegressionRows(const QStringList &targets)
{
    QTest::addColumn<QString>("input");
    int rows = 0;
    for (const QString &target : targets) {
        const QDir folder(QStringLiteral(TOLVANE_SOURCE_DIR "/fuzz/regressions/") + target);
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
            QTest::newRow(qPrintable(target + u'/' + name)) << folder.filePath(name);
            ++rows;
        }
    }
    QVERIFY2(rows > 0, "no inputs kept from fuzzing");
}

} // namespace tolvane::test
