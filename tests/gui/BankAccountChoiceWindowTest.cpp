/*
 * Checks the modal window in which the user ticks one of several bank accounts and confirms the
 * choice. Three fixed accounts feed the tests, either through a window built directly, whose
 * controls are clicked and read, or through the blocking choose() call, which chooseAndThen()
 * drives from a timer. The scripted prompter in the run directory answers the confirmation
 * question and records its text, so an answer has to be queued before the click that asks. Rows
 * and results count from 1, and 0 in the data tables stands for no account.
 */
#include "books/BankAccountChoiceWindow.h"
#include "ControlLookup.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QStringList names {QStringLiteral("工行"), QStringLiteral("农行"), QStringLiteral("建行")};
const QStringList balances {QStringLiteral("100.00"), QStringLiteral("25.50"), QStringLiteral("0.00")};

template<typename T> T *control(QWidget *window, const QString &name)
{
    return findControl<T>(window, name);
}

// Rows count from 1 while the lists count from 0: tick(window, 2) finds 单选框2, the row of names[1],
// 农行.
QRadioButton *tick(QWidget *window, int row)
{
    return control<QRadioButton>(window, QStringLiteral("单选框") + QString::number(row));
}

// Runs choose() and acts on the window once it is shown modally.
std::optional<int> chooseAndThen(TempRunDirectory &run, const std::function<void(QWidget *)> &act)
{
    bool acted = false;
    // Queued before choose() is called, because that call blocks until the window closes. The zero
    // timer fires in the window's own event loop, when it is already the active modal widget.
    QTimer::singleShot(0, [&] {
        QWidget *window = QApplication::activeModalWidget();
        // QVERIFY returns from the lambda alone, so a wrong window leaves acted false.
        QVERIFY(qobject_cast<BankAccountChoiceWindow *>(window));
        act(window);
        acted = true;
    });
    const std::optional<int> chosen = BankAccountChoiceWindow::choose(*run.state, names, balances, nullptr);
    // QVERIFY cannot be used here, as it returns without a value and this function has to give
    // one.
    if (!acted)
        qFatal("the window was not shown");
    return chosen;
}

} // namespace

class BankAccountChoiceWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void showsOneRowPerAccount()
    {
        TempRunDirectory run;
        BankAccountChoiceWindow window(*run.state, names, balances);
        QCOMPARE(window.windowTitle(), QStringLiteral("银行账户选择"));
        QVERIFY(window.isModal());
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(control<QLineEdit>(&window, QStringLiteral("编辑框") + QString::number(i))->text(), names[i - 1]);
            // The balance boxes are numbered after the names with an offset of 7: row 1 has 编辑框1
            // and 编辑框8, row 3 has 编辑框3 and 编辑框10.
            QCOMPARE(control<QLineEdit>(&window, QStringLiteral("编辑框") + QString::number(7 + i))->text(),
                balances[i - 1]);
            QVERIFY(!tick(&window, i)->isChecked());
        }
        // With three accounts the fourth row must not exist at all; a hidden one would still be
        // found here.
        QVERIFY(!window.findChild<QRadioButton *>(QStringLiteral("单选框4")));
        QCOMPARE(control<QLabel>(&window, QStringLiteral("透明标签1"))->text(), QStringLiteral("银 行 账 户"));
        QCOMPARE(control<QLabel>(&window, QStringLiteral("透明标签2"))->text(), QStringLiteral("当 前 余 额"));
        QCOMPARE(control<QLabel>(&window, QStringLiteral("透明标签3"))->text(), QStringLiteral("选  择"));
        auto *ok = control<QPushButton>(&window, QStringLiteral("选择银行帐号按钮1"));
        QCOMPARE(ok->text(), QStringLiteral("确  定"));
        QVERIFY(ok->isDefault());
        QCOMPARE(control<QPushButton>(&window, QStringLiteral("按钮2"))->text(), QStringLiteral("取  消"));
    }

    void confirmRule_data()
    {
        QTest::addColumn<int>("ticked"); // 0: none
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("chosen"); // 0: none, the window stays open
        const QString none = QStringLiteral("请选择发生业务的银行账户");
        const QString question = QStringLiteral("您选择的是农行，确定吗？");
        QTest::newRow("confirmed") << 2 << int(MessageAnswer::Ok) << QStringList {question} << 2;
        // Cancelling the question counts as having chosen nothing: the request to choose an
        // account follows it, and the window stays open.
        QTest::newRow("the question cancelled") << 2 << int(MessageAnswer::Cancel) << QStringList {question, none} << 0;
        QTest::newRow("none ticked") << 0 << int(MessageAnswer::Ok) << QStringList {none} << 0;
    }

    void confirmRule()
    {
        QFETCH(int, ticked);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(int, chosen);
        TempRunDirectory run;
        BankAccountChoiceWindow window(*run.state, names, balances);
        window.show();
        if (ticked > 0)
            tick(&window, ticked)->click();
        // Queued before the click, since the click asks the question and returns only after it is
        // answered.
        run.prompter.answerNext(answer);
        control<QPushButton>(&window, QStringLiteral("选择银行帐号按钮1"))->click();
        QCOMPARE(run.prompter.texts(), messages);
        // The first message is the question only if a row was ticked; with none ticked it is the
        // plain request to choose.
        if (ticked > 0) {
            QCOMPARE(run.prompter.shown.first().flags, int(MessageFlag::OkCancel | MessageFlag::IconQuestion));
            QCOMPARE(run.prompter.shown.first().caption, QStringLiteral("银行账号选择"));
        }
        if (chosen == 0)
            QCOMPARE(run.prompter.shown.last().flags, int(MessageFlag::Ok));
        // The window reports the row number from 1, so ticking 农行 gives 2, and an unconfirmed
        // choice gives no value.
        QCOMPARE(window.chosenAccount(), chosen ? std::optional<int>(chosen) : std::nullopt);
        QCOMPARE(window.isVisible(), chosen == 0);
    }

    void chooseGivesTheConfirmedAccountOnly_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("chosen"); // 0: none
        QTest::newRow("确  定") << QStringLiteral("ok") << 3;
        QTest::newRow("取  消") << QStringLiteral("cancel") << 0;
        QTest::newRow("window frame") << QStringLiteral("frame") << 0;
        QTest::newRow("Esc") << QStringLiteral("escape") << 0;
    }

    void chooseGivesTheConfirmedAccountOnly()
    {
        QFETCH(QString, how);
        QFETCH(int, chosen);
        TempRunDirectory run;
        const std::optional<int> result = chooseAndThen(run, [&how](QWidget *window) {
            // A ticked row that was not confirmed gives no account either.
            tick(window, 3)->click();
            // No answer is queued for the question, so the prompter's default has to confirm it
            // for this case to give 3.
            if (how == QStringLiteral("ok"))
                control<QPushButton>(window, QStringLiteral("选择银行帐号按钮1"))->click();
            else if (how == QStringLiteral("cancel"))
                control<QPushButton>(window, QStringLiteral("按钮2"))->click();
            else if (how == QStringLiteral("escape"))
                QTest::keyClick(window, Qt::Key_Escape);
            else
                window->close();
        });
        QCOMPARE(result, chosen ? std::optional<int>(chosen) : std::nullopt);
        // The confirmation question is the one message expected; the three ways of leaving without
        // a choice ask nothing.
        QCOMPARE(run.prompter.texts().size(), chosen ? 1 : 0);
    }
};

TOLVANE_TEST(BankAccountChoiceWindowTest)
#include "BankAccountChoiceWindowTest.moc"
