#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "books/AddBankAccountWindow.h"
#include "books/NewBookWindow.h"
#include "books/NewPeriodWindow.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace tolvane;
using namespace tolvane::test;

// The balance boxes show an amount text once they lose the focus.
class AmountBoxesTest : public QObject
{
    Q_OBJECT
private slots:
    void lostFocusFormatsTheAmount_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        const QList<std::pair<QString, QString>> boxes {
            {QStringLiteral("NewBookWindow"), QStringLiteral("上期现金结余编辑框")},
            {QStringLiteral("NewBookWindow"), QStringLiteral("上期银行结余编辑框")},
            {QStringLiteral("NewPeriodWindow"), QStringLiteral("上期现金结余编辑框")},
            {QStringLiteral("NewPeriodWindow"), QStringLiteral("上期银行结余编辑框")},
            {QStringLiteral("AddBankAccountWindow"), QStringLiteral("编辑框1")}};
        const QList<std::pair<QString, QString>> texts {{QStringLiteral("12.5"), QStringLiteral("12.50")},
            {QStringLiteral("abc"), QStringLiteral("0.00")}, {QStringLiteral("1,234.567"), QStringLiteral("1234.57")}};
        for (const auto &[window, box] : boxes)
            for (const auto &[typed, shown] : texts)
                QTest::newRow(qPrintable(window + u' ' + box + u' ' + typed)) << window << box << typed << shown;
    }

    void lostFocusFormatsTheAmount()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TempRunDirectory run;
        std::unique_ptr<QDialog> dialog;
        if (window == QStringLiteral("NewBookWindow"))
            dialog = std::make_unique<NewBookWindow>(*run.state);
        else if (window == QStringLiteral("NewPeriodWindow"))
            dialog = std::make_unique<NewPeriodWindow>(*run.state, QStringLiteral("帐"));
        else
            dialog = std::make_unique<AddBankAccountWindow>(*run.state, QStringLiteral("帐"), nullptr);
        auto *edit = dialog->findChild<QLineEdit *>(box);
        QVERIFY(edit);
        edit->setText(typed);
        QFocusEvent lost(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &lost);
        QCOMPARE(edit->text(), shown);
    }
};

TOLVANE_TEST(AmountBoxesTest)
#include "AmountBoxesTest.moc"
