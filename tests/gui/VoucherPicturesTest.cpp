/*
 * Drives the pictures window of journal entries through its buttons and checks what it stores,
 * shows, asks, exports and prints. A fixture puts cash entries in a period, opens the journal on
 * them and builds the pictures window on the journal's model. File choices and answers are queued
 * before a click, because the click runs the whole exchange before it returns. Results are then
 * read from three places: the period's table, the window's controls and the prompts recorded on
 * the way. Pictures of a saved entry go straight to its record, while those of an entry still
 * being typed wait in the model's draft until it is saved.
 */
#include "FileBytes.h"
#include "FormChecks.h"
#include "JournalWindowFixture.h"
#include "ModalWatcher.h"
#include "TestPictures.h"
#include "TestRegistry.h"
#include "journal/VoucherPicturesWindow.h"
#include "platform/PdfPrinter.h"
#include "store/JournalRecord.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// A period of cash entries, the journal on it and the pictures window of the entry chosen in it (0: the
// entry being typed).
class Pictures : public JournalWindowFixture
{
public:
    explicit Pictures(int records = 3)
    {
        period.appendCashEntries(records, Money::fromCents(10000), Money::fromCents(5000));
        png = makePicture(run.path(), QStringLiteral("凭证.png"), "PNG");
        jpeg = makePicture(run.path(), QStringLiteral("凭证.jpg"), "JPG", 0xffc08020);
    }
    // This body runs before the base class is torn down, so the pictures window goes before the
    // journal window and the model it was built on. If it is already gone, the QPointer is null
    // and the delete does nothing.
    ~Pictures() { delete pictures.data(); }

    // Opens the journal on first use, so a test that needs no journal step of its own can call
    // this right away.
    VoucherPicturesWindow *openPictures(qint64 chosen)
    {
        if (!window)
            open();
        // The entry is chosen before the window is built, because the window takes the entry it
        // starts on from the model.
        window->model().setChosenRecord(chosen);
        pictures = new VoucherPicturesWindow(*run.state, window->model(), {}, window);
        pictures->show();
        return pictures;
    }
    // QAbstractButton::click() does nothing on a disabled button, so a click here cannot get past
    // a button the window has switched off.
    void click(const char *name) const { findControl<QPushButton>(pictures, QString::fromUtf8(name))->click(); }
    bool enabled(const char *name) const
    {
        return findControl<QPushButton>(pictures, QString::fromUtf8(name))->isEnabled();
    }
    QString shownNumber() const { return findControl<QLabel>(pictures, QStringLiteral("透明标签2"))->text(); }
    bool showsPicture() const { return !findControl<QLabel>(pictures, QStringLiteral("图片框1"))->pixmap().isNull(); }
    // Adds the file, answering "继续添加的图片吗？" with OK.
    void add(const QString &path)
    {
        // The first answer goes to the success message and the second to the question about
        // another picture. OK to that question keeps the window open for the next call.
        run.fileChooser.paths.enqueue(path);
        run.prompter.answerNext(MessageAnswer::Ok); // 图片添加成功。
        run.prompter.answerNext(MessageAnswer::Ok);
        click("添加按钮5");
    }
    // Reads the field from the table, not from the window. It moves the table's cursor to the
    // record and leaves it there, so later window actions run with a cursor the test has shifted.
    QByteArray stored(qint64 record, int slot) const
    {
        period.table().gotoRecord(record);
        return period.table().readField(JournalField::voucher(slot)).toByteArray();
    }
    // Writes a picture past the window, for tests that need pictures in place before it opens. The
    // result is that of the write, so callers wrap it in QVERIFY to stop when the setup fails.
    bool store(qint64 record, int slot, const QByteArray &bytes) const
    {
        period.table().gotoRecord(record);
        return period.table().writeField(JournalField::voucher(slot), bytes);
    }
    // Record and slot shown, e.g. "1:5".
    QString at() const
    {
        return QString::number(pictures->pictures().record()) + u':' + QString::number(pictures->pictures().slot());
    }

    QString png;
    QString jpeg;
    // Set by openPictures, or directly by a test that has chosen its entry through the journal's
    // list.
    QPointer<VoucherPicturesWindow> pictures;
};

} // namespace

// Each test builds its own fixture, so no entry, prompt or picture passes from one test to the
// next. A failed check returns from the test function at once, and the fixture's destructor still
// clears up.
class VoucherPicturesTest : public QObject
{
    Q_OBJECT

private slots:
    // The eleventh is refused; the picture slot never leaves 凭证1 .. 凭证10, so 银行计数 keeps its value.
    void tenPicturesAndNoMore()
    {
        Pictures f(1);
        f.openPictures(1);
        const QByteArray bytes = fileBytes(f.png);
        // The same file goes in ten times: duplicates are accepted, and each add fills the next
        // empty slot instead of replacing the one shown.
        for (int n = 1; n <= 10; ++n)
            f.add(f.png);
        QCOMPARE(f.run.prompter.texts().count(u"图片添加成功。"_qs), 10);
        QCOMPARE(f.run.prompter.texts().count(u"继续添加的图片吗？"_qs), 10);
        for (int slot = 1; slot <= 10; ++slot)
            QCOMPARE(f.stored(1, slot), bytes);
        // Taken before the refused add and compared after it and again after the delete, so an
        // overrun past slot 10 in either step shows up as a changed account number.
        const QString bankAccount = f.period.field(1, JournalField::BankAccountNumber);
        // Drops the twenty prompts of the ten adds, so that the next comparison sees the refusal
        // alone.
        f.run.prompter.clear();
        f.add(f.png);
        QCOMPARE(f.run.prompter.texts(), QStringList {u"提示：最多只能保存10张图片，添加失败。"_qs});
        QCOMPARE(f.period.field(1, JournalField::BankAccountNumber), bankAccount);
        QCOMPARE(f.pictures->pictures().slot(), 10);
        // A delete then acts on the last picture field, never on the field after it.
        f.run.prompter.answerNext(MessageAnswer::Ok);
        f.click("删除按钮2");
        QVERIFY(f.stored(1, 10).isEmpty());
        // The delete empties slot 10 and leaves its neighbour as it was.
        QCOMPARE(f.stored(1, 9), bytes);
        QCOMPARE(f.period.field(1, JournalField::BankAccountNumber), bankAccount);
    }

    // Empty slots and entries without pictures are passed over; each end is told and disables its button.
    void stepsThroughThePicturesOfEveryEntry()
    {
        Pictures f(3);
        // Entry 1 has pictures in slots 2 and 5, entry 2 has none, and entry 3 has one in slot 1.
        // This gives the walk gaps inside an entry and a whole entry to pass over.
        QVERIFY(f.store(1, 2, fileBytes(f.png)));
        QVERIFY(f.store(1, 5, fileBytes(f.jpeg)));
        QVERIFY(f.store(3, 1, fileBytes(f.png)));
        f.openPictures(1);
        // Opening does not search for a picture: the window stands on slot 1 of the chosen entry
        // even though that slot is empty.
        QCOMPARE(f.at(), u"1:1"_qs);
        QVERIFY(!f.showsPicture());
        QVERIFY(!f.enabled("前按钮1"));
        QVERIFY(f.enabled("后按钮3"));
        QStringList walk;
        for (int i = 0; i < 4; ++i) {
            f.click("后按钮3");
            walk << f.at() + u'/' + f.shownNumber();
        }
        // From the empty 1:1 the first click finds 1:2, the second passes slots 3 and 4 to reach
        // 1:5, and the third passes entry 2 to reach 3:1. The fourth finds nothing more and stays
        // at 3:1. The part after the slash is the entry number on the label.
        QCOMPARE(walk, (QStringList {u"1:2/1"_qs, u"1:5/1"_qs, u"3:1/3"_qs, u"3:1/3"_qs}));
        // One message for four clicks. The button was still enabled on reaching 3:1, or the fourth
        // click would have done nothing; it is the step that finds no further picture that tells
        // the end and disables it.
        QCOMPARE(f.run.prompter.texts(), QStringList {u"提示：已到尾纪录。"_qs});
        QVERIFY(!f.enabled("后按钮3"));
        QVERIFY(f.enabled("前按钮1"));
        QVERIFY(f.showsPicture());
        f.run.prompter.clear();
        walk.clear();
        for (int i = 0; i < 3; ++i) {
            f.click("前按钮1");
            walk << f.at();
        }
        // The way back ends at 1:2, the first slot with a picture, and not at the empty 1:1 where
        // the window opened.
        QCOMPARE(walk, (QStringList {u"1:5"_qs, u"1:2"_qs, u"1:2"_qs}));
        QCOMPARE(f.run.prompter.texts(), QStringList {u"提示：已到首纪录。"_qs});
        QVERIFY(!f.enabled("前按钮1"));
        QVERIFY(f.enabled("后按钮3"));
    }

    void exportWritesTheStoredBytes_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("png") << u"PNG"_qs;
        QTest::newRow("jpeg") << u"JPG"_qs;
    }
    // Stores a picture and exports it again. Comparing whole files means that decoding and
    // encoding the picture anew on either way would fail the test, even if it looked the same.
    void exportWritesTheStoredBytes()
    {
        QFETCH(QString, format);
        Pictures f(2);
        const QString path = format == u"PNG" ? f.png : f.jpeg;
        f.openPictures(2);
        f.add(path);
        QCOMPARE(f.stored(2, 1), fileBytes(path));
        f.run.prompter.clear();
        // The suffix names no picture format, so the file's name gives no hint of how its content
        // should be written.
        const QString exported = f.run.file(QStringLiteral("导出.bin"));
        f.run.fileChooser.paths.enqueue(exported);
        f.click("按钮4");
        QCOMPARE(f.run.prompter.texts(), QStringList {u"图片导出成功！"_qs});
        QCOMPARE(f.run.prompter.shown.first().flags, int(MessageFlag::IconInformation));
        QCOMPARE(f.run.prompter.shown.first().caption, u"提示"_qs);
        QCOMPARE(fileBytes(exported), fileBytes(path));
    }

    // Files that cannot be shown are refused and nothing is stored; a cancelled dialog changes nothing.
    void refusedFiles_data() { refusedPictureRows(); }
    // The rows come from a shared helper. Each gives a file to choose and the message expected for
    // it.
    void refusedFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        Pictures f(1);
        const QString path = makeRefusedPicture(f.run.path(), file);
        f.openPictures(1);
        f.run.fileChooser.paths.enqueue(path);
        f.click("添加按钮5");
        // A row without a message stands for a choice that must pass in silence, so even one
        // prompt fails it.
        if (message.isEmpty()) {
            QVERIFY(f.run.prompter.shown.isEmpty());
        } else {
            QCOMPARE(f.run.prompter.shown.size(), 1);
            QCOMPARE(f.run.prompter.lastText(), refusalOf(message, path));
            QCOMPARE(f.run.prompter.shown.first().flags, 0);
            QCOMPARE(f.run.prompter.shown.first().caption, u"提示"_qs);
        }
        // All ten slots are read, so a picture written to the wrong slot is caught as well.
        for (int slot = 1; slot <= 10; ++slot)
            QVERIFY(f.stored(1, slot).isEmpty());
        QVERIFY(f.pictures->isVisible());
    }

    // A write that fails is told, and nothing shows as stored.
    void failedWriteIsTold()
    {
        Pictures f(1);
        f.openPictures(1);
        // The trigger makes SQLite abort inserts into blobs, so the add fails with a real database
        // error after the file itself has been accepted. It is created after the window is open,
        // which leaves the opening undisturbed.
        QVERIFY(f.period.runSql("CREATE TRIGGER refuse_picture BEFORE INSERT ON blobs BEGIN SELECT RAISE(ABORT, "
                                "'disk full'); END;"));
        f.run.fileChooser.paths.enqueue(f.png);
        f.click("添加按钮5");
        QCOMPARE(f.run.prompter.shown.size(), 1);
        // Just the fixed beginning is compared; the wording after it is left open.
        QVERIFY(f.run.prompter.lastText().startsWith(u"图片保存失败："_qs));
        QCOMPARE(f.run.prompter.shown.first().caption, u"错误"_qs);
        QVERIFY(!f.showsPicture());
        QVERIFY(f.stored(1, 1).isEmpty());
    }

    // The window acts on the chosen entry, wherever paging or anything else moved the table's cursor.
    void deleteActsOnTheChosenEntry()
    {
        Pictures f(3);
        QVERIFY(f.store(2, 1, fileBytes(f.png)));
        QVERIFY(f.store(3, 1, fileBytes(f.png)));
        f.open();
        // Rows count from 0, so row 1 is entry 2.
        clickRow(f.control<QTreeView>("超级列表框1"), 1);
        QCOMPARE(f.window->model().chosenRecord(), 2);
        // The cursor is put on entry 3 before the window is built, and again before the delete.
        // Both entries hold a picture, so following the cursor instead of the chosen entry would
        // empty slot 1 of entry 3 and fail the last checks.
        f.period.table().gotoRecord(3);
        f.pictures = new VoucherPicturesWindow(*f.run.state, f.window->model(), {}, f.window);
        QCOMPARE(f.shownNumber(), u"2"_qs);
        f.period.table().gotoRecord(3);
        f.run.prompter.answerNext(MessageAnswer::Cancel);
        f.click("删除按钮2");
        QCOMPARE(f.run.prompter.texts(), QStringList {u"您确定要删除当前凭证编号：  的图片吗？"_qs});
        QCOMPARE(f.run.prompter.shown.first().flags, 33);
        // Cancel keeps the picture; the same click answered with OK removes it below.
        QVERIFY(!f.stored(2, 1).isEmpty());
        f.run.prompter.answerNext(MessageAnswer::Ok);
        f.click("删除按钮2");
        QVERIFY(f.stored(2, 1).isEmpty());
        QVERIFY(!f.stored(3, 1).isEmpty());
        QVERIFY(!f.showsPicture());
    }

    // The pictures of the entry being typed are staged: shown in the journal's small boxes, unstaged by a
    // delete, and stored with the saved entry.
    void picturesOfTheTypedEntryAreStaged()
    {
        Pictures f(1);
        f.open();
        ModalWatcher modals;
        // Runs while the modal window is open. Each add uses one path and two answers, and OK to
        // the question about another picture does not open the chooser again, so the button is
        // clicked a second time.
        const auto add = [&f](QDialog *dialog) {
            f.run.fileChooser.paths.enqueue(f.png);
            f.run.fileChooser.paths.enqueue(f.jpeg);
            f.run.prompter.answerNext(MessageAnswer::Ok);
            f.run.prompter.answerNext(MessageAnswer::Ok); // another
            f.run.prompter.answerNext(MessageAnswer::Ok);
            f.run.prompter.answerNext(MessageAnswer::Cancel); // closes the window
            findControl<QPushButton>(dialog, QStringLiteral("添加按钮5"))->click();
            findControl<QPushButton>(dialog, QStringLiteral("添加按钮5"))->click();
        };
        // The steps are handed over before the click, because the click does not return until the
        // modal window has closed.
        modals.then(add);
        f.control<QToolButton>("凭证图片")->click();
        QCOMPARE(modals.seen, QStringList {u"VoucherPicturesWindow"_qs});
        // Index 0 of the draft is slot 1 of the entry, so the two adds fill indexes 0 and 1.
        QCOMPARE(f.window->model().draft().pictures[0], fileBytes(f.png));
        QCOMPARE(f.window->model().draft().pictures[1], fileBytes(f.jpeg));
        QVERIFY(!f.control<QLabel>("图片框1")->pixmap().isNull());
        QVERIFY(!f.control<QLabel>("图片框2")->pixmap().isNull());
        QVERIFY(f.control<QLabel>("图片框3")->pixmap().isNull());

        // The first staged picture deleted: its box is free again.
        modals.then([&f](QDialog *dialog) {
            // The window opens again on the first staged picture, so the delete acts on index 0.
            // Deleting leaves the window open, hence the reject; without it the click that opened
            // the window would not return.
            f.run.prompter.answerNext(MessageAnswer::Ok);
            findControl<QPushButton>(dialog, QStringLiteral("删除按钮2"))->click();
            dialog->reject();
        });
        f.control<QToolButton>("凭证图片")->click();
        QVERIFY(f.window->model().draft().pictures[0].isEmpty());
        QVERIFY(f.control<QLabel>("图片框1")->pixmap().isNull());

        QComboBox *kinds = f.control<QComboBox>("科目组合框");
        kinds->setCurrentIndex(0);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the test emits it to make the journal react to the kind.
        emit kinds->activated(0);
        f.control<QLineEdit>("金额编辑框")->setText(QStringLiteral("5"));
        f.run.prompter.clear();
        f.control<QPushButton>("保存")->click();
        // One entry from the fixture and the one just saved, which is therefore record 2.
        QCOMPARE(f.period.table().recordCount(), 2);
        // The gap left by the delete is kept: index 1 of the draft goes to slot 2 and does not
        // move up into slot 1.
        QVERIFY(f.stored(2, 1).isEmpty());
        QCOMPARE(f.stored(2, 2), fileBytes(f.jpeg));
        QVERIFY(f.control<QLabel>("图片框2")->pixmap().isNull());
    }

    // A closed entry still shows its pictures but takes no change to them. The status is written
    // straight into the record, so no closing run is needed.
    void closedEntriesKeepTheirPictures()
    {
        Pictures f(1);
        QVERIFY(f.store(1, 1, fileBytes(f.png)));
        f.period.table().gotoRecord(1);
        QVERIFY(f.period.table().writeField(JournalField::Status, entryStatusText(EntryStatus::Closed)));
        f.openPictures(1);
        QVERIFY(f.showsPicture());
        f.run.fileChooser.paths.enqueue(f.jpeg);
        f.click("添加按钮5");
        f.run.prompter.answerNext(MessageAnswer::Ok);
        f.click("删除按钮2");
        // The add is refused at once, while the delete first asks and is refused after the OK.
        // That gives three prompts for two clicks.
        QCOMPARE(f.run.prompter.texts(),
            (QStringList {u"已结账期间的凭证图片不能添加或删除。"_qs, u"您确定要删除当前凭证编号：  的图片吗？"_qs,
                u"已结账期间的凭证图片不能添加或删除。"_qs}));
        QCOMPARE(f.stored(1, 1), fileBytes(f.png));
        QVERIFY(f.stored(1, 2).isEmpty());
    }

    // Sends the shown picture to a printer that writes files, then makes a job fail to see that
    // its error reaches the user.
    void printsTheShownPicture()
    {
        Pictures f(1);
        PdfPrinter printer(f.run.file(QStringLiteral("凭证.pdf")));
        f.run.state->setPrinting(printer);
        f.openPictures(1);
        f.click("按钮5"); // nothing shown: nothing printed
        QVERIFY(printer.documentNames.isEmpty());
        f.add(f.png);
        f.click("按钮5");
        QCOMPARE(printer.files.size(), 1);
        // A PDF file begins with these characters, so the job has produced a document and not just
        // an empty file.
        QVERIFY(fileBytes(printer.files.first()).startsWith("%PDF"));
        // The printer's own error text is expected in the prompt unchanged.
        printer.failNextJob(QStringLiteral("打印机缺纸"));
        f.run.prompter.clear();
        f.click("按钮5");
        QCOMPARE(f.run.prompter.texts(), QStringList {u"打印机缺纸"_qs});
        QCOMPARE(f.run.prompter.shown.first().caption, u"错误"_qs);
    }

    // Switches between scaled, centred and top-left display, checking the label's pixmap and
    // alignment after the clicks.
    void displayModes()
    {
        Pictures f(1);
        f.openPictures(1);
        f.add(f.png);
        auto *box = findControl<QLabel>(f.pictures, QStringLiteral("图片框1"));
        // The test picture measures 60 by 40, so an equal pixmap means it is shown unscaled after
        // being added.
        QCOMPARE(box->pixmap().size(), QSize(60, 40));
        f.click("按钮3");
        QCOMPARE(f.pictures->displayMode(), VoucherPicturesWindow::DisplayMode::Scaled);
        // Just a lower bound is checked, as the exact height depends on the room the box has.
        // Going from 40 to over 300 shows that the picture was enlarged.
        QVERIFY(box->pixmap().height() > 300);
        f.click("按钮2");
        QCOMPARE(box->alignment(), Qt::AlignCenter);
        // Centring also undoes the scaling: the pixmap is back at its own size.
        QCOMPARE(box->pixmap().size(), QSize(60, 40));
        f.click("按钮1");
        QCOMPARE(box->alignment(), Qt::AlignLeft | Qt::AlignTop);
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a source file and not
// in a header.
TOLVANE_TEST(VoucherPicturesTest)
#include "VoucherPicturesTest.moc"
