/*
 * Types names and reasons into editable combo boxes that already list a similar item, and checks
 * that the stored text is what was typed. Three helpers cover the accounts window of a new book,
 * the accounts window of an open period and the journal's reason box. Each sets up its stored list
 * first, opens the window, types through the shared type function, saves, and reads the result
 * back from the store and not from the screen.
 */
#include "FakeJournal.h"
#include "FormChecks.h"
#include "JournalPeriod.h"
#include "JournalWindowFixture.h"
#include "TestRegistry.h"
#include "books/AddBankAccountWindow.h"
#include "books/BankAccountsWindow.h"
#include "platform/IniFile.h"
#include "store/JournalRecord.h"
#include "store/PhraseLibrary.h"
#include "store/RunPaths.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace tolvane;
using namespace tolvane::test;

namespace {

enum class Box { NewBookAccount, PeriodAccount, JournalReason };

// Latin letters come as keys, Chinese text from the input method; both are what a cashier types. The box
// has the focus, as it has while a cashier types: completion works only then.
void type(QComboBox *combo, const QString &text)
{
    QWidget *window = combo->window();
    window->activateWindow();
    // Missing activation or focus is only a warning: the typing goes on, and the log then explains
    // a result that no completion could have influenced.
    if (!QTest::qWaitForWindowActive(window))
        qWarning("the window did not become active");
    combo->setFocus();
    if (!combo->lineEdit()->hasFocus())
        qWarning("the box did not get the focus");
    // One character outside ASCII sends the whole text through the input method. An empty text
    // counts as Latin and types nothing.
    bool latin = true;
    for (const QChar c : text)
        latin = latin && c.unicode() < 128;
    if (latin) {
        QTest::keyClicks(combo->lineEdit(), text);
        return;
    }
    // An input method delivers its text in one commit, without key events, so it reaches the line
    // edit by another path than keyClicks does.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(combo->lineEdit(), &event);
}

// The accounts window of a book being created: one account listed, a second one typed and added. Returns
// the stored names.
QString addToNewBook(const QString &listed, const QString &typed)
{
    TempRunDirectory run;
    const QString book = QStringLiteral("帐");
    // Saved before the window is built, so that the listed name is there to be offered as a
    // completion.
    BookBankAccounts(run.path(), book).save(BankAccountList({listed}, {QStringLiteral("1.00")}));
    AddBankAccountWindow window(*run.state, book, {});
    window.show();
    type(controlOf<QComboBox>(&window, "银行组合框"), typed);
    controlOf<QLineEdit>(&window, "编辑框1")->setText(QStringLiteral("5"));
    controlOf<QPushButton>(&window, "添加银行账户按钮1")->click();
    // The names are stored as one text with a comma after each: ICBC and icb give "ICBC,icb,".
    return IniFile::readValue(
        RunPaths(run.path()).bookSettingsPath(book), QStringLiteral("csj"), QStringLiteral("8"), QString());
}

// The same in the accounts window of the open period.
QString addToPeriod(const QString &listed, const QString &typed)
{
    TempRunDirectory run;
    JournalPeriod period(run);
    period.setAccounts({listed}, {QStringLiteral("1.00")});
    // The window needs a journal to report to; the fake one gives it only the path of the open
    // period.
    FakeJournal journal;
    journal.periodPath = period.path();
    BankAccountsWindow window(*run.state, journal, {});
    window.show();
    type(controlOf<QComboBox>(&window, "银行组合框1"), typed);
    controlOf<QLineEdit>(&window, "编辑框1")->setText(QStringLiteral("5"));
    controlOf<QPushButton>(&window, "按钮1")->click();
    // A setting that was not stored comes back as an empty text, which fails the comparison and
    // does not stop the run.
    return period.settings().text(PeriodSettings::accountNames).value_or(QString());
}

// A cash expense whose reason is typed while the kind's phrases are listed. Returns the stored reason.
QString saveReason(const QString &listed, const QString &typed)
{
    JournalWindowFixture f;
    const PhraseLibrary library(RunPaths(f.run.path()).phraseLibraryPath(f.run.state->currentBookName));
    // A failed setup is returned as a text that no row expects, so the failing comparison names
    // the cause.
    if (!library.setPhrases(EntryKind::CashOut, {listed}))
        return QStringLiteral("(phrases not written)");
    f.open();
    auto *kinds = f.control<QComboBox>("科目组合框");
    // setCurrentIndex does not emit activated, the signal for a choice made by the user, so it is
    // emitted by hand to let the window react to the new kind.
    kinds->setCurrentIndex(1);
    emit kinds->activated(1);
    type(f.control<QComboBox>("事由组合框"), typed);
    f.control<QLineEdit>("金额编辑框")->setText(QStringLiteral("3"));
    f.control<QPushButton>("保存")->click();
    return f.period.field(1, JournalField::Reason);
}

} // namespace

// Lets QTest keep a Box in a data column. It has to stand outside the namespaces, and before the
// first use in addColumn and QFETCH.
Q_DECLARE_METATYPE(Box)

// A name or reason is stored exactly as typed: no completion from the listed items rewrites it.
class TypedNamesTest : public QObject
{
    Q_OBJECT
private slots:
    void storedAsTyped_data()
    {
        QTest::addColumn<Box>("box");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // The typed text is always the beginning of the listed one, and the Latin rows also differ
        // in case. A completion would turn icb into ICBC, and the stored text would then be
        // "ICBC,ICBC," or lack the second name.
        QTest::newRow("new book's account, keys")
            << Box::NewBookAccount << QStringLiteral("ICBC") << QStringLiteral("icb") << QStringLiteral("ICBC,icb,");
        QTest::newRow("new book's account, input method") << Box::NewBookAccount << QStringLiteral("工行二部")
                                                          << QStringLiteral("工行") << QStringLiteral("工行二部,工行,");
        QTest::newRow("period's account, keys")
            << Box::PeriodAccount << QStringLiteral("ICBC") << QStringLiteral("icb") << QStringLiteral("ICBC,icb,");
        QTest::newRow("period's account, input method") << Box::PeriodAccount << QStringLiteral("工行二部")
                                                        << QStringLiteral("工行") << QStringLiteral("工行二部,工行,");
        // A reason is stored alone, without the list's commas: post must stay post although
        // Postage is offered.
        QTest::newRow("journal reason, keys")
            << Box::JournalReason << QStringLiteral("Postage") << QStringLiteral("post") << QStringLiteral("post");
        QTest::newRow("journal reason, input method")
            << Box::JournalReason << QStringLiteral("办公用品") << QStringLiteral("办公") << QStringLiteral("办公");
    }

    void storedAsTyped()
    {
        QFETCH(Box, box);
        QFETCH(QString, listed);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        switch (box) {
        case Box::NewBookAccount:
            QCOMPARE(addToNewBook(listed, typed), stored);
            break;
        case Box::PeriodAccount:
            QCOMPARE(addToPeriod(listed, typed), stored);
            break;
        case Box::JournalReason:
            QCOMPARE(saveReason(listed, typed), stored);
            break;
        }
    }
};

TOLVANE_TEST(TypedNamesTest)
#include "TypedNamesTest.moc"
