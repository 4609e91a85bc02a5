/*
 * Opens the dialog that deletes one accounting period of a book, presses its buttons and checks
 * both what the user sees and what is left on disk. Fixture lays out the period files and the
 * chosen period's settings, opens the window and finds its controls by object name. Message boxes
 * go to the run's prompter, which records what was shown and gives back the answer queued with
 * answerNext(). An answer must therefore be queued before the click, because the whole deletion
 * has run by the time click() returns.
 */
#include "books/DeletePeriodWindow.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "store/PeriodSettings.h"
#include "store/TableCreation.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QString book = QStringLiteral("帐");
const QString period = QStringLiteral("2021年4月1日");

class Fixture
{
public:
    // The book's periods as bare files (with one to spare when the chosen one's is made unlistable); the
    // chosen one has its settings.
    explicit Fixture(const QStringList &periods = {u"2021年3月1日"_qs, period, u"2021年5月1日"_qs})
    {
        for (const QString &name : periods) {
            // mkpath also makes the book folder, which the table file needs because QFile creates
            // no folders.
            QVERIFY(QDir().mkpath(run.file(u"data/帐/"_qs + name)));
            QFile file(tableFile(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const PeriodSettings settings(run.file(u"data/帐/2021年4月1日/peizhi.ini"_qs));
        // The settings file lies in this folder, so the folder is made before the first write even
        // if `periods` leaves the chosen period out.
        QVERIFY(QDir().mkpath(run.file(u"data/帐/2021年4月1日"_qs)));
        QVERIFY(settings.setText(PeriodSettings::unitName, u"某单位"_qs));
        QVERIFY(settings.setText(PeriodSettings::openingCash, u"100.00"_qs));
        QVERIFY(settings.setText(PeriodSettings::openingBank, u"2000.50"_qs));
        QVERIFY(settings.setText(PeriodSettings::periodNumber, u"3"_qs));
        QVERIFY(settings.setDate(PeriodSettings::startDate, QDate(2021, 4, 1)));
    }

    // The table lies beside the period's folder, not in it: 2021年4月1日.edb next to 2021年4月1日/.
    QString tableFile(const QString &name = period) const { return run.file(u"data/帐/"_qs + name + u".edb"_qs); }

    // Opening is separate from the constructor so that a test can change the files first, as
    // deleting() does. A message given on opening is already recorded when this returns.
    DeletePeriodWindow &open()
    {
        window = std::make_unique<DeletePeriodWindow>(*run.state, book, period);
        window->show();
        return *window;
    }
    // Needs open() first. findChild gives null unless a child has both this object name and this
    // type.
    template<typename T> T *control(const QString &name) const { return window->findChild<T *>(name); }
    QPushButton *deleteButton() const { return control<QPushButton>(u"删除按钮"_qs); }

    // Members are destroyed in reverse order, so the window goes before the run state it was made
    // with.
    TempRunDirectory run;
    std::unique_ptr<DeletePeriodWindow> window;
};

} // namespace

class DeletePeriodWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void showsThePeriodsSettings()
    {
        Fixture f;
        DeletePeriodWindow &window = f.open();
        QCOMPARE(window.windowTitle(), u"删除期间"_qs);
        QVERIFY(f.run.prompter.shown.isEmpty());
        const QList<std::pair<QString, QString>> boxes {{u"编辑框1"_qs, book}, {u"单位编辑框"_qs, u"某单位"_qs},
            {u"上期现金结余编辑框"_qs, u"100.00"_qs}, {u"上期银行结余编辑框"_qs, u"2000.50"_qs},
            {u"编辑框2"_qs, u"3"_qs}};
        for (const auto &[name, text] : boxes)
            QCOMPARE(f.control<QLineEdit>(name)->text(), text);
        QCOMPARE(f.control<QDateEdit>(u"日期框1"_qs)->date(), QDate(2021, 4, 1));

        QStringList labels;
        for (const QLabel *label : window.findChildren<QLabel *>())
            labels << label->text();
        for (const char *caption : {"账套名称：", "单位名称：", "现金初额：", "银行初额：", "开始日期：", "第", "期"})
            QVERIFY2(labels.contains(QString::fromUtf8(caption)), caption);
        QCOMPARE(f.deleteButton()->text(), u"删  除"_qs);
        QVERIFY(f.deleteButton()->isEnabled());
        QCOMPARE(f.control<QPushButton>(u"关闭按钮"_qs)->text(), u"关  闭"_qs);
    }

    // The lone period is noticed on opening, before any click: the window still shows its
    // settings, but the button is off.
    void onlyPeriodIsNotDeleted()
    {
        Fixture f({period});
        f.open();
        QCOMPARE(f.run.prompter.texts(), QStringList {u"当前只有一个账务期间，不允许删除期间操作。"_qs});
        QCOMPARE(f.run.prompter.shown[0].flags, int(MessageFlag::Ok));
        QCOMPARE(f.run.prompter.shown[0].caption, QString());
        QVERIFY(!f.deleteButton()->isEnabled());
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.control<QLineEdit>(u"单位编辑框"_qs)->text(), u"某单位"_qs);
    }

    void deleting_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("cancel") << int(MessageAnswer::Cancel) << false << false;
        QTest::newRow("OK") << int(MessageAnswer::Ok) << false << true;
        QTest::newRow("OK, the file cannot go") << int(MessageAnswer::Ok) << true << false;
    }

    // The settings file and the other period's table must survive in every row, even after a
    // successful deletion.
    void deleting()
    {
        QFETCH(int, answer);
        QFETCH(bool, blocked);
        QFETCH(bool, deleted);
        Fixture f;
        if (blocked) {
            // A folder in the table's place cannot be deleted as a file, whoever runs the test.
            QVERIFY(QFile::remove(f.tableFile()));
            QVERIFY(QDir().mkpath(f.tableFile() + u"/inside"_qs));
        }
        f.open();
        QSignalSpy tried(f.window.get(), &DeletePeriodWindow::deletionTried);
        f.run.prompter.answerNext(answer);
        f.deleteButton()->click();

        const bool cancelled = answer == MessageAnswer::Cancel;
        // Cancelling leaves just the question; OK adds a second message with the outcome.
        QCOMPARE(f.run.prompter.shown.size(), cancelled ? 1 : 2);
        QCOMPARE(f.run.prompter.shown[0].text, u"确定要删除帐2021年4月1日期间吗？"_qs);
        if (!cancelled)
            QCOMPARE(f.run.prompter.shown[1].caption, deleted ? u"删除期间"_qs : u"错误"_qs);
        // exists() is true for a folder too, so the blocked row counts as not deleted.
        QCOMPARE(QFileInfo::exists(f.tableFile()), !deleted);
        QVERIFY(QFileInfo::exists(f.run.file(u"data/帐/2021年4月1日/peizhi.ini"_qs)));
        QVERIFY(QFileInfo::exists(f.tableFile(u"2021年3月1日"_qs)));
        // The signal tells of an attempt, not of success: the blocked row expects it once as well.
        QCOMPARE(tried.count(), cancelled ? 0 : 1);
        QCOMPARE(f.window->isVisible(), !deleted);
        // A dialog that is still open has its initial result, 0, which equals Rejected.
        QCOMPARE(f.window->result(), deleted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }

    void openTableOfTheFileIsClosedFirst()
    {
        TempRunDirectory run;
        QVERIFY(QDir().mkpath(run.file(u"data/帐"_qs)));
        // Two periods are needed, as the window refuses to delete the only one.
        for (const QString &name : {u"2021年3月1日"_qs, period})
            QVERIFY(createPeriodDatabase(run.path(), book + u"/"_qs + name, run.prompter));
        // The table is opened by its path without the .edb ending; the file checked at the end has
        // it.
        QVERIFY(run.state->periodTable.openTable(run.file(u"data/帐/2021年4月1日"_qs)));

        DeletePeriodWindow window(*run.state, book, period);
        window.findChild<QPushButton *>(u"删除按钮"_qs)->click();
        QCOMPARE(run.prompter.shown.last().text, u"帐2021年4月1日期间删除成功。"_qs);
        QVERIFY(!run.state->periodTable.isOpen());
        QVERIFY(!QFileInfo::exists(run.file(u"data/帐/2021年4月1日.edb"_qs)));
    }
};

TOLVANE_TEST(DeletePeriodWindowTest)
#include "DeletePeriodWindowTest.moc"
