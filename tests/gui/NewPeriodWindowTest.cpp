#include "books/NewPeriodWindow.h"
#include "TestRegistry.h"
#include "WindowFixture.h"
#include "books/AddBankAccountWindow.h"
#include "books/BankAccountList.h"
#include "platform/IniFile.h"
#include "store/RunPaths.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QString book = QStringLiteral("帐");

// A book with the periods of 1 March (unit 某单位) and 1 May 2021 (unit 新名称), laid out by hand.
class Fixture : public WindowFixture<NewPeriodWindow>
{
public:
    Fixture()
    {
        const RunPaths paths(run.path());
        QDir(run.path()).mkpath(QStringLiteral("data/帐/帐"));
        for (const auto &[period, unit] : {std::pair {QStringLiteral("2021年5月1日"), QStringLiteral("新名称")},
                 std::pair {QStringLiteral("2021年3月1日"), QStringLiteral("某单位")}}) {
            QFile table(paths.periodDatabaseFile(book, period));
            table.open(QIODevice::WriteOnly);
            QDir(paths.bookFolder(book)).mkdir(period);
            IniFile::writeValue(
                paths.periodSettingsPath(book, period), QStringLiteral("csz"), QStringLiteral("dwmc"), unit);
        }
        window = new NewPeriodWindow(*run.state, book);
        created = std::make_unique<QSignalSpy>(window.data(), &NewPeriodWindow::periodCreated);
        window->show();
    }
    QLineEdit *bookBox() const { return control<QLineEdit>("编辑框1"); }
    QLineEdit *unitBox() const { return control<QLineEdit>("单位编辑框"); }
    QLineEdit *bankBox() const { return control<QLineEdit>("上期银行结余编辑框"); }
    QDateEdit *dateBox() const { return control<QDateEdit>("日期框1"); }
    QLineEdit *numberBox() const { return control<QLineEdit>("编辑框2"); }
    QPushButton *createButton() const { return control<QPushButton>("新建期间按钮"); }

    std::unique_ptr<QSignalSpy> created;
};

} // namespace

class NewPeriodWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void showsTheBookAndTheUnitOfItsFirstPeriod()
    {
        Fixture f;
        QCOMPARE(f.window->windowTitle(), QStringLiteral("新建期间"));
        QCOMPARE(f.bookBox()->text(), book);
        QCOMPARE(f.unitBox()->text(), QStringLiteral("某单位"));
        QVERIFY(!f.bookBox()->isEnabled());
        QVERIFY(!f.unitBox()->isEnabled());
        QCOMPARE(f.numberBox()->text(), QString());
        QCOMPARE(f.dateBox()->date(), f.run.clock.today());
        QMap<QString, QString> found;
        for (const QLabel *label : f.window->findChildren<QLabel *>())
            if (label->buddy())
                found.insert(label->text(), label->buddy()->objectName());
        QCOMPARE(found.value(QStringLiteral("开始日期：")), QStringLiteral("日期框1"));
        QCOMPARE(found.value(QStringLiteral("第")), QStringLiteral("编辑框2"));
        QCOMPARE(found.value(QStringLiteral("银行初额：")), QStringLiteral("上期银行结余编辑框"));
        QVERIFY(f.createButton()->isDefault());
    }

    void createsThePeriodAndCloses()
    {
        Fixture f;
        f.numberBox()->setText(QStringLiteral("2"));
        f.createButton()->click();
        QCOMPARE(f.run.prompter.texts(),
            (QStringList {QStringLiteral("账务期间初始日期为：2021年3月3日，确定吗？"),
                QStringLiteral("帐的2021年3月3日期间创建成功！")}));
        QCOMPARE(f.run.prompter.shown.last().flags, int(MessageFlags::IconInformation));
        QCOMPARE(f.run.prompter.shown.last().caption, QStringLiteral("提示"));
        QCOMPARE(f.created->size(), 1);
        QCOMPARE(f.created->first().first().toString(), QStringLiteral("2021年3月3日"));
        QVERIFY(!f.window->isVisible());
        QCOMPARE(IniFile::value(RunPaths(f.run.path()).periodSettingsPath(book, QStringLiteral("2021年3月3日")),
                     QStringLiteral("csz"), QStringLiteral("djq")),
            QStringLiteral("2"));
    }

    void existingPeriodIsRefused()
    {
        Fixture f;
        f.dateBox()->setDate(QDate(2021, 5, 1));
        f.createButton()->click();
        QCOMPARE(f.run.prompter.texts(), QStringList {QStringLiteral("账务期间已存在,新建失败")});
        QCOMPARE(f.created->size(), 0);
        QVERIFY(f.window->isVisible());
        QVERIFY(f.dateBox()->isEnabled());
    }

    void bankAccountsGoToTheShownBook()
    {
        Fixture f;
        bool opened = false;
        QTimer::singleShot(0, [&opened] {
            auto *dialog = qobject_cast<AddBankAccountWindow *>(QApplication::activeModalWidget());
            opened = dialog != nullptr;
            if (!dialog)
                return;
            dialog->findChild<QComboBox *>(QStringLiteral("银行组合框"))->setEditText(QStringLiteral("工行"));
            dialog->findChild<QLineEdit *>(QStringLiteral("编辑框1"))->setText(QStringLiteral("88.8"));
            dialog->findChild<QPushButton *>(QStringLiteral("添加银行账户按钮1"))->click();
            dialog->close();
        });
        f.control<QPushButton>("多账户")->click();
        QVERIFY(opened);
        QCOMPARE(BookBankAccounts(f.run.path(), book).load().names(), QStringList {QStringLiteral("工行")});
        QCOMPARE(f.bankBox()->text(), QStringLiteral("88.80"));
    }
};

TOLVANE_TEST(NewPeriodWindowTest)
#include "NewPeriodWindowTest.moc"
