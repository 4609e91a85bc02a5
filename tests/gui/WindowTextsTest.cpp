/*
 * Opens the program's windows one at a time by class name and checks their wording, the names of
 * their controls and their keyboard use. A helper prepares a run directory, a period and the
 * application state, then builds and shows the window asked for. The three tests are table driven:
 * a data function names the window and what is expected, and the test body builds a fresh helper
 * for that row. A window's name therefore has to be spelled the same in the helper's chain of
 * comparisons, in the list of built windows and in the rows.
 */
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
#include "closing/AboutWindow.h"
#include "closing/BackupWindow.h"
#include "closing/CalculatorWindow.h"
#include "closing/ExcelImportWindow.h"
#include "closing/OpeningAdjustWindow.h"
#include "closing/RestoreWindow.h"
#include "closing/TipsWindow.h"
#include "journal/JournalModel.h"
#include "journal/JournalWindow.h"
#include "journal/ReasonPhrasesWindow.h"
#include "journal/VoucherPicturesWindow.h"
#include "store/PasswordDigest.h"

#include <QPointer>

#include <QTest>
#include <memory>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Used both as the current book in the state and as the argument of windows that are told their
// book, so the two agree.
const QString book = QStringLiteral("测试账套");

// A run directory with a book and its open period; any of the built windows opens on it. The user windows
// find a second user and the administrator signed in.
class Windows
{
public:
    // The state and the fake journal are filled here, before a window exists, because windows are
    // handed them on construction.
    Windows()
    {
        run.state->currentBookName = book;
        run.state->currentPeriodName = QStringLiteral("2021年3月1日");
        journal.periodPath = period.path();
    }
    // Runs before the members are destroyed, so the windows go while the state, period and models
    // they were given still exist. If the window is the book chooser, both pointers may name one
    // object; the first delete then clears the other QPointer and the second does nothing.
    ~Windows()
    {
        delete window.data();
        delete run.state->bookChooserWindow.data();
    }
    // The destructor deletes the window, so a copy would lead to a second owner of it.
    Windows(const Windows &) = delete;
    Windows &operator=(const Windows &) = delete;

    // Builds the window whose class name is given, shows it and returns it; this object stays the
    // owner. A new window needs a branch here before a row can name it. Meant for one call per
    // object, since a second would replace the pointer to the first window.
    QWidget *open(const QString &kind)
    {
        AppState &state = *run.state;
        // Stands in for the callback that the bank account windows require; these tests do not
        // look at what it is told.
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
        else if (kind == QLatin1String("CalculatorWindow"))
            window = new CalculatorWindow(state);
        else if (kind == QLatin1String("AboutWindow"))
            window = new AboutWindow;
        else if (kind == QLatin1String("TipsWindow"))
            window = new TipsWindow;
        else if (kind == QLatin1String("ReasonPhrasesWindow"))
            window = new ReasonPhrasesWindow(state);
        else if (kind == QLatin1String("VoucherPicturesWindow")) {
            // The window is given the model by reference, so the model is kept in a member that
            // lives longer than the window instead of in a local of this branch.
            journalModel = std::make_unique<JournalModel>(state.periodTable, period.path());
            window = new VoucherPicturesWindow(state, *journalModel, {});
        } else if (kind == QLatin1String("BackupWindow"))
            window = new BackupWindow(state);
        else if (kind == QLatin1String("RestoreWindow"))
            window = new RestoreWindow(state);
        else if (kind == QLatin1String("ExcelImportWindow"))
            window = new ExcelImportWindow(state, [](const LedgerRow &) { return false; });
        // Reached when no branch knows the name, or when the book chooser's load gives no window.
        // qFatal ends the whole run with the name, instead of letting the next line use a null
        // pointer.
        if (!window)
            qFatal("no window %s", qPrintable(kind));
        // Shown here because the keyboard test later judges by visibility whether Escape has
        // closed the window.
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

    // Declared first because the period is built from it. Members are destroyed in reverse order,
    // so the run directory outlives the period, the journal and the model.
    TempRunDirectory run;
    JournalPeriod period {run};
    FakeJournal journal;
    std::unique_ptr<JournalModel> journalModel;
    // A QPointer, so that a window that has already been deleted leaves null here and is not
    // deleted twice.
    QPointer<QWidget> window;
};

// The rows of the control name test come from this list. The text and keyboard tests keep their
// own rows, so a window added here alone is not covered by them.
const QStringList builtWindows {u"SignInWindow"_qs, u"AddUserWindow"_qs, u"ChangePasswordWindow"_qs,
    u"DeleteUserWindow"_qs, u"BookChooserWindow"_qs, u"DeletePeriodWindow"_qs, u"NewBookWindow"_qs,
    u"NewPeriodWindow"_qs, u"AddBankAccountWindow"_qs, u"BankAccountsWindow"_qs, u"BankAccountChoiceWindow"_qs,
    u"OpeningAdjustWindow"_qs, u"JournalWindow"_qs, u"CalculatorWindow"_qs, u"AboutWindow"_qs, u"TipsWindow"_qs,
    u"ReasonPhrasesWindow"_qs, u"VoucherPicturesWindow"_qs, u"BackupWindow"_qs, u"RestoreWindow"_qs,
    u"ExcelImportWindow"_qs};

} // namespace

// Every caption, button, label, check box, menu item and column title of the built windows reads exactly as
// the forms give it; a mnemonic appears only where the form's own text has one. Every control has a name for
// screen readers.
class WindowTextsTest : public QObject
{
    Q_OBJECT
private slots:
    // An expected line reads name=text. The form name:label gives the text that labels a control,
    // name:tip a tool tip, and window the title. A menu line joins its items with a bar and writes
    // a separator as a dash. Spaces inside captions are part of the text and must match exactly.
    void texts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("texts");
        // The combo box and the password box take their names from the visible labels beside them,
        // so those texts appear twice: once as the label's own line and once as the control's. The
        // two buttons carry mnemonics, written with an ampersand.
        QTest::newRow("SignInWindow") << "SignInWindow"
                                      << QStringList {u"window=Tolvane"_qs, u"透明标签1=用户姓名"_qs,
                                             u"用户组合框:label=用户姓名"_qs, u"透明标签2=用户口令"_qs,
                                             u"口令编辑框:label=用户口令"_qs, u"选择框1=记住密码"_qs,
                                             u"透明标签4=（初始：6173）"_qs, u"登录按钮=登  录(&I)"_qs,
                                             u"取消按钮=取  消(&X)"_qs};
        // The captions of the buttons have three spaces between their characters and no mnemonic,
        // unlike the two spaces and the ampersand in the sign-in window.
        QTest::newRow("AddUserWindow") << "AddUserWindow"
                                       << QStringList {u"window=添加新用户"_qs, u"透明标签1=用户名"_qs,
                                              u"用户编辑框:label=用户名"_qs, u"口令编辑框:label=输入口令"_qs,
                                              u"复核口令编辑框:label=复核口令"_qs, u"确定按钮=确   定"_qs,
                                              u"取消按钮=取   消"_qs};
        // The window has both an old and a new password box, and the box for repeating the
        // password goes by the new one's wording, so each label has to be tied to the right box.
        QTest::newRow("ChangePasswordWindow")
            << "ChangePasswordWindow"
            << QStringList {u"window=修改用户口令"_qs, u"用户编辑框:label=用户名"_qs, u"原口令编辑框:label=原口令"_qs,
                   u"新口令编辑框:label=新口令"_qs, u"复核口令编辑框:label=复核口令"_qs, u"确定按钮=确   定"_qs,
                   u"取消按钮=取   消"_qs};
        // One of the windows whose buttons do have mnemonics: D deletes and X cancels.
        QTest::newRow("DeleteUserWindow") << "DeleteUserWindow"
                                          << QStringList {u"window=删除用户"_qs, u"透明标签1=请选择要删除的用户"_qs,
                                                 u"删除按钮=删  除(&D)"_qs, u"取消按钮=取  消(&X)"_qs};
        // Both menus are read in full. The first has five items and no separator; the second has
        // six items in four groups, so three dashes are expected between them.
        QTest::newRow("BookChooserWindow")
            << "BookChooserWindow"
            << QStringList {u"window=Tolvane"_qs, u"标签3=选择操作账套："_qs, u"列表框1:label=选择操作账套："_qs,
                   u"标签2=选择账务期间："_qs, u"列表框2:label=选择账务期间："_qs, u"打开按钮=打  开"_qs,
                   u"menu:账套管理=新建账套|删除账套|新建期间|删除期间|退出系统"_qs,
                   u"menu:用户配置=重登录|-|添加用户|删除用户|-|修改口令|-|备份用户信息|还原用户信息"_qs};
        // The boxes are checked through their label texts alone; the labels have no lines of their
        // own here.
        QTest::newRow("DeletePeriodWindow")
            << "DeletePeriodWindow"
            << QStringList {u"window=删除期间"_qs, u"编辑框1:label=账套名称："_qs, u"单位编辑框:label=单位名称："_qs,
                   u"上期现金结余编辑框:label=现金初额："_qs, u"上期银行结余编辑框:label=银行初额："_qs,
                   u"日期框1:label=开始日期："_qs, u"删除按钮=删  除"_qs, u"关闭按钮=关  闭"_qs};
        // The date is labelled 初始日期 here but 开始日期 in the window for a new period, although both
        // boxes are called 日期框1. The second edit box is named by the single character 第 that
        // stands before it.
        QTest::newRow("NewBookWindow") << "NewBookWindow"
                                       << QStringList {u"window=新建账套"_qs, u"日期框1:label=初始日期："_qs,
                                              u"编辑框2:label=第"_qs, u"编辑框1:label=账套名称："_qs,
                                              u"单位编辑框:label=单位名称："_qs,
                                              u"上期现金结余编辑框:label=现金初额："_qs,
                                              u"上期银行结余编辑框:label=银行初额："_qs, u"多账户=银行多账户"_qs,
                                              u"新建账套按钮=新建账套"_qs, u"按钮2=关  闭"_qs};
        // Apart from the date label, the title and the main button, the texts are those of the
        // window for a new book, but the row keeps its own order.
        QTest::newRow("NewPeriodWindow") << "NewPeriodWindow"
                                         << QStringList {u"window=新建期间"_qs, u"编辑框1:label=账套名称："_qs,
                                                u"单位编辑框:label=单位名称："_qs,
                                                u"上期现金结余编辑框:label=现金初额："_qs,
                                                u"上期银行结余编辑框:label=银行初额："_qs,
                                                u"日期框1:label=开始日期："_qs, u"编辑框2:label=第"_qs,
                                                u"多账户=银行多账户"_qs, u"新建期间按钮=新建期间"_qs,
                                                u"按钮2=关  闭"_qs};
        // There is no line for the title, so this row says nothing about it.
        QTest::newRow("AddBankAccountWindow")
            << "AddBankAccountWindow"
            << QStringList {u"编辑框1:label=期初余额（元）："_qs, u"添加银行账户按钮1=添  加"_qs, u"按钮3=删  除"_qs,
                   u"按钮2=关  闭"_qs};
        // Close to the window for adding an account, but with one more button, 调整, and with the
        // add button under another object name. The rows cannot be shared.
        QTest::newRow("BankAccountsWindow") << "BankAccountsWindow"
                                            << QStringList {u"编辑框1:label=期初余额（元）："_qs, u"按钮1=添  加"_qs,
                                                   u"按钮4=调  整"_qs, u"按钮3=删  除"_qs, u"按钮2=关  闭"_qs};
        // The spaces between the characters of these labels are single, while those on the two
        // buttons are double.
        QTest::newRow("BankAccountChoiceWindow")
            << "BankAccountChoiceWindow"
            << QStringList {u"透明标签1=银 行 账 户"_qs, u"透明标签2=当 前 余 额"_qs, u"透明标签3=选  择"_qs,
                   u"选择银行帐号按钮1=确  定"_qs, u"按钮2=取  消"_qs};
        // The labels are listed by their own names, and the first edit box is also checked for the
        // name it takes from one of them. 第 and 期 are two separate labels.
        QTest::newRow("OpeningAdjustWindow")
            << "OpeningAdjustWindow"
            << QStringList {u"window=期初调整"_qs, u"标签4=账套名称："_qs, u"编辑框1:label=账套名称："_qs,
                   u"标签5=单位名称："_qs, u"标签6=现金初额："_qs, u"标签7=银行初额："_qs, u"多账户=银行多账户"_qs,
                   u"标签8=开始日期："_qs, u"标签2=第"_qs, u"标签1=期"_qs, u"调整按钮=调  整"_qs, u"按钮2=关  闭"_qs};
        // The title begins with a space. The spelling Excle and the two ways of writing 登账核准 and
        // 登帐核准, on the tool button and in the menu, are expected as they stand. The column titles
        // are one line split over several literals, which the language joins, so the spaces before
        // each bar count. Four tool buttons also have a tip that differs from their caption.
        QTest::newRow("JournalWindow")
            << "JournalWindow"
            << QStringList {u"window= Tolvane"_qs, u"工具条按钮0=登账核准"_qs, u"工具条按钮1=查阅统计"_qs,
                   u"工具条按钮1:tip=台账查阅"_qs, u"工具条按钮2=期末结账"_qs, u"工具条按钮3=反结账"_qs,
                   u"工具条按钮5=打印"_qs, u"工具条按钮6=Excle导入"_qs, u"工具条按钮6:tip=Excle台账导入系统"_qs,
                   u"工具条按钮7=导出Excel"_qs, u"工具条按钮7:tip=文件导出Excel格式"_qs, u"工具条按钮8=设置维护"_qs,
                   u"工具条按钮10=资产权债"_qs, u"工具条按钮10:tip=资产权债管理"_qs, u"工具条按钮11=财务公示"_qs,
                   u"工具条按钮12=退出账务"_qs,
                   u"menu:账务处理=登帐核准|台账查阅|期末结账|反结账|导入Excle|退出系统"_qs,
                   u"menu:系统维护=期初调整|事由摘要|数据备份|恢复数据"_qs, u"menu:帮助=关于|小经验"_qs,
                   u"托盘=退出|账务"_qs, u"分组框1= 账 务 处 理"_qs, u"标签1=科目名称："_qs,
                   u"科目组合框:label=科目名称："_qs, u"标签4=时    间："_qs, u"日期框1:label=时    间："_qs,
                   u"标签2=事    由："_qs, u"事由组合框:label=事    由："_qs, u"摘要库=摘要库"_qs,
                   u"标签3=金    额："_qs, u"金额编辑框:label=金    额："_qs, u"超级按钮1=计算器"_qs,
                   u"标签13=编    号："_qs, u"债权债务=债权债务固定资产"_qs, u"凭证图片=凭证图片"_qs,
                   u"标签15=大    写："_qs, u"保存=保  存"_qs, u"修改=修  改"_qs, u"删除=删  除"_qs, u"新增=新  增"_qs,
                   u"分组框2=  即 时 信 息 播 报"_qs, u"标签8=现金收入："_qs, u"标签5=银行收入："_qs,
                   u"标签6=现金支出："_qs, u"标签10=银行支出："_qs, u"标签9=现金结余："_qs, u"标签12=银行结余："_qs,
                   u"分组框3= 上 期 结 余"_qs, u"标签11=现金余额："_qs, u"标签7=银行余额："_qs,
                   u"超级列表框1=编 号|        事          由|现金收入  |现金支出  |"
                   "现金余额    |银行收入  |银行支出  |银行余额    |日          期|"
                   "备      注"_qs,
                   u"首页按钮=首  页"_qs, u"上一页按钮=上一页"_qs, u"下一页按钮=下一页"_qs, u"尾页按钮=尾  页"_qs,
                   u"跳到按钮=跳到"_qs, u"每页显示透明标签=每页显示："_qs};
        // The signs are mixed: full-width plus and minus, a plain letter x for times and a middle
        // dot for the decimal point. The last text holds an ideographic space, written as an
        // escape because it could not be told from ordinary spaces in the source. Of the digits,
        // 1, 9 and 0 are listed as samples, and 0 is on button 10.
        QTest::newRow("CalculatorWindow")
            << "CalculatorWindow"
            << QStringList {u"window=Tolvane计算器"_qs, u"按钮1=1"_qs, u"按钮9=9"_qs, u"按钮10=0"_qs, u"按钮11=·"_qs,
                   u"按钮13=＋"_qs, u"按钮14=－"_qs, u"按钮15=x"_qs, u"按钮16=÷"_qs, u"按钮17=清  零"_qs,
                   u"按钮19=退  位"_qs, u"按钮18=等   于"_qs, u"个数按钮=无\u3000笔"_qs};
        // This window is built without the application state, so its texts do not depend on the
        // book or the period.
        QTest::newRow("AboutWindow") << "AboutWindow"
                                     << QStringList {u"window=关  于"_qs,
                                            u"透明标签3=系统要求：Linux 桌面；打开导出的表格文件需要电子表格程序"_qs,
                                            u"透明标签5=适  用：企业事业单位、村（居）委会"_qs,
                                            u"透明标签4=版权所有：Tolvane 项目"_qs, u"邮标=联系我们：Tolvane 项目组"_qs,
                                            u"我明=技术支持：Tolvane 项目组"_qs};
        // Just the title is compared; the tips themselves are not part of this row.
        QTest::newRow("TipsWindow") << "TipsWindow" << QStringList {u"window=经验分享"_qs};
        // Labels count from 1 and boxes from 0, but the numbers do not keep step: label 1 goes
        // with box 0 and label 2 with box 1, yet label 7 goes with box 4 and label 5 with box 5.
        // The pairs have to be taken from the rows, not worked out. Most of the label texts begin
        // with a space.
        QTest::newRow("ReasonPhrasesWindow")
            << "ReasonPhrasesWindow"
            << QStringList {u"window=事由摘要设置"_qs, u"分组框1=事由摘要设置"_qs, u"标签1= 现金收入事由："_qs,
                   u"框0:label= 现金收入事由："_qs, u"标签2= 现金支出事由："_qs, u"框1:label= 现金支出事由："_qs,
                   u"标签3= 转帐收入事由："_qs, u"标签4= 转帐支出事由："_qs, u"标签7= 提取现金事由："_qs,
                   u"框4:label= 提取现金事由："_qs, u"标签5= 存入银行事由："_qs, u"框5:label= 存入银行事由："_qs,
                   u"新增按钮=新  增"_qs, u"删除按钮=删  除"_qs};
        // The title is expected to be empty. The label ends in two spaces after the colon, because
        // no voucher number is shown for the entry this window opens on.
        QTest::newRow("VoucherPicturesWindow")
            << "VoucherPicturesWindow"
            << QStringList {u"window="_qs, u"透明标签1=当前凭证编号：  "_qs, u"前按钮1=前一张"_qs, u"后按钮3=后一张"_qs,
                   u"添加按钮5=添加"_qs, u"删除按钮2=删除"_qs, u"按钮1=左上"_qs, u"按钮3=缩放"_qs, u"按钮2=居中"_qs,
                   u"按钮4=导出"_qs, u"按钮5=打印"_qs};
        // The group title is shared with the restore window, while the second button reads 关闭 here
        // and 取消 there under the same object name.
        QTest::newRow("BackupWindow") << "BackupWindow"
                                      << QStringList {u"window=备份窗口"_qs, u"分组框1=当前账套，本期账务"_qs,
                                             u"透明标签1=账务数据备份。"_qs, u"备份按钮=备  份"_qs, u"按钮2=关  闭"_qs};
        // The curly quotation marks belong to the warning's text.
        QTest::newRow("RestoreWindow") << "RestoreWindow"
                                       << QStringList {u"window=恢复窗口"_qs, u"分组框1=当前账套，本期账务"_qs,
                                              u"透明标签1=“提示：恢复将会覆盖当前数据！”"_qs, u"恢复按钮=恢  复"_qs,
                                              u"按钮2=取  消"_qs};
        // The title has the spelling Excle and the button has EXCEL; both are compared as written.
        QTest::newRow("ExcelImportWindow")
            << "ExcelImportWindow"
            << QStringList {u"window=Excle台账导入系统格式"_qs, u"按钮1=打开EXCEL台账"_qs, u"按钮3=导入系统"_qs};
    }

    // Builds the window of the row and compares its lines with the expected ones as whole lists,
    // so a line that is missing or in another order fails as much as a wrong text.
    void texts()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, texts);
        Windows windows;
        // The expected list is also passed to shownLines, so what is read from the window can
        // follow the row. The calculator's row, for example, names three digits out of ten.
        QCOMPARE(shownLines(windows.open(kind), texts), texts);
    }

    // Every box, list, button and tick box is announced by a name: its label's text where it has a label.
    void everyControlHasAName_data()
    {
        QTest::addColumn<QString>("kind");
        // One row for each window, so a failure names its window and the remaining windows are
        // still checked.
        for (const QString &kind : builtWindows)
            QTest::newRow(qPrintable(kind)) << kind;
    }

    void everyControlHasAName()
    {
        QFETCH(QString, kind);
        Windows windows;
        // The unnamed controls are joined into one string and compared with an empty one, so a
        // failure prints which they are instead of just a count.
        QCOMPARE(unnamedControls(windows.open(kind)).join(QStringLiteral(", ")), QString());
    }

    // Without mnemonics the keys are Tab, Enter on the window's default button and Esc, which closes.
    void enterAndEscape_data()
    {
        // Each row gives the object name of the one button that Enter should press. Windows
        // without a row, such as the journal and the calculator, are not covered by this test.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("defaultButton");
        QTest::newRow("AddUserWindow") << "AddUserWindow"
                                       << "确定按钮";
        QTest::newRow("ChangePasswordWindow") << "ChangePasswordWindow"
                                              << "确定按钮";
        // Here and in the window for deleting a period the default is the button that leaves the
        // window, so a stray Enter does not start a deletion.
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
        QTest::newRow("ReasonPhrasesWindow") << "ReasonPhrasesWindow"
                                             << "新增按钮";
        QTest::newRow("BackupWindow") << "BackupWindow"
                                      << "备份按钮";
        QTest::newRow("RestoreWindow") << "RestoreWindow"
                                       << "恢复按钮";
    }

    // Checks the default button by its property without pressing it, then sends a real Escape key
    // to the window.
    void enterAndEscape()
    {
        QFETCH(QString, kind);
        QFETCH(QString, defaultButton);
        Windows windows;
        QWidget *window = windows.open(kind);
        QStringList defaults;
        // All default buttons are gathered, not just the first. Two of them would give a joined
        // text such as "a,b" and none would give an empty one, and neither equals the expected
        // single name.
        for (const QPushButton *button : window->findChildren<QPushButton *>())
            if (button->isDefault())
                defaults << button->objectName();
        QCOMPARE(defaults.join(u','), defaultButton);
        // The key goes to the window itself, so the result does not depend on which control has
        // the focus.
        QTest::keyClick(window, Qt::Key_Escape);
        // The window object is read after it has closed, so closing may hide it or schedule its
        // deletion but must not destroy it during the key event.
        QVERIFY(!window->isVisible());
    }
};

TOLVANE_TEST(WindowTextsTest)
#include "WindowTextsTest.moc"
