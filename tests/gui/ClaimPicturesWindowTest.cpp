/*
 * Checks the window that steps through the pictures of one claims account, stages new ones, and
 * deletes, exports or prints the one shown. Pictures lays out an account chained over records 1
 * and 3; a test stores picture files straight into the table's fields, opens the window and clicks
 * its buttons by name. Where the window stands is read as record:field, for example 3:18. Adding
 * goes to the ClaimPictureStaging object and leaves the table alone, while a confirmed delete
 * changes the table at once, so the tests compare both with the bytes of the files.
 */
#include "ledger/ClaimPicturesWindow.h"
#include "ClaimsFile.h"
#include "ControlLookup.h"
#include "FileBytes.h"
#include "TestPictures.h"
#include "TestRegistry.h"
#include "ledger/ClaimPictureStaging.h"
#include "platform/PdfPrinter.h"
#include "store/ClaimAccountRecord.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The receivable 张三 over two records with 李四's head between them (1, full, → 3), and the pictures window
// on it.
class Pictures
{
public:
    // Builds the chain by hand: three records, then a period in the last slot of record 1 to make
    // it full, and 3 as its next record. A QVERIFY that fails in here leaves this constructor, not
    // the test that uses it.
    Pictures()
    {
        QVERIFY(claims.appendRecord(u"1"_qs, u"张三"_qs));
        QVERIFY(claims.appendRecord(u"1"_qs, u"李四"_qs));
        QVERIFY(claims.appendRecord(u"w1"_qs, u"张三"_qs));
        claims.table().gotoRecord(1);
        QVERIFY(claims.table().writeField(ClaimField::period(ClaimField::SlotCount), u"2021年3月6日"_qs));
        QVERIFY(claims.table().writeField(ClaimField::Next, u"3"_qs));
        png = makePicture(run.path(), u"凭证.png"_qs, "PNG");
        jpeg = makePicture(run.path(), u"凭证.jpg"_qs, "JPG", 0xffc08020);
    }
    // The window was given the table and the staging object, so it is deleted before the members
    // are destroyed. The QPointer is null if the window is already gone, and deleting null does
    // nothing.
    ~Pictures() { delete window.data(); }

    // A head of 0 stands for no account found. The kind is passed on as given and need not match
    // the kind stored in the record.
    ClaimPicturesWindow *open(qint64 head = 1, const QString &kind = u"1"_qs)
    {
        window = new ClaimPicturesWindow(*run.state, claims.table(), head, kind, u"张三"_qs, staging);
        window->show();
        return window;
    }
    // Writes past the window, directly into the table. The tests do this before open(), so that
    // the window finds the pictures when it is built.
    void store(qint64 record, int field, const QString &path) const
    {
        claims.table().gotoRecord(record);
        QVERIFY(claims.table().writeField(field, fileBytes(path)));
    }
    // Moves the table's current record as a side effect, as store() does.
    QByteArray stored(qint64 record, int field) const
    {
        claims.table().gotoRecord(record);
        return claims.table().readField(field).toByteArray();
    }
    QPushButton *button(const char *name) const { return findControl<QPushButton>(window, QString::fromUtf8(name)); }
    void click(const char *name) const { button(name)->click(); }
    bool enabled(const char *name) const { return button(name)->isEnabled(); }
    bool showsPicture() const { return !findControl<QLabel>(window, u"图片框1"_qs)->pixmap().isNull(); }
    // Joins record and field into one text, so that a position can be compared in a single step
    // and a whole walk as a list.
    QString at() const
    {
        return QString::number(window->pictures().record()) + u':' + QString::number(window->pictures().field());
    }

    TempRunDirectory run;
    ClaimsFile claims {run};
    ClaimPictureStaging staging;
    QString png;
    QString jpeg;
    QPointer<ClaimPicturesWindow> window;
};

} // namespace

class ClaimPicturesWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // The account label of each kind (a special fund keeps the form's text), and the delete question with it.
    void accountLabelAndDeleteQuestion_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("label");
        QTest::newRow("应收") << u"1"_qs << u"应 收 款 ：张三"_qs;
        QTest::newRow("应付") << u"2"_qs << u"应 付 款 ：张三"_qs;
        QTest::newRow("固定资产") << u"3"_qs << u"固定资产 ：张三"_qs;
        // This kind leaves the name out: the label keeps its own text, and the delete question is
        // built around that text as well.
        QTest::newRow("专项") << u"4"_qs << u"当前凭证编号：  "_qs;
    }
    void accountLabelAndDeleteQuestion()
    {
        QFETCH(QString, kind);
        QFETCH(QString, label);
        Pictures f;
        f.store(1, 9, f.png);
        f.store(1, 10, f.jpeg);
        // Record 1 is stored as kind 1 in each row, so the label must come from the kind handed to
        // the window.
        f.open(1, kind);
        QCOMPARE(f.window->windowTitle(), QString());
        QCOMPARE(findControl<QLabel>(f.window, u"透明标签1"_qs)->text(), label);
        QVERIFY(f.showsPicture());
        // Cancel comes first, to show that the question alone deletes nothing. The same click
        // answered with Ok then empties field 9.
        f.run.prompter.answerNext(MessageAnswer::Cancel);
        f.click("删除按钮2");
        QCOMPARE(f.run.prompter.texts(), QStringList {u"您确定要删除"_qs + label + u"的图片吗？"_qs});
        QCOMPARE(f.run.prompter.shown.first().flags, 33);
        QCOMPARE(f.run.prompter.shown.first().caption, u"询问"_qs);
        QCOMPARE(f.stored(1, 9), fileBytes(f.png));
        f.run.prompter.answerNext(MessageAnswer::Ok);
        f.click("删除按钮2");
        QVERIFY(f.stored(1, 9).isEmpty());
        QCOMPARE(f.stored(1, 10), fileBytes(f.jpeg));
        // The view stays on the emptied field. It does not move on to the picture that is still in
        // field 10.
        QVERIFY(!f.showsPicture());
    }

    // The buttons step through the pictures of both records; each end is told, shown and disables its
    // button. Nothing of the claims file changes.
    void buttonsStepThroughTheChain()
    {
        Pictures f;
        f.store(1, 33, f.png);
        // Record 2 belongs to 李四. The chain runs from 1 to 3, so this picture must not appear in
        // the walk.
        f.store(2, 9, f.png);
        f.store(3, 10, f.jpeg);
        const QByteArray before = f.claims.bytes();
        f.open();
        // The window opens on the first field of the account even though it is empty, and the way
        // back is disabled from the start.
        QCOMPARE(f.at(), u"1:9"_qs);
        QVERIFY(!f.showsPicture());
        QVERIFY(!f.enabled("前按钮1"));
        QVERIFY(f.enabled("后按钮3"));
        QStringList walk;
        for (int i = 0; i < 3; ++i) {
            f.click("后按钮3");
            walk << f.at() + (f.showsPicture() ? u" shown"_qs : QString());
        }
        // The steps skip empty fields between pictures. After the last picture the walk ends on
        // 3:50, an empty field, and that third click brings the message.
        QCOMPARE(walk, (QStringList {u"1:33 shown"_qs, u"3:10 shown"_qs, u"3:50"_qs}));
        QCOMPARE(f.run.prompter.texts(), QStringList {u"提示：已到尾纪录。"_qs});
        QCOMPARE(f.run.prompter.shown.first().flags, 0);
        QVERIFY(!f.enabled("后按钮3"));
        QVERIFY(f.enabled("前按钮1"));
        f.run.prompter.clear();
        walk.clear();
        for (int i = 0; i < 3; ++i) {
            f.click("前按钮1");
            walk << f.at();
        }
        // Going back visits the two pictures again and ends on 1:9, empty like the other end,
        // where the first-record message appears.
        QCOMPARE(walk, (QStringList {u"3:10"_qs, u"1:33"_qs, u"1:9"_qs}));
        QCOMPARE(f.run.prompter.texts(), QStringList {u"提示：已到首纪录。"_qs});
        QVERIFY(!f.enabled("前按钮1"));
        QVERIFY(f.enabled("后按钮3"));
        QCOMPARE(f.claims.bytes(), before);
    }

    // Two adds fill the claims window's two slots; a third stages nothing and only asks. Nothing is
    // written to the claims file, and Cancel on the question closes the window.
    void addStagesForTheNextClaimsEntry()
    {
        Pictures f;
        const QByteArray before = f.claims.bytes();
        f.open();
        // The three files are png, jpeg, png: if the third add replaced anything, one of the two
        // staged pictures would no longer match.
        for (const QString &path : {f.png, f.jpeg, f.png}) {
            f.run.fileChooser.paths.enqueue(path);
            f.click("添加按钮5");
        }
        // Five messages for three adds: the first two report success and then ask whether to go
        // on, the third just asks.
        QCOMPARE(f.run.prompter.texts(),
            (QStringList {u"图片添加成功。"_qs, u"继续添加的图片吗？"_qs, u"图片添加成功。"_qs,
                u"继续添加的图片吗？"_qs, u"继续添加的图片吗？"_qs}));
        QCOMPARE(f.run.prompter.shown.first().flags, 0);
        QCOMPARE(f.run.prompter.shown.at(1).flags, 33);
        QCOMPARE(f.run.prompter.shown.at(1).caption, u"询问"_qs);
        QCOMPARE(f.run.fileChooser.filters.first(), u"图像文件(*..)|*.jpg;*.bmp;*.gif;*.png|所有文件(*.*)|*.*"_qs);
        QCOMPARE(f.staging.picture(1), fileBytes(f.png));
        QCOMPARE(f.staging.picture(2), fileBytes(f.jpeg));
        // Adding does not move the view, and the window stays open as long as the question is not
        // answered with Cancel.
        QCOMPARE(f.at(), u"1:9"_qs);
        QVERIFY(f.window->isVisible());

        QCOMPARE(f.claims.bytes(), before);
        f.run.fileChooser.paths.enqueue(f.png);
        f.run.prompter.answerNext(MessageAnswer::Cancel);
        f.click("添加按钮5");
        QVERIFY(!f.window->isVisible());
        // Closing this way ends the dialog as rejected, although the staged pictures are meant to
        // be used afterwards.
        QCOMPARE(f.window->result(), int(QDialog::Rejected));
    }

    // A file that cannot be staged is told and nothing is staged; a cancelled dialog changes nothing.
    void refusedFilesStageNothing_data() { refusedPictureRows(); }
    void refusedFilesStageNothing()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        Pictures f;
        const QString path = makeRefusedPicture(f.run.path(), file);
        f.open();
        f.run.fileChooser.paths.enqueue(path);
        f.click("添加按钮5");
        // A row without a message is the cancelled dialog, which must pass in silence. The other
        // rows expect exactly one message, naming what was refused.
        if (message.isEmpty()) {
            QVERIFY(f.run.prompter.shown.isEmpty());
        } else {
            QCOMPARE(f.run.prompter.shown.size(), 1);
            QCOMPARE(f.run.prompter.lastText(), refusalOf(message, path));
            QCOMPARE(f.run.prompter.shown.first().flags, 0);
            QCOMPARE(f.run.prompter.shown.first().caption, u"提示"_qs);
        }
        QVERIFY(f.staging.picture(1).isEmpty());
        QVERIFY(f.staging.picture(2).isEmpty());
        QVERIFY(f.window->isVisible());
    }

    // Without an account found there is nothing to show or change; pictures can still be chosen for the
    // account the claims window adds next.
    void noAccountActsOnNothing()
    {
        Pictures f;
        // Record 1 holds a picture that would show if a head of 0 were taken for the first record.
        f.store(1, 9, f.png);
        f.open(0);
        // Stepping, deleting, exporting and printing need an account. Adding and the three display
        // modes stay available.
        for (const char *name : {"前按钮1", "后按钮3", "删除按钮2", "按钮5", "按钮4"})
            QVERIFY2(!f.enabled(name), name);
        for (const char *name : {"添加按钮5", "按钮1", "按钮3", "按钮2"})
            QVERIFY2(f.enabled(name), name);
        QVERIFY(!f.showsPicture());
        f.run.fileChooser.paths.enqueue(f.png);
        f.click("添加按钮5");
        QCOMPARE(f.staging.picture(1), fileBytes(f.png));
        QCOMPARE(f.stored(1, 9), fileBytes(f.png));
    }

    // A chain the claims ledger cannot follow is told at opening, and nothing of it is shown or changed.
    void aBrokenChainIsTold()
    {
        Pictures f;
        f.store(1, 9, f.png);
        f.claims.table().gotoRecord(1);
        // Replaces the link to record 3 that the fixture wrote. The table has three records, so 9
        // leads nowhere.
        QVERIFY(f.claims.table().writeField(ClaimField::Next, u"9"_qs));
        f.open();
        QCOMPARE(f.run.prompter.texts(), QStringList {u"权债账户的第1笔记录的下接“9”不是它后面的记录号。"_qs});
        QCOMPARE(f.run.prompter.shown.first().flags, int(MessageFlag::IconStop));
        QCOMPARE(f.run.prompter.shown.first().caption, u"错误"_qs);
        QVERIFY(!f.showsPicture());
        for (const char *name : {"前按钮1", "后按钮3", "删除按钮2", "按钮5", "按钮4"})
            QVERIFY2(!f.enabled(name), name);
        // Staging does not depend on the chain, so adding stays possible while the buttons that
        // need the account are off.
        QVERIFY(f.enabled("添加按钮5"));
    }

    void displayModeButtons()
    {
        Pictures f;
        f.store(1, 9, f.png);
        f.open();
        auto *box = findControl<QLabel>(f.window, u"图片框1"_qs);
        f.click("按钮3");
        QCOMPARE(f.window->displayMode(), QtPictureBox::Mode::Scaled);
        // The picture is 60 by 40, so a height above 300 shows that scaling enlarges it to the
        // box. The centred mode below brings back its own size.
        QVERIFY(box->pixmap().height() > 300);
        f.click("按钮2");
        QCOMPARE(f.window->displayMode(), QtPictureBox::Mode::Centred);
        QCOMPARE(box->pixmap().size(), QSize(60, 40));
        f.click("按钮1");
        QCOMPARE(f.window->displayMode(), QtPictureBox::Mode::TopLeft);
        QCOMPARE(box->alignment(), Qt::AlignLeft | Qt::AlignTop);
    }

    // Export writes the shown picture's bytes and says so only then; an empty field is refused before any
    // dialog, a failed write is told. Print prints the shown picture.
    void exportAndPrintTheShownPicture()
    {
        Pictures f;
        // The account's one picture sits in record 3. The window therefore opens on an empty
        // field, and a single step forward reaches it.
        f.store(3, 18, f.jpeg);
        PdfPrinter printer(f.run.file(u"凭证.pdf"_qs));
        f.run.state->setPrinting(printer);
        f.open();
        f.click("按钮5");
        QCOMPARE(f.run.prompter.texts(), QStringList {u"当前没有图片，不能导出。"_qs});
        // No dialog title was recorded, so the refusal came before a file was asked for.
        QVERIFY(f.run.fileChooser.titles.isEmpty());
        f.click("按钮4");
        QVERIFY(printer.files.isEmpty());

        f.click("后按钮3");
        QCOMPARE(f.at(), u"3:18"_qs);
        f.run.prompter.clear();
        // The folder does not exist, so the file cannot be created and the export has to report a
        // failure instead of success.
        f.run.fileChooser.paths.enqueue(f.run.file(u"没有的文件夹/导出.jpg"_qs));
        f.click("按钮5");
        QCOMPARE(f.run.prompter.shown.size(), 1);
        QVERIFY2(f.run.prompter.lastText().startsWith(u"图片导出失败："_qs), qPrintable(f.run.prompter.lastText()));
        QCOMPARE(f.run.prompter.shown.first().caption, u"错误"_qs);

        f.run.prompter.clear();
        // The extension differs from the picture's format on purpose: the stored bytes are written
        // out as they are, not converted to suit the name.
        const QString exported = f.run.file(u"导出.bin"_qs);
        f.run.fileChooser.paths.enqueue(exported);
        f.click("按钮5");
        QCOMPARE(f.run.prompter.texts(), QStringList {u"图片导出成功！"_qs});
        QCOMPARE(f.run.prompter.shown.first().flags, int(MessageFlag::IconInformation));
        QCOMPARE(f.run.prompter.shown.first().caption, u"提示"_qs);
        QCOMPARE(fileBytes(exported), fileBytes(f.jpeg));

        f.click("按钮4");
        QCOMPARE(printer.files.size(), 1);
        // A PDF file starts with %PDF, which shows that the print job really produced a document.
        QVERIFY(fileBytes(printer.files.first()).startsWith("%PDF"));
    }
};

TOLVANE_TEST(ClaimPicturesWindowTest)
#include "ClaimPicturesWindowTest.moc"
