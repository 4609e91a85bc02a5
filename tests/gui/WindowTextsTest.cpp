#include "FakeJournal.h"
#include "FormChecks.h"
#include "JournalPeriod.h"
#include "TestRegistry.h"
#include "books/AddBankAccountWindow.h"
#include "books/AddUserWindow.h"
#include "books/BankAccountChoiceWindow.h"
#include "books/BankAccountsWindow.h"
#include "books/BookChooserWindow.h"
#include "books/ChangePasswordWindow.h"
#include "books/DeletePeriodWindow.h"
#include "books/DeleteUserWindow.h"
#include "books/NewBookWindow.h"
#include "books/NewPeriodWindow.h"
#include "books/SignIn.h"
#include "books/SignInWindow.h"
#include "books/UserAccounts.h"
#include "closing/OpeningAdjustWindow.h"
#include "journal/JournalWindow.h"
#include "store/PasswordDigest.h"

#include <QPointer>
#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QString book = QStringLiteral("测试账套");

// A run directory with a book and its open period; any of the built windows opens on it. The user windows
// find a second user and the administrator signed in.
class Windows
{
public:
    Windows()
    {
        run.state->currentBookName = book;
        run.state->currentPeriodName = QStringLiteral("2021年3月1日");
        journal.periodPath = period.path();
    }
    ~Windows()
    {
        delete window.data();
        delete run.state->bookChooserWindow.data();
    }
    Windows(const Windows &) = delete;
    Windows &operator=(const Windows &) = delete;

    QWidget *open(const QString &kind)
    {
        AppState &state = *run.state;
        const auto none = [](const QString &) {};
        if (kind == QLatin1String("SignInWindow"))
            window = new SignInWindow(state);
        else if (kind == QLatin1String("AddUserWindow"))
            window = new AddUserWindow(state);
        else if (kind == QLatin1String("ChangePasswordWindow"))
            window = new ChangePasswordWindow(state);
        else if (kind == QLatin1String("DeleteUserWindow"))
            window = new DeleteUserWindow(state);
        else if (kind == QLatin1String("BookChooserWindow"))
            window = BookChooserWindow::load(state);
        else if (kind == QLatin1String("DeletePeriodWindow"))
            window = new DeletePeriodWindow(state, book, state.currentPeriodName);
        else if (kind == QLatin1String("NewBookWindow"))
            window = new NewBookWindow(state);
        else if (kind == QLatin1String("NewPeriodWindow"))
            window = new NewPeriodWindow(state, book);
        else if (kind == QLatin1String("AddBankAccountWindow"))
            window = new AddBankAccountWindow(state, book, none);
        else if (kind == QLatin1String("BankAccountsWindow"))
            window = new BankAccountsWindow(state, journal, none);
        else if (kind == QLatin1String("BankAccountChoiceWindow"))
            window = new BankAccountChoiceWindow(state, {QStringLiteral("工行"), QStringLiteral("农行")},
                {QStringLiteral("10.00"), QStringLiteral("20.00")});
        else if (kind == QLatin1String("OpeningAdjustWindow"))
            window = new OpeningAdjustWindow(state, journal);
        else if (kind == QLatin1String("JournalWindow"))
            window = new JournalWindow(state);
        if (!window)
            qFatal("no window %s", qPrintable(kind));
        window->show();
        return window;
    }

    void addUsers()
    {
        QCOMPARE(SignIn::prepareUserStore(*run.state), SignIn::StoreStart::Ready);
        QVERIFY(storeAddedUserDigest(*run.state, QStringLiteral("出纳"), passwordDigest(QStringLiteral("1"))));
        run.state->userNames << QStringLiteral("出纳");
        run.state->currentUser = run.state->userNames.constFirst();
    }

    TempRunDirectory run;
    JournalPeriod period {run};
    FakeJournal journal;
    QPointer<QWidget> window;
};

const QStringList builtWindows {"SignInWindow", "AddUserWindow", "ChangePasswordWindow", "DeleteUserWindow",
    "BookChooserWindow", "DeletePeriodWindow", "NewBookWindow", "NewPeriodWindow", "AddBankAccountWindow",
    "BankAccountsWindow", "BankAccountChoiceWindow", "OpeningAdjustWindow", "JournalWindow"};

} // namespace

// Every caption, button, label, check box, menu item and column title of the built windows reads exactly as
// the forms give it; a mnemonic appears only where the form's own text has one. Every control has a name for
// screen readers.
class WindowTextsTest : public QObject
{
    Q_OBJECT
private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("SignInWindow") << "SignInWindow"
                                      << QStringList {"window=Tolvane", "透明标签1=用户姓名",
                                             "用户组合框:label=用户姓名", "透明标签2=用户口令",
                                             "口令编辑框:label=用户口令", "选择框1=记住密码",
                                             "透明标签4=（初始：6173）", "登录按钮=登  录(&I)", "取消按钮=取  消(&X)"};
        QTest::newRow("AddUserWindow") << "AddUserWindow"
                                       << QStringList {"window=添加新用户", "透明标签1=用户名",
                                              "用户编辑框:label=用户名", "口令编辑框:label=输入口令",
                                              "复核口令编辑框:label=复核口令", "确定按钮=确   定", "取消按钮=取   消"};
        QTest::newRow("ChangePasswordWindow")
            << "ChangePasswordWindow"
            << QStringList {"window=修改用户口令", "用户编辑框:label=用户名", "原口令编辑框:label=原口令",
                   "新口令编辑框:label=新口令", "复核口令编辑框:label=复核口令", "确定按钮=确   定",
                   "取消按钮=取   消"};
        QTest::newRow("DeleteUserWindow") << "DeleteUserWindow"
                                          << QStringList {"window=删除用户", "透明标签1=请选择要删除的用户",
                                                 "删除按钮=删  除(&D)", "取消按钮=取  消(&X)"};
        QTest::newRow("BookChooserWindow")
            << "BookChooserWindow"
            << QStringList {"window=Tolvane", "标签3=选择操作账套：", "列表框1:label=选择操作账套：",
                   "标签2=选择账务期间：", "列表框2:label=选择账务期间：", "打开按钮=打  开",
                   "menu:账套管理=新建账套|删除账套|新建期间|删除期间|退出系统",
                   "menu:用户配置=重登录|-|添加用户|删除用户|-|修改口令|-|备份用户信息|还原用户信息"};
        QTest::newRow("DeletePeriodWindow")
            << "DeletePeriodWindow"
            << QStringList {"window=删除期间", "编辑框1:label=账套名称：", "单位编辑框:label=单位名称：",
                   "上期现金结余编辑框:label=现金初额：", "上期银行结余编辑框:label=银行初额：",
                   "日期框1:label=开始日期：", "删除按钮=删  除", "关闭按钮=关  闭"};
        QTest::newRow("NewBookWindow") << "NewBookWindow"
                                       << QStringList {"window=新建账套", "日期框1:label=初始日期：",
                                              "编辑框2:label=第", "编辑框1:label=账套名称：",
                                              "单位编辑框:label=单位名称：", "上期现金结余编辑框:label=现金初额：",
                                              "上期银行结余编辑框:label=银行初额：", "多账户=银行多账户",
                                              "新建账套按钮=新建账套", "按钮2=关  闭"};
        QTest::newRow("NewPeriodWindow") << "NewPeriodWindow"
                                         << QStringList {"window=新建期间", "编辑框1:label=账套名称：",
                                                "单位编辑框:label=单位名称：", "上期现金结余编辑框:label=现金初额：",
                                                "上期银行结余编辑框:label=银行初额：", "日期框1:label=开始日期：",
                                                "编辑框2:label=第", "多账户=银行多账户", "新建期间按钮=新建期间",
                                                "按钮2=关  闭"};
        QTest::newRow("AddBankAccountWindow") << "AddBankAccountWindow"
                                              << QStringList {"编辑框1:label=期初余额（元）：",
                                                     "添加银行账户按钮1=添  加", "按钮3=删  除", "按钮2=关  闭"};
        QTest::newRow("BankAccountsWindow") << "BankAccountsWindow"
                                            << QStringList {"编辑框1:label=期初余额（元）：", "按钮1=添  加",
                                                   "按钮4=调  整", "按钮3=删  除", "按钮2=关  闭"};
        QTest::newRow("BankAccountChoiceWindow") << "BankAccountChoiceWindow"
                                                 << QStringList {"透明标签1=银 行 账 户", "透明标签2=当 前 余 额",
                                                        "透明标签3=选  择", "选择银行帐号按钮1=确  定", "按钮2=取  消"};
        QTest::newRow("OpeningAdjustWindow")
            << "OpeningAdjustWindow"
            << QStringList {"window=期初调整", "标签4=账套名称：", "编辑框1:label=账套名称：", "标签5=单位名称：",
                   "标签6=现金初额：", "标签7=银行初额：", "多账户=银行多账户", "标签8=开始日期：", "标签2=第",
                   "标签1=期", "调整按钮=调  整", "按钮2=关  闭"};
        QTest::newRow("JournalWindow")
            << "JournalWindow"
            << QStringList {"window= Tolvane", "工具条按钮0=登账核准", "工具条按钮1=查阅统计",
                   "工具条按钮1:tip=台账查阅", "工具条按钮2=期末结账", "工具条按钮3=反结账", "工具条按钮5=打印",
                   "工具条按钮6=Excle导入", "工具条按钮6:tip=Excle台账导入系统", "工具条按钮7=导出Excel",
                   "工具条按钮7:tip=文件导出Excel格式", "工具条按钮8=设置维护", "工具条按钮10=资产权债",
                   "工具条按钮10:tip=资产权债管理", "工具条按钮11=财务公示", "工具条按钮12=退出账务",
                   "menu:账务处理=登帐核准|台账查阅|期末结账|反结账|导入Excle|退出系统",
                   "menu:系统维护=期初调整|事由摘要|数据备份|恢复数据", "menu:帮助=关于|小经验", "托盘=退出|账务",
                   "分组框1= 账 务 处 理", "标签1=科目名称：", "科目组合框:label=科目名称：", "标签4=时    间：",
                   "日期框1:label=时    间：", "标签2=事    由：", "事由组合框:label=事    由：", "摘要库=摘要库",
                   "标签3=金    额：", "金额编辑框:label=金    额：", "超级按钮1=计算器", "标签13=编    号：",
                   "债权债务=债权债务固定资产", "凭证图片=凭证图片", "标签15=大    写：", "保存=保  存", "修改=修  改",
                   "删除=删  除", "新增=新  增", "分组框2=  即 时 信 息 播 报", "标签8=现金收入：", "标签5=银行收入：",
                   "标签6=现金支出：", "标签10=银行支出：", "标签9=现金结余：", "标签12=银行结余：",
                   "分组框3= 上 期 结 余", "标签11=现金余额：", "标签7=银行余额：",
                   "超级列表框1=编 号|        事          由|现金收入  |现金支出  |"
                   "现金余额    |银行收入  |银行支出  |银行余额    |日          期|"
                   "备      注",
                   "首页按钮=首  页", "上一页按钮=上一页", "下一页按钮=下一页", "尾页按钮=尾  页", "跳到按钮=跳到",
                   "每页显示透明标签=每页显示："};
    }

    void texts()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, texts);
        Windows windows;
        QCOMPARE(shownLines(windows.open(kind), texts), texts);
    }

    // Every box, list, button and tick box is announced by a name: its label's text where it has a label.
    void everyControlHasAName_data()
    {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : builtWindows)
            QTest::newRow(qPrintable(kind)) << kind;
    }

    void everyControlHasAName()
    {
        QFETCH(QString, kind);
        Windows windows;
        QCOMPARE(unnamedControls(windows.open(kind)).join(QStringLiteral(", ")), QString());
    }

    // Without mnemonics the keys are Tab, Enter on the window's default button and Esc, which closes.
    void enterAndEscape_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("defaultButton");
        QTest::newRow("AddUserWindow") << "AddUserWindow"
                                       << "确定按钮";
        QTest::newRow("ChangePasswordWindow") << "ChangePasswordWindow"
                                              << "确定按钮";
        QTest::newRow("DeleteUserWindow") << "DeleteUserWindow"
                                          << "取消按钮";
        QTest::newRow("DeletePeriodWindow") << "DeletePeriodWindow"
                                            << "关闭按钮";
        QTest::newRow("NewBookWindow") << "NewBookWindow"
                                       << "新建账套按钮";
        QTest::newRow("NewPeriodWindow") << "NewPeriodWindow"
                                         << "新建期间按钮";
        QTest::newRow("AddBankAccountWindow") << "AddBankAccountWindow"
                                              << "添加银行账户按钮1";
        QTest::newRow("BankAccountsWindow") << "BankAccountsWindow"
                                            << "按钮1";
        QTest::newRow("BankAccountChoiceWindow") << "BankAccountChoiceWindow"
                                                 << "选择银行帐号按钮1";
        QTest::newRow("OpeningAdjustWindow") << "OpeningAdjustWindow"
                                             << "调整按钮";
    }

    void enterAndEscape()
    {
        QFETCH(QString, kind);
        QFETCH(QString, defaultButton);
        Windows windows;
        QWidget *window = windows.open(kind);
        QStringList defaults;
        for (const QPushButton *button : window->findChildren<QPushButton *>())
            if (button->isDefault())
                defaults << button->objectName();
        QCOMPARE(defaults.join(u','), defaultButton);
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    }
};

TOLVANE_TEST(WindowTextsTest)
#include "WindowTextsTest.moc"
