#include "FormChecks.h"
#include "TestRegistry.h"

#include <QLineEdit>

using namespace tolvane::test;

// A test that asks for a control the window lacks fails by itself instead of ending the run.
class ControlLookupTest : public QObject
{
    Q_OBJECT
private slots:
    void missingControlFailsOnlyItsFunction()
    {
        QWidget window;
        QEXPECT_FAIL("", "the window has no such control", Continue);
        QLineEdit *box = controlOf<QLineEdit>(&window, "无此控件");
        QVERIFY(box);
        box->setText(QStringLiteral("1"));
        QVERIFY(box->objectName().isEmpty());
    }
};
TOLVANE_TEST(ControlLookupTest)

#include "ControlLookupTest.moc"
