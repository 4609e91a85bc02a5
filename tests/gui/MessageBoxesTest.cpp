#include "FormChecks.h"
#include "ModalWatcher.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "app/AppState.h"
#include "books/BookChooserWindow.h"
#include "platform/IniFile.h"
#include "platform/QtPrompter.h"
#include "store/RunPaths.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Holds back every request to leave the message loop that does not come from the program's own end, and
// counts them: a window that closes must never end the program by itself.
class QuitWatch : public QObject
{
public:
    QuitWatch() { qApp->installEventFilter(this); }
    ~QuitWatch() override { qApp->removeEventFilter(this); }

    int requests = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::Quit) {
            ++requests;
            return true;
        }
        return false;
    }
};

void pressButton(QDialog *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no button ") + text));
}

} // namespace

class MessageBoxesTest : public QObject
{
    Q_OBJECT
private slots:
    // The first start: the chooser is still hidden behind the new book window when the bank accounts window
    // asks its question and then says that the account was added. Real message boxes, closed one after the
    // other, inside the program's own message loop.
    void twoBoxesInARowWhileTheChooserIsHidden()
    {
        TempRunDirectory run;
        QtPrompter prompter;
        AppState state(run.path(), prompter, run.fileChooser, run.clock);
        QuitWatch quits;
        ModalWatcher modals;
        QStringList boxes;
        QStringList boxParents; // by class, since the windows are gone when they are compared
        const auto answerBox = [&boxes, &boxParents](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            QVERIFY(box);
            boxes << box->text();
            const QWidget *parent = box->parentWidget();
            boxParents << (parent ? QString::fromLatin1(parent->metaObject()->className()) : QStringLiteral("none"));
            pressButton(box, QStringLiteral("确定"));
        };
        bool chooserHidden = false;
        modals.then([&chooserHidden, &state](QDialog *newBook) {
            chooserHidden = !qobject_cast<QWidget *>(state.bookChooserWindow.data())->isVisible();
            controlOf<QLineEdit>(newBook, "编辑框1")->setText(QStringLiteral("帐"));
            controlOf<QPushButton>(newBook, "多账户")->click();
        });
        modals.then([](QDialog *accounts) {
            controlOf<QComboBox>(accounts, "银行组合框")->setEditText(QStringLiteral("ICBC"));
            controlOf<QLineEdit>(accounts, "编辑框1")->setText(QStringLiteral("10000"));
            controlOf<QPushButton>(accounts, "添加银行账户按钮1")->click();
        });
        modals.then(answerBox);
        modals.then(answerBox);

        QTimer::singleShot(0, [&state] {
            BookChooserWindow::load(state);
            QCoreApplication::exit(0);
        });
        QApplication::exec();
        delete state.bookChooserWindow.data();

        QVERIFY(chooserHidden);
        QCOMPARE(boxes,
            (QStringList {
                QStringLiteral("‘ICBC’的余额10000.00元,确定要添加吗？"), QStringLiteral("ICBC账号添加成功。")}));
        QCOMPARE(quits.requests, 0);
        QCOMPARE(boxParents, QStringList(2, QStringLiteral("tolvane::AddBankAccountWindow")));
        QCOMPARE(IniFile::readValue(RunPaths(run.path()).bookSettingsPath(QStringLiteral("帐")), QStringLiteral("csj"),
                     QStringLiteral("8"), QString()),
            QStringLiteral("ICBC,"));
    }
};

TOLVANE_TEST(MessageBoxesTest)
#include "MessageBoxesTest.moc"
