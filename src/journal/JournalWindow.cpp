/*
 * Shows the journal's entry form, totals and paged list, and passes what the cashier does on to a
 * JournalModel. Typing writes the model's draft through the widgets' signals, and renderEntryForm
 * writes the draft back into the widgets. A save reloads the whole window and ends on the last
 * page, while modify and delete redraw the totals and the page of the edited record. Page changes
 * meet in renderPage, and the form's modes in setEntryButtons. Minimising can hide the window in
 * the tray, and destroying it ends the program.
 */
#include "journal/JournalWindow.h"

#include "app/AppState.h"
#include "books/BankAccountChoiceWindow.h"
#include "closing/AboutWindow.h"
#include "closing/ApproveClosingWindow.h"
#include "closing/BackupWindow.h"
#include "closing/CalculatorWindow.h"
#include "closing/ExcelImportWindow.h"
#include "closing/OpeningAdjustWindow.h"
#include "closing/RestoreWindow.h"
#include "closing/ReverseClosingWindow.h"
#include "closing/TipsWindow.h"
#include "journal/ClosedPeriodsWindow.h"
#include "journal/JournalExport.h"
#include "journal/JournalListModel.h"
#include "journal/JournalPrint.h"
#include "journal/JournalRowChoice.h"
#include "journal/ReasonPhrasesWindow.h"
#include "journal/VoucherPicturesWindow.h"
#include "ledger/ClaimEntryWindow.h"
#include "ledger/ClaimsWindow.h"
#include "ledger/LedgerLookupWindow.h"
#include "platform/ChineseNumbers.h"
#include "platform/Clock.h"
#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "platform/QtForms.h"
#include "platform/QtProgress.h"
#include "store/DateText.h"
#include "store/EntryKind.h"
#include "store/PhraseLibrary.h"
#include "store/RunPaths.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

// The resources live in a static library; naming them keeps the linker from dropping them.
static void initJournalResources()
{
    // The macro has to be used outside any namespace, which is why this function stands before
    // tolvane opens.
    Q_INIT_RESOURCE(resources);
}

namespace tolvane {

namespace {

QIcon programIcon()
{
    return QIcon(QStringLiteral(":/tolvane.png"));
}

// A read-only box: visible, but only the program writes it.
QLineEdit *readOnlyBox(const char *name, int width, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setEnabled(false);
    box->setFixedWidth(width);
    return box;
}

QLabel *labelFor(const char *name, const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setBuddy(buddy);
    return label;
}

QPushButton *button(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setAutoDefault(false);
    return b;
}

// Only the icon is drawn, so the text goes to the tooltip and the accessible name as well, where
// users and screen readers can find it.
QToolButton *pictureButton(const char *name, const QString &text, QStyle::StandardPixmap pixmap, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setText(text);
    b->setToolTip(text);
    b->setAccessibleName(text);
    b->setIcon(parent->style()->standardIcon(pixmap));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setFixedSize(32, 24);
    return b;
}

QString weekdayText(const QDate &date)
{
    return QStringLiteral("    星 期 ") + weekdayNumeral(date.dayOfWeek());
}

} // namespace

// The model works on the period table of the application state, so the record count read from the
// state during an import tells whether the model's save added a record.
JournalWindow::JournalWindow(AppState &state, QWidget *parent)
    : QMainWindow(parent), m_state(state), m_prompter(state.prompter(), this),
      m_model(state.periodTable, state.currentPeriodPath)
{
    initJournalResources();
    // Closing deletes the window, and the destructor then ends the program. The window must
    // therefore be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Tolvane"));
    setWindowIcon(programIcon());

    // The toolbar comes before the menus because buildMenus looks up one of its buttons to hang
    // the maintenance menu on.
    buildToolbar();
    buildMenus();
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    auto *top = new QHBoxLayout;
    top->addWidget(buildEntryGroup(), 1);
    auto *right = new QVBoxLayout;
    right->addWidget(buildReportGroup());
    right->addWidget(buildOpeningGroup());
    top->addLayout(right, 1);
    layout->addLayout(top);

    m_listModel = new JournalListModel(this);
    m_journalList = new QTreeView(central);
    m_journalList->setModel(m_listModel);
    m_journalList->setObjectName(QStringLiteral("超级列表框1"));
    m_journalList->setAccessibleName(QStringLiteral("账务列表"));
    m_journalList->setRootIsDecorated(false);
    m_journalList->setUniformRowHeights(true);
    m_journalList->setAllColumnsShowFocus(true);
    m_journalList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_journalList->header()->setStretchLastSection(false);
    m_journalList->header()->setSectionsMovable(false);
    layout->addWidget(m_journalList, 1);
    layout->addWidget(buildPageBar());
    setCentralWidget(central);
    buildStatusBar();

    m_trayMenu = new QMenu(QStringLiteral("托盘"), this);
    m_trayMenu->setObjectName(QStringLiteral("托盘"));
    connect(m_trayMenu->addAction(QStringLiteral("退出")), &QAction::triggered, this, &JournalWindow::onTrayQuitMenu);
    connect(m_trayMenu->addAction(QStringLiteral("账务")), &QAction::triggered, this, &JournalWindow::onAccountsMenu);

    // The account question is kept as a function object, so onSubjectChosen does not depend on the
    // window that asks it. It gets names and balances and gives back the chosen account.
    m_chooseBankAccount = [this](const QStringList &names, const QStringList &balances) {
        return BankAccountChoiceWindow::choose(m_state, names, balances, this);
    };
    // The date box got today's date before its signal was connected, so the draft has to be given
    // that date here.
    m_model.draft().date = m_dateBox->date();
    connect(m_journalList, &QTreeView::clicked, this, &JournalWindow::onListRowChosen);
    connect(m_journalList, &QTreeView::activated, this, &JournalWindow::onListRowActivated);

    // Lays the columns out a first time, whatever the accounts. The reload calls it again and
    // changes the columns only if the account names differ.
    insertBankAccountColumns();
    reloadJournal();
}

JournalWindow::~JournalWindow()
{
    onDestroyed();
}

void JournalWindow::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("工具条"));
    m_toolbar->setObjectName(QStringLiteral("工具条"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Button
    {
        const char *caption;
        const char *tip;
        QStyle::StandardPixmap pixmap;
    };
    // The place in this table is the number that onToolbarClicked switches on, separators
    // included: "打印" is 5 because the separator before it is 4. An entry added or moved here
    // shifts the later numbers, and with them the object names, one of which buildMenus looks for.
    static const Button buttons[] = {
        {"登账核准", "登账核准", QStyle::SP_FileIcon},
        {"查阅统计", "台账查阅", QStyle::SP_FileDialogContentsView},
        {"期末结账", "期末结账", QStyle::SP_DialogApplyButton},
        {"反结账", "反结账", QStyle::SP_BrowserReload},
        {nullptr, nullptr, QStyle::SP_CustomBase},
        {"打印", "打印", QStyle::SP_FileDialogDetailedView},
        {"Excle导入", "Excle台账导入系统", QStyle::SP_DialogOpenButton},
        {"导出Excel", "文件导出Excel格式", QStyle::SP_DialogSaveButton},
        {"设置维护", "设置维护", QStyle::SP_FileDialogListView},
        {nullptr, nullptr, QStyle::SP_CustomBase},
        {"资产权债", "资产权债管理", QStyle::SP_DirIcon},
        {"财务公示", "财务公示", QStyle::SP_MessageBoxInformation},
        {"退出账务", "退出账务", QStyle::SP_DialogCloseButton},
    };
    for (int index = 0; index < int(std::size(buttons)); ++index) {
        const Button &b = buttons[index];
        // An entry without a caption is a separator. It makes no action but still uses up its
        // number.
        if (!b.caption) {
            m_toolbar->addSeparator();
            continue;
        }
        auto *action = new QAction(style()->standardIcon(b.pixmap), QString::fromUtf8(b.caption), m_toolbar);
        action->setToolTip(QString::fromUtf8(b.tip));
        action->setObjectName(QStringLiteral("工具条按钮") + QString::number(index));
        m_toolbar->addAction(action);
        connect(action, &QAction::triggered, this, [this, index] { onToolbarClicked(index); });
    }
}

void JournalWindow::buildMenus()
{
    QMenu *accounts = menuBar()->addMenu(QStringLiteral("账务处理"));
    accounts->addAction(QStringLiteral("登帐核准")); // no action bound
    connect(accounts->addAction(QStringLiteral("台账查阅")), &QAction::triggered, this,
        [this] { LedgerLookupWindow::onLedgerLookupMenu(m_state, this); });
    connect(accounts->addAction(QStringLiteral("期末结账")), &QAction::triggered, this,
        &JournalWindow::onPeriodEndClosingMenu);
    connect(
        accounts->addAction(QStringLiteral("反结账")), &QAction::triggered, this, &JournalWindow::onReverseClosingMenu);
    connect(
        accounts->addAction(QStringLiteral("导入Excle")), &QAction::triggered, this, &JournalWindow::onExcelImportMenu);
    connect(accounts->addAction(QStringLiteral("退出系统")), &QAction::triggered, this, &JournalWindow::onQuitMenu);

    m_maintenanceMenu = menuBar()->addMenu(QStringLiteral("系统维护"));
    connect(m_maintenanceMenu->addAction(QStringLiteral("期初调整")), &QAction::triggered, this,
        &JournalWindow::onOpeningAdjustMenu);
    connect(m_maintenanceMenu->addAction(QStringLiteral("事由摘要")), &QAction::triggered, this,
        &JournalWindow::onReasonPhrasesMenu);
    connect(m_maintenanceMenu->addAction(QStringLiteral("数据备份")), &QAction::triggered, this,
        &JournalWindow::onBackupMenu);
    connect(m_maintenanceMenu->addAction(QStringLiteral("恢复数据")), &QAction::triggered, this,
        &JournalWindow::onRestoreMenu);

    QMenu *help = menuBar()->addMenu(QStringLiteral("帮助"));
    connect(help->addAction(QStringLiteral("关于")), &QAction::triggered, this, &JournalWindow::onAboutMenu);
    connect(help->addAction(QStringLiteral("小经验")), &QAction::triggered, this, &JournalWindow::onTipsMenu);

    // Toolbar button 8: a click does nothing, its arrow opens "系统维护".
    const QList<QAction *> actions = m_toolbar->actions();
    for (QAction *action : actions) {
        if (action->objectName() != QStringLiteral("工具条按钮8"))
            continue;
        // The toolbar makes the button for an action itself, so it has to be asked for it. In this
        // mode the button and its arrow are separate: the button part runs the action, the arrow
        // opens the menu.
        if (auto *b = qobject_cast<QToolButton *>(m_toolbar->widgetForAction(action))) {
            b->setMenu(m_maintenanceMenu);
            b->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
}

QGroupBox *JournalWindow::buildEntryGroup()
{
    auto *group = new QGroupBox(QStringLiteral(" 账 务 处 理"), this);
    group->setObjectName(QStringLiteral("分组框1"));
    auto *grid = new QGridLayout(group);

    m_subjectCombo = new QComboBox(group);
    m_subjectCombo->setObjectName(QStringLiteral("科目组合框"));
    // The items are added in the order of the kinds' numbers, so an item's index is its kind.
    // Other methods turn the index into a kind and back without a lookup, so no item may be
    // inserted between them.
    for (int kind = 0; kind < entryKindCount; ++kind)
        m_subjectCombo->addItem(entryKindName(EntryKind(kind)));
    // Index -1 means that no kind is chosen yet; entryKindFromNumber then receives -1.
    m_subjectCombo->setCurrentIndex(-1);
    m_subjectCombo->setFixedWidth(120);
    m_dateBox = new QDateEdit(m_state.clock().today(), group);
    m_dateBox->setObjectName(QStringLiteral("日期框1"));
    m_dateBox->setCalendarPopup(true);
    m_dateBox->setKeyboardTracking(false); // a typed date counts when it is complete
    m_dateBox->setDisplayFormat(dateTextDisplayFormat());
    m_dateBox->setFixedWidth(136);
    grid->addWidget(labelFor("标签1", QStringLiteral("科目名称："), m_subjectCombo, group), 0, 0);
    grid->addWidget(m_subjectCombo, 0, 1, 1, 2);
    grid->addWidget(labelFor("标签4", QStringLiteral("时    间："), m_dateBox, group), 0, 3);
    grid->addWidget(m_dateBox, 0, 4);

    // The phrases are offered in the list; the reason is stored as typed.
    m_reasonCombo = QtForms::makeTypedTextCombo(QStringLiteral("事由组合框"), group);
    m_phraseButton = pictureButton("摘要库", QStringLiteral("摘要库"), QStyle::SP_FileDialogNewFolder, group);
    QLabel *reasonLabel = labelFor("标签2", QStringLiteral("事    由："), m_reasonCombo, group);
    // The edit field inside the box is a control of its own to assistive technology.
    m_reasonCombo->lineEdit()->setAccessibleName(reasonLabel->text());
    grid->addWidget(reasonLabel, 1, 0);
    grid->addWidget(m_reasonCombo, 1, 1, 1, 4);
    grid->addWidget(m_phraseButton, 1, 5);

    m_amountBox = new QLineEdit(group);
    m_amountBox->setObjectName(QStringLiteral("金额编辑框"));
    m_amountBox->setFixedWidth(120);
    auto *calculator = pictureButton("超级按钮1", QStringLiteral("计算器"), QStyle::SP_ComputerIcon, group);
    calculator->setFixedSize(24, 24);
    m_entryNumberBox = readOnlyBox("编号编辑框", 80, group);
    auto *claims = pictureButton("债权债务", QStringLiteral("债权债务固定资产"), QStyle::SP_DirIcon, group);
    grid->addWidget(labelFor("标签3", QStringLiteral("金    额："), m_amountBox, group), 2, 0);
    grid->addWidget(m_amountBox, 2, 1);
    grid->addWidget(calculator, 2, 2);
    grid->addWidget(labelFor("标签13", QStringLiteral("编    号："), m_entryNumberBox, group), 2, 3);
    grid->addWidget(m_entryNumberBox, 2, 4);
    grid->addWidget(claims, 2, 5);

    m_capitalBox = readOnlyBox("大写编辑框", 320, group);
    auto *pictures = pictureButton("凭证图片", QStringLiteral("凭证图片"), QStyle::SP_FileDialogContentsView, group);
    grid->addWidget(labelFor("标签15", QStringLiteral("大    写："), m_capitalBox, group), 3, 0);
    grid->addWidget(m_capitalBox, 3, 1, 1, 4);
    grid->addWidget(pictures, 3, 5);

    m_saveButton = button("保存", QStringLiteral("保  存"), group);
    m_modifyButton = button("修改", QStringLiteral("修  改"), group);
    m_deleteButton = button("删除", QStringLiteral("删  除"), group);
    m_newButton = button("新增", QStringLiteral("新  增"), group);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_saveButton, m_modifyButton, m_deleteButton, m_newButton}) {
        b->setFixedSize(64, 32);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 4, 0, 1, 6);
    grid->setColumnStretch(4, 1);

    connect(m_phraseButton, &QAbstractButton::clicked, this, &JournalWindow::onAddPhraseClicked);
    connect(pictures, &QAbstractButton::clicked, this, &JournalWindow::onVoucherPicturesClicked);
    m_pictureBoxes = VoucherPicturesWindow::makeStagedPictureBoxes(group);
    connect(calculator, &QAbstractButton::clicked, this, &JournalWindow::onCalculatorClicked);
    connect(claims, &QAbstractButton::clicked, this, &JournalWindow::onClaimEntryClicked);
    connect(m_saveButton, &QPushButton::clicked, this, &JournalWindow::onSaveClicked);
    connect(m_modifyButton, &QPushButton::clicked, this, &JournalWindow::onModifyClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &JournalWindow::onDeleteClicked);
    connect(m_newButton, &QPushButton::clicked, this, &JournalWindow::onNewClicked);
    // A kind chosen by the cashier (mouse or keys); setting the kind from code chooses nothing.
    connect(m_subjectCombo, &QComboBox::activated, this, &JournalWindow::onSubjectChosen);
    // Screen readers look for the chosen kind among the box's items too, which the box marks only while
    // they are popped up.
    connect(m_subjectCombo, &QComboBox::currentIndexChanged, this, [this](int kind) {
        QAbstractItemView *items = m_subjectCombo->view();
        items->selectionModel()->setCurrentIndex(items->model()->index(kind, 0), QItemSelectionModel::ClearAndSelect);
    });
    // These signals are connected after the widgets have their first contents, so building the
    // form writes nothing into the draft.
    connect(m_amountBox, &QLineEdit::textChanged, this, &JournalWindow::onAmountChanged);
    // Leaving the amount box is noticed in eventFilter, which calls onAmountLostFocus.
    m_amountBox->installEventFilter(this);
    connect(m_reasonCombo, &QComboBox::editTextChanged, this, &JournalWindow::onReasonTextChanged);
    connect(m_dateBox, &QDateEdit::dateChanged, this, &JournalWindow::onDateChanged);
    return group;
}

QGroupBox *JournalWindow::buildReportGroup()
{
    auto *group = new QGroupBox(QStringLiteral("  即 时 信 息 播 报"), this);
    group->setObjectName(QStringLiteral("分组框2"));
    auto *grid = new QGridLayout(group);
    m_reportCashInBox = readOnlyBox("现收报编辑框", 112, group);
    m_reportBankInBox = readOnlyBox("银收报编辑框", 112, group);
    m_reportCashOutBox = readOnlyBox("现支报编辑框", 112, group);
    m_reportBankOutBox = readOnlyBox("银支报编辑框", 112, group);
    m_reportCashBalanceBox = readOnlyBox("现余报编辑框", 112, group);
    m_reportBankBalanceBox = readOnlyBox("银余报编辑框", 112, group);
    grid->addWidget(labelFor("标签8", QStringLiteral("现金收入："), m_reportCashInBox, group), 0, 0);
    grid->addWidget(m_reportCashInBox, 0, 1);
    grid->addWidget(labelFor("标签5", QStringLiteral("银行收入："), m_reportBankInBox, group), 0, 2);
    grid->addWidget(m_reportBankInBox, 0, 3);
    grid->addWidget(labelFor("标签6", QStringLiteral("现金支出："), m_reportCashOutBox, group), 1, 0);
    grid->addWidget(m_reportCashOutBox, 1, 1);
    grid->addWidget(labelFor("标签10", QStringLiteral("银行支出："), m_reportBankOutBox, group), 1, 2);
    grid->addWidget(m_reportBankOutBox, 1, 3);
    grid->addWidget(labelFor("标签9", QStringLiteral("现金结余："), m_reportCashBalanceBox, group), 2, 0);
    grid->addWidget(m_reportCashBalanceBox, 2, 1);
    grid->addWidget(labelFor("标签12", QStringLiteral("银行结余："), m_reportBankBalanceBox, group), 2, 2);
    grid->addWidget(m_reportBankBalanceBox, 2, 3);
    return group;
}

QGroupBox *JournalWindow::buildOpeningGroup()
{
    auto *group = new QGroupBox(QStringLiteral(" 上 期 结 余"), this);
    group->setObjectName(QStringLiteral("分组框3"));
    auto *grid = new QGridLayout(group);
    m_previousCashBalanceBox = readOnlyBox("上期现金余额编辑框", 112, group);
    m_previousBankBalanceBox = readOnlyBox("上期银行余额编辑框", 112, group);
    grid->addWidget(labelFor("标签11", QStringLiteral("现金余额："), m_previousCashBalanceBox, group), 0, 0);
    grid->addWidget(m_previousCashBalanceBox, 0, 1);
    grid->addWidget(labelFor("标签7", QStringLiteral("银行余额："), m_previousBankBalanceBox, group), 0, 2);
    grid->addWidget(m_previousBankBalanceBox, 0, 3);
    return group;
}

QWidget *JournalWindow::buildPageBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);
    m_firstPageButton = button("首页按钮", QStringLiteral("首  页"), bar);
    m_previousPageButton = button("上一页按钮", QStringLiteral("上一页"), bar);
    m_nextPageButton = button("下一页按钮", QStringLiteral("下一页"), bar);
    m_lastPageButton = button("尾页按钮", QStringLiteral("尾  页"), bar);
    for (QPushButton *b : {m_firstPageButton, m_previousPageButton, m_nextPageButton, m_lastPageButton}) {
        b->setFixedSize(64, 32);
        row->addWidget(b);
    }
    m_jumpBox = new QLineEdit(bar);
    m_jumpBox->setObjectName(QStringLiteral("编辑框2"));
    m_jumpBox->setAccessibleName(QStringLiteral("跳到的页"));
    m_jumpBox->setFixedWidth(40);
    m_jumpButton = button("跳到按钮", QStringLiteral("跳到"), bar);
    m_jumpButton->setFixedSize(40, 32);
    m_pageCountLabel = new QLabel(bar);
    m_pageCountLabel->setObjectName(QStringLiteral("总页透明标签"));
    m_pageCountLabel->setMinimumWidth(72);
    m_currentPageLabel = new QLabel(bar);
    m_currentPageLabel->setObjectName(QStringLiteral("当前页透明标签"));
    m_currentPageLabel->setMinimumWidth(96);
    // The text is set before editingFinished is connected, and it matches the paging's default
    // size.
    m_pageSizeBox = new QLineEdit(QString::number(JournalPaging::defaultPageSize), bar);
    m_pageSizeBox->setObjectName(QStringLiteral("编辑框1"));
    m_pageSizeBox->setFixedWidth(48);
    auto *perPage = labelFor("每页显示透明标签", QStringLiteral("每页显示："), m_pageSizeBox, bar);
    m_recordCountLabel = new QLabel(bar);
    m_recordCountLabel->setObjectName(QStringLiteral("共有记录透明标签"));
    m_recordCountLabel->setMinimumWidth(120);
    row->addWidget(m_jumpBox);
    row->addWidget(m_jumpButton);
    row->addWidget(m_pageCountLabel);
    row->addWidget(m_currentPageLabel);
    row->addWidget(perPage);
    row->addWidget(m_pageSizeBox);
    row->addWidget(m_recordCountLabel, 1);

    connect(m_firstPageButton, &QPushButton::clicked, this, &JournalWindow::onFirstPageClicked);
    connect(m_previousPageButton, &QPushButton::clicked, this, &JournalWindow::onPreviousPageClicked);
    connect(m_nextPageButton, &QPushButton::clicked, this, &JournalWindow::onNextPageClicked);
    connect(m_lastPageButton, &QPushButton::clicked, this, &JournalWindow::onLastPageClicked);
    connect(m_jumpButton, &QPushButton::clicked, this, &JournalWindow::onJumpClicked);
    connect(m_jumpBox, &QLineEdit::returnPressed, this, &JournalWindow::onJumpClicked);
    // This signal comes on Enter and also when the box loses the focus, so onPageSizeChanged can
    // be entered again while its own message is open.
    connect(m_pageSizeBox, &QLineEdit::editingFinished, this, &JournalWindow::onPageSizeChanged);
    return bar;
}

void JournalWindow::buildStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("状态条1"));
    statusBar()->setSizeGripEnabled(false);
    // Four parts in the proportions 370 : 300 : 260 : 50.
    for (const int width : {370, 300, 260, 50}) {
        // The same number gives the stretch and, divided by four, the least width: 370 becomes 92
        // pixels and 50 becomes 12.
        auto *part = new QLabel(statusBar());
        part->setMinimumWidth(width / 4);
        statusBar()->addWidget(part, width);
        m_statusParts << part;
    }
}

// Reads the period again and redraws everything from it. The order matters: the account columns
// have to match the accounts just read before the last page is drawn into the list, and the
// message comes at the end, when the window behind it is complete.
void JournalWindow::reloadJournal()
{
    // During the reload the state says one account. The true answer is known only after the
    // settings have been read and is set right below.
    m_state.multiBankAccounts = false;
    m_phraseButton->setEnabled(false);
    const QString problem = m_model.reload();
    m_state.multiBankAccounts = m_model.multiBankAccounts();
    placeWindow();

    m_previousCashBalanceBox->setText(m_model.openingCashText());
    m_previousBankBalanceBox->setText(m_model.openingBankText());
    insertBankAccountColumns();
    m_entryNumberBox->setText(QString::number(m_model.nextEntryNumber()));
    showInstantReport();

    // The focus is set before the buttons change state, so a save button that was just pressed no
    // longer holds it when it is disabled.
    m_subjectCombo->setFocus(); // the first key chooses the kind
    writeStatusBar();
    renderEntryForm();
    setEntryButtons(EntryButtons::NewEntry);
    onLastPageClicked();
    if (!problem.isEmpty())
        m_prompter.message(problem, MessageFlag::IconStop, QStringLiteral("错误"));
}

QString JournalWindow::previousBankBalanceText() const
{
    return m_model.openingBankText();
}

PeriodBankTotals JournalWindow::bankTotals() const
{
    const InstantReport &report = m_model.instantReport();
    return {report.totalBankIn, report.totalBankOut};
}

// A changed opening reaches every stored balance only when the chains start again at the first record; no
// row is chosen and modified for it, so the modify's messages do not appear.
void JournalWindow::rebuildFromOpenings()
{
    // The window is reloaded after a failure too, because it has to show what the table holds now,
    // not what it held before the attempt.
    const QString problem = m_model.rebuildFromOpenings();
    if (!problem.isEmpty())
        m_prompter.message(problem, MessageFlag::IconStop, QStringLiteral("错误"));
    reloadJournal();
}

void JournalWindow::onOpeningAdjustMenu()
{
    // The dialogs opened from these handlers live on the stack and run with exec(), so the handler
    // goes on only after the dialog is closed.
    OpeningAdjustWindow window(m_state, *this, this);
    window.exec();
}

void JournalWindow::onReasonPhrasesMenu()
{
    ReasonPhrasesWindow window(m_state, this);
    window.exec();
}

void JournalWindow::onAddPhraseClicked()
{
    ReasonPhrasesWindow::addTypedReason(
        m_state, m_prompter, entryKindFromNumber(m_subjectCombo->currentIndex()), m_reasonCombo, m_phraseButton);
}

// The chosen entry's pictures, or the entry being typed.
void JournalWindow::onVoucherPicturesClicked()
{
    // The function passed along redraws the small pictures in the form from the draft, so the form
    // can follow changes made in the dialog.
    VoucherPicturesWindow window(
        m_state, m_model, [this] { VoucherPicturesWindow::showStagedPictures(m_pictureBoxes, m_model.draft()); }, this);
    window.exec();
}

void JournalWindow::onBackupMenu()
{
    BackupWindow window(m_state, this);
    window.exec();
}

void JournalWindow::onRestoreMenu()
{
    RestoreWindow window(m_state, this);
    window.exec();
}

// Each row of the ledger goes through the form and its save, as typed: the kind's bank account question and
// the claims offer come per row.
void JournalWindow::onExcelImportMenu()
{
    ExcelImportWindow window(
        m_state,
        [this](const LedgerRow &row) {
            // The count before the save is compared with the count after it. A save that is
            // refused, fails or is given up adds no record, and the row is then reported as not
            // taken.
            const qint64 before = m_state.periodTable.recordCount();
            // The reason may go in before the kind because onSubjectChosen puts a typed reason
            // back after it has refilled the phrases.
            m_reasonCombo->setEditText(row.reason);
            m_subjectCombo->setCurrentIndex(int(row.kind));
            m_amountBox->setText(row.amount.toAmountText());
            // Setting the index from code does not emit activated, so the choice of the kind, with
            // its bank account question, has to be run by hand. The amount is in the draft by
            // then, through the box's signal.
            onSubjectChosen();
            onSaveClicked();
            return m_state.periodTable.recordCount() > before;
        },
        this);
    window.exec();
    if (window.importFailed()) { // the saves were undone under the model's feet
        // The posting helper remembers names from the claims table, which the undo may have
        // changed. Without it the next save makes a new one.
        m_claimsPosting.reset();
        reloadJournal();
    }
}

// The cashier report starts from the instant report as the window shows it.
void JournalWindow::onPeriodEndClosingMenu()
{
    // The four totals are passed as texts, in the order cash in, bank in, cash out, bank out. The
    // function behind them lets the closing set the kind box, which does not run onSubjectChosen.
    ApproveClosingWindow window(m_state,
        {m_reportCashInBox->text(), m_reportBankInBox->text(), m_reportCashOutBox->text(), m_reportBankOutBox->text(),
            [this](int kind) { m_subjectCombo->setCurrentIndex(kind); }},
        this);
    window.exec();
}

void JournalWindow::onReverseClosingMenu()
{
    ReverseClosingWindow window(m_state, this);
    window.exec();
}

void JournalWindow::onClosedPeriodsClicked()
{
    // The closed periods get the journal's present page size, and a function with which they can
    // have this window reloaded.
    ClosedPeriodsWindow window(
        m_state, int(m_model.paging().journalPageSize()), [this] { reloadJournal(); }, this);
    window.exec();
}

void JournalWindow::onCalculatorClicked()
{
    CalculatorWindow::openBeside(m_state, this);
}

void JournalWindow::onAboutMenu()
{
    AboutWindow window(this);
    window.exec();
}

void JournalWindow::onTipsMenu()
{
    TipsWindow window(this);
    window.exec();
}

// Every reload makes the window normal again; the form's place and size are the window's when it opens, and
// then the cashier may enlarge it, so that the list shows more of its columns.
void JournalWindow::placeWindow()
{
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    // Place and size are set once, so a size the cashier chose later survives the reloads.
    if (m_placed)
        return;
    const QScreen *screen = this->screen();
    // Without a screen m_placed stays false, and the next reload tries again.
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const int width = 950;
    // On a screen with 1040 free pixels the window is 990 high; with 420 free the result of 370 is
    // raised to 400.
    resize(width, std::max(available.height() - 50, 400));
    // Centred across the free area: on a width of 1920 the left edge lies 485 pixels in.
    move(available.x() + (available.width() - width) / 2, available.y() + 2);
    m_placed = true;
}

// The list's per-account columns follow the period's accounts at every reload; laid out again, every column
// opens at its width.
void JournalWindow::insertBankAccountColumns()
{
    // With a single account the list gets no account columns, even when the settings name that
    // account.
    const QStringList accounts = m_model.multiBankAccounts() ? m_model.bankAccountNames() : QStringList();
    // Leaving early keeps the widths the cashier has dragged for as long as the accounts stay the
    // same.
    if (m_columnsLaidOut && accounts == m_listModel->accountColumns())
        return;
    m_listModel->setAccountColumns(accounts);
    for (int column = 0; column < m_listModel->columnCount(); ++column)
        m_journalList->header()->resizeSection(column, JournalListModel::columnWidth(column));
    m_columnsLaidOut = true;
}

// Copies the model's totals into the boxes without calculating anything, so it has to run after
// the model has changed them.
void JournalWindow::showInstantReport()
{
    const InstantReport &report = m_model.instantReport();
    m_reportCashInBox->setText(report.totalCashIn.toAmountText());
    m_reportCashOutBox->setText(report.totalCashOut.toAmountText());
    m_reportCashBalanceBox->setText(report.runningCashBalance.toAmountText());
    m_reportBankInBox->setText(report.totalBankIn.toAmountText());
    m_reportBankOutBox->setText(report.totalBankOut.toAmountText());
    m_reportBankBalanceBox->setText(report.runningBankBalance.toAmountText());
}

// The date is taken from the clock at each reload and does not move on by itself while the window
// stays open.
void JournalWindow::writeStatusBar()
{
    const QDate today = m_state.clock().today();
    m_statusParts[0]->setText(QStringLiteral("  当 前 账 套 ： ") + m_state.currentBookName);
    m_statusParts[1]->setText(QStringLiteral("  操 作 期 间 ： ") + m_state.currentPeriodName);
    m_statusParts[2]->setText(QStringLiteral("  时 间 ： ") + toDateText(today) + weekdayText(today));
    m_statusParts[3]->clear();
}

void JournalWindow::renderEntryForm()
{
    const EntryDraft draft = m_model.draft(); // a copy: the writes below run handlers that write the draft
    // This moves the box without emitting activated, so drawing the form never asks for a bank
    // account or changes the phrases.
    m_subjectCombo->setCurrentIndex(draft.kind ? int(*draft.kind) : -1);
    {
        // A date the program writes is no choice of the cashier's: no warning.
        const QSignalBlocker blocker(m_dateBox);
        if (draft.date.isValid())
            m_dateBox->setDate(draft.date);
    }
    // Dropping the chosen phrase can change the edit text and so empty the draft's reason for a
    // moment. The next line writes the reason from the copy, which puts it right in both places.
    m_reasonCombo->setCurrentIndex(-1);
    m_reasonCombo->setEditText(draft.reason);
    setAmountText(draft.amount);
    // Number 0 stands for no number, as on the subtotal row, and leaves the box empty.
    m_entryNumberBox->setText(draft.entryNumber > 0 ? QString::number(draft.entryNumber) : QString());
    VoucherPicturesWindow::showStagedPictures(m_pictureBoxes, draft);
}

// Every write of the amount runs onAmountChanged, also one that leaves the text as it was.
void JournalWindow::setAmountText(const QString &text)
{
    // QLineEdit emits textChanged only for a different text, so for an equal one the handler is
    // called directly. Otherwise the draft's amount and the capital form could stay behind the
    // box.
    if (m_amountBox->text() == text)
        onAmountChanged();
    else
        m_amountBox->setText(text);
}

// Sets the four buttons for the form's mode. A new entry can only be saved; a chosen entry can be
// modified, deleted or left by "新增"; on the subtotal row only "新增" is open.
void JournalWindow::setEntryButtons(EntryButtons state)
{
    const bool chosen = state == EntryButtons::EntryChosen;
    const std::pair<QPushButton *, bool> buttons[] = {{m_deleteButton, chosen}, {m_modifyButton, chosen},
        {m_newButton, state != EntryButtons::NewEntry}, {m_saveButton, state == EntryButtons::NewEntry}};
    // A pressed button that its own action disables would pass the focus on to the list, which would then
    // show a row as current; the entry form starts again at its kind instead.
    for (const auto &[button, enabled] : buttons)
        if (!enabled && button->hasFocus())
            m_subjectCombo->setFocus();
    // Buttons are switched in a second pass, after the focus has left each one that is about to be
    // disabled.
    for (const auto &[button, enabled] : buttons)
        button->setEnabled(enabled);
    // While the form holds a new entry no row is chosen, and none shows as chosen.
    if (state == EntryButtons::NewEntry)
        m_journalList->selectionModel()->clear();
}

// Tells the cashier why an entry was not written: a refusal as a plain message, a failure as an
// error. It returns true when it showed something. An outcome can also be neither of these and
// still not done, so callers check isDone() as well and then stop without a message.
bool JournalWindow::showEntryProblem(const EntryOutcome &outcome)
{
    if (!outcome.refusal.isEmpty()) {
        m_prompter.message(outcome.refusal, MessageFlag::Ok);
        return true;
    }
    if (!outcome.failure.isEmpty()) {
        m_prompter.message(outcome.failure, MessageFlag::IconStop, QStringLiteral("错误"));
        return true;
    }
    return false;
}

void JournalWindow::onNewClicked()
{
    // The model's draft is renewed first, since the form is drawn from it.
    m_model.startNewEntry();
    renderEntryForm();
    setEntryButtons(EntryButtons::NewEntry);
    m_prompter.message(QStringLiteral("输入新的账务信息，增加新的凭证。"), MessageFlag::IconInformation);
}

// Runs when the cashier picks a kind, and for each imported row. It refills the phrases for the
// kind, tells the model, and asks for the bank account where the kind touches the bank and the
// period has several accounts.
void JournalWindow::onSubjectChosen()
{
    const std::optional<EntryKind> kind = entryKindFromNumber(m_subjectCombo->currentIndex());
    // The phrases of the kind; a reason typed already stays.
    const QString typed = m_reasonCombo->currentText();
    // Clearing an editable box also clears its text, which is why the typed reason was saved
    // above.
    m_reasonCombo->clear();
    if (kind)
        fillPhraseCombo(*kind);
    // Adding items to an empty combo box makes the first one current and puts it into the edit
    // field. The index is therefore taken back to -1 before the typed reason is restored.
    m_reasonCombo->setCurrentIndex(-1);
    m_reasonCombo->setEditText(typed);

    m_model.chooseKind(kind);
    // Every kind except plain cash in and cash out moves money at the bank. No kind at all counts
    // as no bank kind.
    const bool bankKind = kind && *kind != EntryKind::CashIn && *kind != EntryKind::CashOut;
    if (bankKind && m_model.multiBankAccounts())
        m_model.setBankAccount(m_chooseBankAccount(m_model.bankAccountNames(), m_model.bankAccountChoiceBalances()));
}

void JournalWindow::fillPhraseCombo(EntryKind kind)
{
    // The library is opened anew at each choice, under the name of the current book, so it follows
    // a change of book.
    const PhraseLibrary library(RunPaths(m_state.runDirectory()).phraseLibraryPath(m_state.currentBookName));
    m_reasonCombo->addItems(library.phrases(kind));
}

// "0" empties the box; any other text shows its capital form at once.
void JournalWindow::onAmountChanged()
{
    const QString text = m_amountBox->text();
    if (text == QLatin1String("0")) {
        // The return below is needed: the inner run has already stored the empty text, and going
        // on would write "0" over it in the draft.
        m_amountBox->setText(QString()); // runs this handler again, which empties the capital box
        return;
    }
    // The draft takes the text exactly as typed, even when it is no amount, so that the save can
    // judge it.
    m_model.draft().amount = text;
    // A text that is not an amount has no capital form: it would show another number's.
    const std::optional<Money> amount = Money::readTyped(text);
    m_capitalBox->setText(text.trimmed().isEmpty() || !amount ? QString() : capitalAmountText(amount->cents()));
}

// A text that holds a number but is not an amount stays as typed, for the save to refuse it.
void JournalWindow::onAmountLostFocus()
{
    // The cleaned text has to reach the draft before the amount is routed. setAmountText sees to
    // that, because it runs onAmountChanged even when the text does not change.
    setAmountText(typedAmountText(m_amountBox->text()));
    m_model.routeAmount();
}

void JournalWindow::onReasonTextChanged(const QString &text)
{
    // Without a reason there is nothing to add to the phrase library, so its button is open only
    // while the box holds text.
    m_phraseButton->setEnabled(!text.isEmpty());
    m_model.draft().reason = text;
}

// A date before the period's start is told, and may still be saved.
void JournalWindow::onDateChanged(const QDate &date)
{
    // The date is stored before the check, so the draft and the box agree whether or not the
    // warning appears. A period without a readable start date gives no warning.
    m_model.draft().date = date;
    const std::optional<QDate> start = m_model.periodStartDate();
    if (start && date < *start)
        m_prompter.message(QStringLiteral("日期选择错误！"), MessageFlag::IconStop, QStringLiteral("错误"));
}

// A save that is refused or fails leaves the form as typed; a saved entry shows on the last page.
void JournalWindow::onSaveClicked()
{
    // Kept from save to save: it keeps the accounts' names while the claims table does not change.
    if (!m_claimsPosting)
        m_claimsPosting = ClaimEntryWindow::postingOfSave(m_state, m_prompter, this);
    const EntryOutcome outcome = m_model.saveEntry(m_claimsPosting.get());
    // Stops on a problem just shown and also on a save that ended undone without one. In both
    // cases there is no reload, which would redraw the form.
    if (showEntryProblem(outcome) || !outcome.isDone())
        return;
    reloadJournal();
}

// The claims entry of the entry being typed, as the form shows it.
void JournalWindow::onClaimEntryClicked()
{
    const EntryDraft &draft = m_model.draft();
    // The amount goes along both as the text in the box and as a value, and the two picture places
    // of the draft are passed with it.
    const ClaimsOffer offer {m_reasonCombo->currentText(), m_amountBox->text(), Money::parse(m_amountBox->text()),
        m_entryNumberBox->text(), entryKindFromNumber(m_subjectCombo->currentIndex()), draft.pictures[0],
        draft.pictures[1]};
    ClaimEntryWindow::recordEntry(m_state, offer, this);
}

void JournalWindow::onListRowChosen()
{
    const QModelIndex current = m_journalList->currentIndex();
    // The view has no current row when the list is empty or its selection has been cleared; the
    // form then stays as it is.
    if (!current.isValid())
        return;
    // The list model knows which record a row shows and gives 0 for the subtotal. The choice fills
    // the draft, so the form is drawn only afterwards.
    const bool entry = chooseJournalRecord(m_model, m_listModel->recordAt(current.row()));
    renderEntryForm();
    setEntryButtons(entry ? EntryButtons::EntryChosen : EntryButtons::SubtotalChosen);
}

// Enter or a double click on a row.
void JournalWindow::onListRowActivated()
{
    // A double click arrives after the click that chose the row, so the row is chosen again and
    // the form is filled from the same record once more.
    onListRowChosen();
}

// Writes the form over the chosen record. Unlike a save it does not reload the window: the totals
// and the page of the record are drawn again, so the cashier stays where the entry is. The form
// goes back to new-entry mode after the message.
void JournalWindow::onModifyClicked()
{
    const EntryOutcome outcome = m_model.modifyChosenEntry();
    if (showEntryProblem(outcome) || !outcome.isDone())
        return;
    showInstantReport();
    showPageOf(outcome.record);
    m_prompter.message(QStringLiteral("修改成功"), MessageFlag::Ok);
    renderEntryForm();
    setEntryButtons(EntryButtons::NewEntry);
}

void JournalWindow::onDeleteClicked()
{
    // 0 means the subtotal row or no row, and then there is nothing to ask about.
    if (m_model.chosenRecord() == 0)
        return;
    const int answer
        = m_prompter.message(QStringLiteral("确认要删除该笔账吗？"), MessageFlag::OkCancel, QStringLiteral("询问"));
    // Any answer but Ok leaves the record, the form and the choice untouched.
    if (answer != MessageAnswer::Ok)
        return;
    const EntryOutcome outcome = m_model.deleteChosenEntry();
    if (showEntryProblem(outcome) || !outcome.isDone())
        return;
    showPageOf(outcome.record);
    renderEntryForm();
    // This also clears the list's selection, so it comes after the page has been drawn.
    setEntryButtons(EntryButtons::NewEntry);
    showInstantReport();
    m_prompter.message(QStringLiteral("删除成功"), MessageFlag::Ok);
}

// The edited entry's page is shown again as a jump to it shows it: its number stands in the page box.
void JournalWindow::showPageOf(qint64 record)
{
    // The model turns the record into its page and makes that the current one; the number for the
    // jump box is read only after this.
    const JournalPage &page = m_model.showPageOf(record);
    m_jumpBox->setText(QString::number(m_model.paging().journalCurrentPage()));
    renderPage(page);
}

void JournalWindow::onFirstPageClicked()
{
    renderPage(m_model.showFirstPage());
}

void JournalWindow::onPreviousPageClicked()
{
    renderPage(m_model.showPreviousPage());
}

void JournalWindow::onNextPageClicked()
{
    renderPage(m_model.showNextPage());
}

void JournalWindow::onLastPageClicked()
{
    renderPage(m_model.showLastPage());
}

// Serves the button and Enter in the box. The model checks the typed text and answers with a
// refusal, or with an empty text when the page was taken; after a refusal the list is not redrawn.
void JournalWindow::onJumpClicked()
{
    const QString refusal = m_model.showPage(m_jumpBox->text());
    if (!refusal.isEmpty()) {
        m_prompter.message(refusal, MessageFlag::IconInformation);
        return;
    }
    renderPage(m_model.shownPage());
}

// Every change of page ends here, so that the list, the page buttons and the labels are always
// updated together.
void JournalWindow::renderPage(const JournalPage &page)
{
    m_listModel->setPage(page);
    showPageState();
}

void JournalWindow::showPageState()
{
    const JournalPaging &paging = m_model.paging();
    // Which buttons are open is decided by the paging; the window only copies it.
    const PageButtons &buttons = paging.buttons();
    m_firstPageButton->setEnabled(buttons.first);
    m_previousPageButton->setEnabled(buttons.previous);
    m_nextPageButton->setEnabled(buttons.next);
    m_lastPageButton->setEnabled(buttons.last);
    m_pageCountLabel->setText(paging.pageCountText());
    m_currentPageLabel->setText(paging.currentPageText());
    m_recordCountLabel->setText(paging.recordCountText());
}

// Rows per page take effect when the box is left; the paging divides by the value, so only whole numbers
// from 1 to 9999 are taken.
void JournalWindow::onPageSizeChanged()
{
    if (m_pageSizeCheck)
        return;
    const int current = m_model.paging().journalPageSize();
    const std::optional<int> size = JournalPaging::parsePageSize(m_pageSizeBox->text());
    // The message below takes the focus from the box, which emits editingFinished again. The flag
    // makes that second run return at once.
    m_pageSizeCheck = true;
    // The box always ends with a valid number: with 20 in force, "12" stays 12, while "0" or "abc"
    // is put back to 20 and explained by the message.
    m_pageSizeBox->setText(QString::number(size.value_or(current)));
    if (!size) {
        m_prompter.message(QStringLiteral("每页显示的笔数应为 1 到 ") + QString::number(JournalPaging::maxPageSize)
                + QStringLiteral(" 之间的整数。"),
            MessageFlag::IconInformation);
    }
    m_pageSizeCheck = false;
    // Leaving the box without a change would otherwise reload the journal and throw the cashier
    // back to the last page.
    if (!size || *size == current)
        return;
    m_model.setPageSize(*size);
    reloadJournal();
}

// The number is the button's place in the table in buildToolbar, separators included; the two have
// to be changed together.
void JournalWindow::onToolbarClicked(int index)
{
    switch (index) {
    case 0:
        // The first button starts a new entry, the same as "新增" in the form.
        onNewClicked();
        return;
    case 1:
        LedgerLookupWindow::onLedgerLookupMenu(m_state, this);
        return;
    case 2:
        onPeriodEndClosingMenu();
        return;
    case 3:
        onReverseClosingMenu();
        return;
    case 5:
        printAllJournalPages(m_model, m_state.printing(), this, m_prompter);
        return;
    case 6:
        onExcelImportMenu();
        return;
    case 7: {
        // The file chooser and the progress display belong to this window and end with this block,
        // so the export must have finished with them when it returns.
        WindowFileChooser files(m_state.fileChooser(), this);
        QtProgress progress(this);
        exportJournalList(m_model, m_prompter, files, progress);
        return;
    }
    case 4: // separators, and the drop-down button whose arrow opens its menu
    case 8:
    case 9:
        return;
    case 10:
        ClaimsWindow::onClaimsMenu(m_state, this);
        return;
    case 11:
        onClosedPeriodsClicked();
        return;
    case 12:
        onQuitMenu();
        return;
    default:
        return;
    }
}

// Comes at the first show and again each time the hidden window is shown, for example from the
// tray. The reload follows the base class's own handling.
void JournalWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    onShown();
}

bool JournalWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_amountBox && event->type() == QEvent::FocusOut)
        onAmountLostFocus();
    // The event is passed on, so the box still does its own work when it loses the focus.
    return QMainWindow::eventFilter(watched, event);
}

// The constructor has loaded the journal already; this reload brings in what changed while the
// window was hidden.
void JournalWindow::onShown()
{
    reloadJournal();
}

void JournalWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        onStateChanged();
}

// Hiding waits for a timer of zero length, so it happens only after Qt has finished handling the
// change of state and not in the middle of it.
void JournalWindow::onStateChanged()
{
    // Where the desktop has no tray, minimising works as usual.
    if ((windowState() & Qt::WindowMinimized) && QSystemTrayIcon::isSystemTrayAvailable())
        QTimer::singleShot(0, this, &JournalWindow::minimizeJournalToTray);
}

void JournalWindow::minimizeJournalToTray()
{
    // The icon is made at the first minimising and used again later, so its signal is connected
    // only once.
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(this);
        m_tray->setContextMenu(m_trayMenu); // the right button opens 托盘 at the mouse
        connect(m_tray, &QSystemTrayIcon::activated, this, &JournalWindow::onTrayEvent);
    }
    hide();
    // The icon is set before show(), because a tray icon without a picture cannot be seen.
    m_tray->setIcon(programIcon());
    m_tray->setToolTip(QStringLiteral("Tolvane"));
    m_tray->show();
}

void JournalWindow::onTrayEvent(QSystemTrayIcon::ActivationReason reason)
{
    // A single or a double click brings the window back. The right button is not handled here,
    // since the context menu opens by itself.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
        restoreWindow();
}

void JournalWindow::onAccountsMenu()
{
    restoreWindow();
}

// Normal state, then visible: the shown event reloads the window. The tray icon stays.
void JournalWindow::restoreWindow()
{
    // The minimised flag is cleared first, otherwise show() would bring the window back minimised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    // Qt counts a minimised window as visible, so show() would send it no show event. In that case
    // the reload is called directly; a hidden window gets it through showEvent.
    if (isVisible())
        onShown();
    else
        show();
    raise();
    activateWindow();
}

void JournalWindow::onTrayQuitMenu()
{
    // The deletion waits for the event loop, so the menu that sent this signal, a child of the
    // window, is not destroyed while it is still running. This way out asks no question.
    deleteLater(); // the destroy handler ends the program
}

void JournalWindow::onQuitMenu()
{
    // The question advises a backup first, and only Yes ends the program; closing the box in any
    // other way keeps it running.
    const int answer = m_prompter.message(
        QStringLiteral("建议您备份账套数据库，以免在系统出现故障时进行数据库恢复，确定要关闭Tolvane系统吗？"),
        MessageFlag::YesNo | MessageFlag::IconQuestion, QStringLiteral("询问"));
    if (answer == MessageAnswer::Yes)
        m_state.endProgram();
}

// Called from the destructor, so the program ends however the window goes: by its close button, by
// the tray menu or by a delete elsewhere.
void JournalWindow::onDestroyed()
{
    m_state.endProgram();
}

} // namespace tolvane
