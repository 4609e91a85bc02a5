// Writes the seed corpora: small valid inputs of each target, made by the program's and the tests' own
// writers. Usage: fuzz_seeds <corpus folder> <resources folder>
#include "FuzzSupport.h"
#include "JournalPeriod.h"
#include "TempRunDirectory.h"
#include "XlsWorkbook.h"
#include "closing/PeriodBackup.h"
#include "platform/EncryptedTextFile.h"
#include "platform/SpreadsheetWriter.h"

#include <QDir>
#include <QFile>

#include <cstdio>

#include <sodium.h>

using namespace tolvane;

namespace {

// main() sets this before it calls a seed function, since seed() builds each path below it.
QString corpus;

// A file that cannot be opened gives an empty array; passed straight to seed(), as the templates
// are, it ends the run there.
QByteArray bytesOfFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the target's folder when needed and replaces a seed of the same name, so the program can
// run again over an existing corpus. Empty bytes, a failed open and a short write all end the
// process.
void seed(const QString &target, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(corpus + u'/' + target);
    QFile file(corpus + u'/' + target + u'/' + name);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write a seed");
}

// A ledger sheet as the import reads it: headings, then rows of text and numbers.
const QList<QStringList> ledger = {
    {QStringLiteral("日期"), QStringLiteral("摘要"), QStringLiteral("收入"), QStringLiteral("支出")},
    {QStringLiteral("2021-03-02"), QStringLiteral("备用金"), QStringLiteral("5.00"), QString()},
    {QStringLiteral("2021-03-03"), QStringLiteral("办公用品"), QString(), QStringLiteral("12.5")},
};

void xlsSeeds()
{
    test::XlsWorkbook book;
    book.addSheet(QStringLiteral("账"));
    for (int r = 0; r < ledger.size(); ++r)
        for (int c = 0; c < ledger[r].size(); ++c) {
            bool number = false;
            const double value = ledger[r][c].toDouble(&number);
            if (number)
                book.setNumber(r, c, value);
            else if (!ledger[r][c].isEmpty())
                book.setText(r, c, ledger[r][c]);
        }
    // The bytes are taken before the second addSheet(), so this seed holds one sheet; the same
    // book then grows into the next seed.
    seed(QStringLiteral("xls"), QStringLiteral("ledger.xls"), book.bytes());
    book.addSheet(QStringLiteral("二"));
    book.setText(0, 0, QStringLiteral("第二页"));
    seed(QStringLiteral("xls"), QStringLiteral("two-sheets.xls"), book.bytes());
}

void xlsxSeeds()
{
    SpreadsheetWriter writer;
    // Unlike the .xls seed, every cell goes through writeText(), the amounts and the empty ones
    // included.
    for (int r = 0; r < ledger.size(); ++r)
        for (int c = 0; c < ledger[r].size(); ++c)
            writer.writeText(r, c, ledger[r][c]);
    // The writer saves to a path, so the workbook takes a detour through the work folder and is
    // read back.
    const QString path = fuzz::workFolder().filePath(QStringLiteral("ledger.xlsx"));
    if (!writer.saveAs(path))
        qFatal("cannot write the .xlsx seed");
    seed(QStringLiteral("xlsx"), QStringLiteral("ledger.xlsx"), bytesOfFile(path));
}

void restoreSeeds()
{
    test::TempRunDirectory run;
    test::JournalPeriod period(run);
    test::TestEntry entry;
    entry.cashIn = QStringLiteral("5.00");
    entry.reason = QStringLiteral("备用金");
    period.append(entry);
    const QString target = fuzz::workFolder().filePath(QStringLiteral("测试账套 2021年3月1日-2021年3月3日.qjb"));
    // The queued path stands in for the user's choice in the file dialog, so it must be there
    // before backupPeriod() asks. fuzz_restore.cpp hands its input to the restore under the same
    // file name.
    run.fileChooser.paths << target;
    if (!backupPeriod(*run.state, run.prompter, run.fileChooser))
        qFatal("cannot write the backup seed");
    // The companion's name is the chosen path with "1" appended, .qjb1 beside .qjb; joinTwo()
    // packs both in the layout that splitTwo() takes apart.
    seed(QStringLiteral("restore"), QStringLiteral("backup.pair"),
        fuzz::joinTwo(bytesOfFile(target), bytesOfFile(target + u'1')));
}

void templateSeeds(const QString &resources)
{
    for (const QString &name : {QStringLiteral("cnbgd.grd"), QStringLiteral("cnbgd1.grd")})
        seed(QStringLiteral("template"), name, bytesOfFile(resources + u'/' + name));
}

// A password hash in the stored form, at the least cost the form allows: the fuzzer checks a password against
// it on every run.
QString cheapDigest(const QByteArray &password)
{
    // STRBYTES counts the terminating zero, so fromLatin1() below finds the end of the hash by
    // itself.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.constData(), (unsigned long long)password.size(), crypto_pwhash_OPSLIMIT_MIN,
            crypto_pwhash_MEMLIMIT_MIN)
        != 0)
        qFatal("cannot hash the seed's password");
    return QString::fromLatin1(hash);
}

void userSeeds()
{
    // The hashed password is the one fuzz_users.cpp tries for each user, so that an unchanged seed
    // can match it.
    const QString text = QStringLiteral("[分类信息]\r\n类别=出纳\r\n[超级管理员]\r\n口令=") + cheapDigest("6173")
        + QStringLiteral("\r\n保存口令=真\r\n[出纳]\r\n口令=\r\n保存口令=假\r\n");
    // The leading 0 is even: the target takes the rest as plain text and enciphers it itself.
    seed(QStringLiteral("users"), QStringLiteral("store.txt"), QByteArray(1, '\0') + text.toUtf8());
    const QString path = fuzz::workFolder().filePath(QStringLiteral("system.dat"));
    if (EncryptedTextFile::write(path, QStringLiteral("wapriz"), text) != EncryptedTextFile::Status::Ok)
        qFatal("cannot write the store seed");
    // The leading 1 is odd: the target puts the rest on disk as the file's raw bytes, with only
    // the salt exchanged.
    seed(QStringLiteral("users"), QStringLiteral("system.dat"), QByteArray(1, '\1') + bytesOfFile(path));
}

void calculatorSeeds()
{
    // The first byte chooses evaluator (0) or keys (1). Each literal is split after it because an
    // octal escape takes up to three digits: "\0" joined to "12.5" would read as "\012", a single
    // newline, and "\1" joined to "12" as "\112", the letter J.
    const QList<std::pair<QString, QByteArray>> seeds = {
        {QStringLiteral("sum"),
            QByteArrayLiteral("\0"
                              "12.5+3*4-(7/2)")},
        {QStringLiteral("quotient"),
            QByteArrayLiteral("\0"
                              "(100\\7)%3+0.125")},
        {QStringLiteral("keys"),
            QByteArrayLiteral("\1"
                              "12+3.5=M4+5+6==B7*8/0=C9")},
    };
    for (const auto &[name, bytes] : seeds)
        seed(QStringLiteral("calculator"), name, bytes);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder> <resources folder>\n");
        return 2;
    }
    // Comes first because the platform context must exist before anything opens a table or a file.
    fuzz::startProcess();
    corpus = QString::fromLocal8Bit(argv[1]);
    xlsSeeds();
    xlsxSeeds();
    restoreSeeds();
    templateSeeds(QString::fromLocal8Bit(argv[2]));
    userSeeds();
    calculatorSeeds();
    return 0;
}
