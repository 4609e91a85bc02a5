/*
 * Checks the library of ready-made reason phrases, kept as one comma-terminated list per entry
 * kind. The first three tests use the window that edits the lists: changes stay in its boxes until
 * it closes, and then all kinds are written. The last two add a phrase from the journal window,
 * where a confirmed reason is written at once and only to the chosen kind. Both ways lead to the
 * same library, which the Phrases fixture fills beforehand and reads back as stored text.
 */
#include "FileBytes.h"
#include "FormChecks.h"
#include "JournalWindowFixture.h"
#include "TestRegistry.h"
#include "journal/ReasonPhrasesWindow.h"
#include "store/PhraseLibrary.h"
#include "store/RunPaths.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// A period with one cash income (kind 0) and a phrase library with phrases of kinds 0 and 1.
class Phrases : public JournalWindowFixture
{
public:
    Phrases() : library(RunPaths(run.path()).phraseLibraryPath(run.state->currentBookName))
    {
        period.appendCashEntries(1, Money::fromCents(10000), Money::fromCents(5000));
        // Only kinds 0 and 1 are written. The other four have no key at first, which lets the
        // tests see whether a save touches them.
        library.setPhrases(EntryKind::CashIn, {QStringLiteral("收房租")});
        library.setPhrases(EntryKind::CashOut, {QStringLiteral("办公费"), QStringLiteral("差旅费")});
    }
    // The window must go before the members it may still use. It is held by a QPointer, which is
    // null if the window is already gone, and deleting null does nothing.
    ~Phrases() { delete phrasesWindow.data(); }

    ReasonPhrasesWindow *openPhrases()
    {
        phrasesWindow = new ReasonPhrasesWindow(*run.state);
        phrasesWindow->show();
        return phrasesWindow;
    }
    // Boxes are named by kind, 框0 for kind 0 and so on, so the kind number serves for both box and
    // stored key.
    QComboBox *box(int kind) const
    {
        return findControl<QComboBox>(phrasesWindow, QStringLiteral("框") + QString::number(kind));
    }
    void click(const char *name) const { findControl<QPushButton>(phrasesWindow, QString::fromUtf8(name))->click(); }
    // Gives "(none)" for a kind with no key and an empty string for one saved with no phrases; the
    // tests depend on this difference.
    QString stored(int kind) const
    {
        return library.section().text(QString::number(kind)).value_or(QStringLiteral("(none)"));
    }
    QStringList storedAll() const
    {
        QStringList values;
        for (int kind = 0; kind < entryKindCount; ++kind)
            values << stored(kind);
        return values;
    }
    QComboBox *reasonCombo() const { return control<QComboBox>("事由组合框"); }
    QToolButton *phraseButton() const { return control<QToolButton>("摘要库"); }
    void chooseKind(int kind) const
    {
        QComboBox *kinds = control<QComboBox>("科目组合框");
        kinds->setCurrentIndex(kind);
        // setCurrentIndex() does not send activated(), so the signal is sent by hand to have the
        // reason list follow the kind.
        emit kinds->activated(kind);
    }

    PhraseLibrary library;
    QPointer<ReasonPhrasesWindow> phrasesWindow;
};

} // namespace

class ReasonPhrasesTest : public QObject
{
    Q_OBJECT

private slots:
    void windowAddsDeletesAndSavesEveryListOnClose()
    {
        Phrases f;
        f.openPhrases();
        QCOMPARE(f.box(1)->count(), 2);
        QCOMPARE(f.box(1)->currentText(), QString());

        // 框1 is served before 框0.
        f.box(0)->setEditText(QStringLiteral("收房租"));
        // One click serves both filled boxes. 买文具 is new to kind 1, 收房租 is already in kind 0, so
        // the success comes first and the refusal second.
        f.box(1)->setEditText(QStringLiteral("买文具"));
        f.click("新增按钮");
        QCOMPARE(f.run.prompter.texts(), (QStringList {u"资料增加成功"_qs, u"同一内容已存在,添加失败"_qs}));
        QCOMPARE(f.run.prompter.shown.at(0).caption, QString());
        QCOMPARE(f.run.prompter.shown.at(1).caption, QStringLiteral("提示"));
        // A refused duplicate is cleared from its box, unlike text refused for its comma.
        QCOMPARE(f.box(0)->currentText(), QString());
        f.run.prompter.clear();
        // 买文具 has not been saved yet, so the duplicate must be found among the phrases in the box
        // and not in the file.
        f.box(1)->setEditText(QStringLiteral("买文具"));
        f.click("新增按钮");
        QCOMPARE(f.run.prompter.texts(), QStringList {u"同一内容已存在,添加失败"_qs});

        // A phrase with "," would come back as two.
        f.run.prompter.clear();
        f.box(2)->setEditText(QStringLiteral("水费,电费"));
        f.click("新增按钮");
        QCOMPARE(f.run.prompter.texts(), QStringList {u"“水费,电费”不能含有“,”或换行，添加失败"_qs});
        QCOMPARE(f.box(2)->count(), 0);

        // Only what was deleted is told.
        f.run.prompter.clear();
        // Emptied so that the refused text takes no part in the deletion below.
        f.box(2)->setEditText(QString());
        // Text that matches no phrase deletes nothing: the box is cleared without a message and
        // keeps its one phrase.
        f.box(0)->setEditText(QStringLiteral("不在表中"));
        f.box(1)->setCurrentIndex(0);
        QCOMPARE(f.box(1)->currentText(), QStringLiteral("办公费"));
        f.click("删除按钮");
        QCOMPARE(f.run.prompter.texts(), QStringList {u"删除成功"_qs});
        QCOMPARE(f.box(0)->currentText(), QString());
        QCOMPARE(f.box(0)->count(), 1);

        QCOMPARE(f.stored(1), QStringLiteral("办公费,差旅费,")); // nothing is written before the close
        f.phrasesWindow->close();
        // Kind 1 had 办公费 and 差旅费, gained 买文具 and lost 办公费. Kinds 2 to 5 had no key before and now
        // hold an empty value, because closing writes them as well.
        QCOMPARE(f.storedAll(), (QStringList {u"收房租,"_qs, u"差旅费,买文具,"_qs, u""_qs, u""_qs, u""_qs, u""_qs}));
    }

    void closingUnchangedWritesTheSameValues()
    {
        Phrases f;
        f.openPhrases();
        // reject() and close() are both tried, as either way of leaving has to save.
        f.phrasesWindow->reject();
        QCOMPARE(f.storedAll(), (QStringList {u"收房租,"_qs, u"办公费,差旅费,"_qs, u""_qs, u""_qs, u""_qs, u""_qs}));
        f.openPhrases();
        f.phrasesWindow->close();
        QCOMPARE(f.storedAll(), (QStringList {u"收房租,"_qs, u"办公费,差旅费,"_qs, u""_qs, u""_qs, u""_qs, u""_qs}));
    }

    // Spaces around a phrase are not kept, as the file would drop them: spaces alone add nothing and never
    // come back as an empty phrase, and a phrase with them is found as the one that is there.
    void spacesAroundAPhraseAreNotKept()
    {
        Phrases f;
        f.openPhrases();
        f.box(2)->setEditText(QStringLiteral("   "));
        f.box(1)->setEditText(QStringLiteral(" 办公费"));
        f.box(3)->setEditText(QStringLiteral(" 付电费 "));
        f.click("新增按钮");
        // Two messages for three filled boxes: " 办公费" matches the phrase already there, " 付电费 " is
        // added as 付电费, and the box with spaces alone is passed over silently.
        QCOMPARE(f.run.prompter.texts(), (QStringList {u"同一内容已存在,添加失败"_qs, u"资料增加成功"_qs}));
        QCOMPARE(f.box(2)->count(), 0);
        f.phrasesWindow->close();
        QCOMPARE(
            f.storedAll(), (QStringList {u"收房租,"_qs, u"办公费,差旅费,"_qs, u""_qs, u"付电费,"_qs, u""_qs, u""_qs}));
    }

    // The reason box still offers kind 1's phrases when a row of kind 0 is chosen; the reason goes to kind 0's
    // list as stored, and kind 1's list stays as it was.
    void addingTheReasonKeepsTheOtherKinds()
    {
        Phrases f;
        f.open();
        // Loads the two phrases of kind 1 into the reason box; the row chosen next is of kind 0
        // and switches the kind without reloading them.
        f.chooseKind(1);
        QCOMPARE(f.reasonCombo()->count(), 2);
        clickRow(f.control<QTreeView>("超级列表框1"), 0);
        QCOMPARE(f.control<QComboBox>("科目组合框")->currentIndex(), 0);
        f.reasonCombo()->setEditText(QStringLiteral("收水费"));
        QVERIFY(f.phraseButton()->isEnabled());
        f.run.prompter.answerNext(MessageAnswer::Ok);
        f.phraseButton()->click();
        QCOMPARE(f.run.prompter.texts(), (QStringList {u"确定要将‘收水费’添加到事由摘要吗"_qs, u"资料增加成功"_qs}));
        QCOMPARE(f.run.prompter.shown.first().flags, 33);
        QCOMPARE(f.run.prompter.shown.first().caption, QStringLiteral("询问"));
        // Kinds 2 to 5 are still without a key: adding from the journal writes one list only,
        // where closing the phrase window writes all six.
        QCOMPARE(f.storedAll(),
            (QStringList {
                u"收房租,收水费,"_qs, u"办公费,差旅费,"_qs, u"(none)"_qs, u"(none)"_qs, u"(none)"_qs, u"(none)"_qs}));
        QCOMPARE(f.reasonCombo()->currentText(), QString());
        // Index 1 follows 收房租, so the box now offers the list of kind 0 in place of kind 1's.
        QCOMPARE(f.reasonCombo()->itemText(1), QStringLiteral("收水费"));
        QVERIFY(!f.phraseButton()->isEnabled());
    }

    // The last column tells whether the phrase button stays on. After Cancel or a refused comma
    // the reason can be tried again; after a duplicate the button is off, though nothing was
    // stored in that case either.
    void addingTheReasonAsksFirst_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("cancel") << u"买纸"_qs << int(MessageAnswer::Cancel)
                                << QStringList {u"确定要将‘买纸’添加到事由摘要吗"_qs} << u"办公费,差旅费,"_qs << true;
        QTest::newRow("duplicate") << u"差旅费"_qs << int(MessageAnswer::Ok)
                                   << QStringList {u"确定要将‘差旅费’添加到事由摘要吗"_qs,
                                          u"同一内容已存在,添加失败"_qs}
                                   << u"办公费,差旅费,"_qs << false;
        QTest::newRow("comma") << u"纸,笔"_qs << int(MessageAnswer::Ok)
                               << QStringList {u"确定要将‘纸,笔’添加到事由摘要吗"_qs,
                                      u"“纸,笔”不能含有“,”或换行，添加失败"_qs}
                               << u"办公费,差旅费,"_qs << true;
    }
    void addingTheReasonAsksFirst()
    {
        QFETCH(QString, reason);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(QString, stored);
        QFETCH(bool, enabled);
        Phrases f;
        f.open();
        f.chooseKind(1);
        f.reasonCombo()->setEditText(reason);
        // Answers the question only. The refusal that follows it in the duplicate and comma rows
        // is left to the prompter's default.
        f.run.prompter.answerNext(answer);
        f.phraseButton()->click();
        QCOMPARE(f.run.prompter.texts(), messages);
        // The same list is expected in all three rows, since none of them may add anything.
        QCOMPARE(f.stored(1), stored);
        QCOMPARE(f.phraseButton()->isEnabled(), enabled);
    }
};

TOLVANE_TEST(ReasonPhrasesTest)
#include "ReasonPhrasesTest.moc"
