/*
 * Builds the claims window and passes what the user does on to ClaimAccounts. Each action follows
 * the same path: a slot calls m_accounts, and showAccountState() then copies the resulting boxes
 * and button states back into the widgets. The two tables show the models that m_accounts owns, so
 * they need no copying. The picture staging is shared between the accounts and the pictures
 * window. buildForm() has to run before onCreated(), which already uses the widgets.
 */
#include "ledger/ClaimsWindow.h"

#include "app/AppState.h"
#include "journal/ListExport.h"
#include "ledger/ClaimPicturesWindow.h"
#include "ledger/ClaimsPrint.h"
#include "ledger/QtClaimKinds.h"
#include "platform/Clock.h"
#include "platform/FileChooser.h"
#include "platform/QtForms.h"
#include "platform/QtProgress.h"
#include "store/DateText.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace tolvane {

namespace {

QLineEdit *lineBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    return box;
}

// The widths apply from column 0 on. The view does not take ownership of the model, which must
// therefore be kept alive elsewhere, here by m_accounts.
QTableView *listView(const char *name, const QString &accessibleName, QAbstractItemModel &model,
    std::initializer_list<int> widths, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QString::fromUtf8(name));
    view->setAccessibleName(accessibleName);
    view->setModel(&model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(22);
    int column = 0;
    int total = 0;
    for (const int width : widths) {
        view->setColumnWidth(column++, width);
        total += width;
    }
    // The extra 24 leaves room beside the columns: widths of 42, 98 and 88 add up to 228 and give
    // a minimum of 252.
    view->setMinimumWidth(total + 24);
    return view;
}

} // namespace

// m_accounts is built with m_prompter and m_staging, so both have to stay declared before it in
// the class: members are constructed in the order of declaration, not in that of this list.
ClaimsWindow::ClaimsWindow(AppState &state, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(state.prompter(), this),
      m_accounts(state.claimsTable, m_prompter, state.clock(), m_staging)
{
    setObjectName(QStringLiteral("ClaimsWindow"));
    setWindowTitle(QStringLiteral("权债资产"));
    setModal(true);
    buildForm();
    onCreated();
}

void ClaimsWindow::onClaimsMenu(AppState &state, QWidget *journal)
{
    // The window lives on the stack: exec() returns when it is closed, and its accounts and staged
    // pictures go with it.
    ClaimsWindow window(state, journal);
    window.exec();
}

void ClaimsWindow::buildForm()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("工具条1"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A null entry is a separator but still takes up an index, so 打印 is 2, 导出Excle is 3 and 关闭 is
    // 5. onToolbarClicked() switches on these positions; moving an entry means changing its cases
    // too.
    const char *const captions[] = {"浏览", nullptr, "打印", "导出Excle", nullptr, "关闭"};
    for (int index = 0; index < int(std::size(captions)); ++index) {
        if (!captions[index]) {
            m_toolbar->addSeparator();
            continue;
        }
        auto *action = new QAction(QString::fromUtf8(captions[index]), m_toolbar);
        action->setToolTip(action->text());
        m_toolbar->addAction(action);
        // The index is captured by value because the loop variable is gone by the time the action
        // is triggered.
        connect(action, &QAction::triggered, this, [this, index] { onToolbarClicked(index); });
    }

    const ClaimKindRadios kindRadios
        = makeClaimKindRadios(QStringLiteral("项 目 选 择"), QStringLiteral("分组框1"), {1, 2, 4, 3}, this);
    QGroupBox *kinds = kindRadios.group;
    // Slots 2 and 3 hold fixed asset and special fund, while the tab order set further down visits
    // special fund first.
    m_receivableRadio = kindRadios.radios[0];
    m_payableRadio = kindRadios.radios[1];
    m_fixedAssetRadio = kindRadios.radios[2];
    m_specialFundRadio = kindRadios.radios[3];

    m_zeroBalanceBox = new QCheckBox(QStringLiteral("余额为 0"), this);
    m_zeroBalanceBox->setObjectName(QStringLiteral("选择框1"));

    m_searchBox = lineBox("编辑框6", this);
    // Created without text, like the name label below: the wording depends on the kind and is set
    // by onKindCodeChanged().
    m_searchLabel = QtForms::makeLabel(QString(), QStringLiteral("标签6"), this);
    m_searchLabel->setBuddy(m_searchBox);
    m_findButton = QtForms::makeButton(QStringLiteral("查  找"), QStringLiteral("按钮5"), this);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_searchLabel);
    searchRow->addWidget(m_searchBox, 1);
    searchRow->addWidget(m_findButton);

    m_accountList = listView("超级列表框1", QStringLiteral("账户余额"), m_accounts.balanceList(), {42, 98, 88}, this);
    m_entryList
        = listView("超级列表框2", QStringLiteral("账户明细"), m_accounts.entryList(), {120, 42, 80, 184, 80, 66}, this);

    m_nameBox = lineBox("编辑框2", this);
    m_balanceBox = lineBox("编辑框3", this);
    m_reasonBox = lineBox("编辑框4", this);
    m_remarkBox = lineBox("编辑框5", this);
    auto *boxes = new QGridLayout;
    m_nameLabel = QtForms::addLabelledRow(boxes, 0, QString(), m_nameBox);
    m_nameLabel->setObjectName(QStringLiteral("标签1"));
    QtForms::addLabelledRow(boxes, 1, QStringLiteral("余  额"), m_balanceBox)->setObjectName(QStringLiteral("标签3"));
    QtForms::addLabelledRow(boxes, 2, QStringLiteral("事  由"), m_reasonBox)->setObjectName(QStringLiteral("标签2"));
    QtForms::addLabelledRow(boxes, 3, QStringLiteral("备  注"), m_remarkBox)->setObjectName(QStringLiteral("标签4"));

    m_addButton = QtForms::makeButton(QStringLiteral("新  增"), QStringLiteral("按钮1"), this);
    m_adjustButton = QtForms::makeButton(QStringLiteral("调  整"), QStringLiteral("按钮3"), this);
    m_deleteButton = QtForms::makeButton(QStringLiteral("删  除"), QStringLiteral("按钮4"), this);
    m_closeButton = QtForms::makeButton(QStringLiteral("关  闭"), QStringLiteral("按钮2"), this);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a box would press
    // one of them. With this off, Enter in the search box only starts the search through
    // returnPressed.
    for (QPushButton *button : {m_findButton, m_addButton, m_adjustButton, m_deleteButton, m_closeButton})
        button->setAutoDefault(false);

    m_picturesGroup = new QGroupBox(this);
    m_picturesGroup->setObjectName(QStringLiteral("分组框4"));
    m_picturesButton = QtForms::makeButton(QStringLiteral("凭证图片"), QStringLiteral("凭证图片"), m_picturesGroup);
    m_picturesButton->setAutoDefault(false);
    auto *picturesRow = new QHBoxLayout(m_picturesGroup);
    picturesRow->addWidget(m_picturesButton);

    auto *side = new QVBoxLayout;
    side->addWidget(kinds);
    side->addWidget(m_zeroBalanceBox);
    side->addLayout(searchRow);
    side->addLayout(boxes);
    side->addLayout(QtForms::centredButtonRow({m_addButton, m_adjustButton}));
    side->addLayout(QtForms::centredButtonRow({m_deleteButton, m_closeButton}));
    side->addWidget(m_picturesGroup);
    side->addStretch(1);

    auto *lists = new QHBoxLayout;
    lists->addWidget(m_accountList);
    lists->addWidget(m_entryList, 1);
    lists->addLayout(side);

    auto *column = new QVBoxLayout(this);
    // Set as the menu bar, the toolbar sits at the top of the window, outside the layout's
    // margins.
    column->setMenuBar(m_toolbar);
    column->addLayout(lists, 1);

    QtForms::chainTabOrder({m_receivableRadio, m_payableRadio, m_specialFundRadio, m_fixedAssetRadio, m_zeroBalanceBox,
        m_searchBox, m_findButton, m_accountList, m_entryList, m_nameBox, m_balanceBox, m_reasonBox, m_remarkBox,
        m_addButton, m_adjustButton, m_deleteButton, m_closeButton, m_picturesButton});

    // clicked is emitted for the user's clicks but not for setChecked(). The slots can therefore
    // set their own radio button without being called again; toggled would not allow that.
    connect(m_receivableRadio, &QRadioButton::clicked, this, &ClaimsWindow::onReceivableClicked);
    connect(m_payableRadio, &QRadioButton::clicked, this, &ClaimsWindow::onPayableClicked);
    connect(m_fixedAssetRadio, &QRadioButton::clicked, this, &ClaimsWindow::onFixedAssetClicked);
    connect(m_specialFundRadio, &QRadioButton::clicked, this, &ClaimsWindow::onSpecialFundClicked);
    connect(m_zeroBalanceBox, &QCheckBox::clicked, this, &ClaimsWindow::onZeroBalanceToggled);
    connect(m_findButton, &QPushButton::clicked, this, &ClaimsWindow::onFindClicked);
    connect(m_searchBox, &QLineEdit::returnPressed, this, &ClaimsWindow::onFindClicked);
    connect(m_accountList, &QTableView::clicked, this, &ClaimsWindow::onAccountChosen);
    connect(m_addButton, &QPushButton::clicked, this, &ClaimsWindow::onAddClicked);
    connect(m_adjustButton, &QPushButton::clicked, this, &ClaimsWindow::onAdjustClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &ClaimsWindow::onDeleteClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &ClaimsWindow::onCloseClicked);
    connect(m_picturesButton, &QPushButton::clicked, this, &ClaimsWindow::onVoucherPicturesClicked);
}

// Runs when the window is built and again for 浏览, bringing it back to the receivable accounts with
// zero balances shown. The search box keeps its text.
void ClaimsWindow::onCreated()
{
    m_zeroBalanceBox->setChecked(true);
    m_remarkBox->setText(m_accounts.boxes().remark);
    // setChecked() above does not emit clicked, so onZeroBalanceToggled() does not run and the
    // accounts have to be told here.
    m_accounts.setShowZeroBalances(true);
    onReceivableClicked();
}

// The kind goes to m_accounts first, because the captions and the boxes are both read back from it
// afterwards.
void ClaimsWindow::chooseKind(const QString &kind)
{
    m_accounts.chooseKind(kind);
    onKindCodeChanged();
    showAccountState();
}

void ClaimsWindow::onReceivableClicked()
{
    // Needed for the call from onCreated(), where no click has moved the selection yet; after a
    // real click it changes nothing.
    m_receivableRadio->setChecked(true);
    chooseKind(ClaimKind::receivable);
}

void ClaimsWindow::onPayableClicked()
{
    m_payableRadio->setChecked(true);
    chooseKind(ClaimKind::payable);
}

void ClaimsWindow::onFixedAssetClicked()
{
    m_fixedAssetRadio->setChecked(true);
    chooseKind(ClaimKind::fixedAsset);
}

void ClaimsWindow::onSpecialFundClicked()
{
    m_specialFundRadio->setChecked(true);
    chooseKind(ClaimKind::specialFund);
}

void ClaimsWindow::onKindCodeChanged()
{
    // Expects chooseKind() to have set one of the four kinds already. The name box and the search
    // box share one label text.
    const ClaimKindTexts *texts = claimKindTexts(m_accounts.kind());
    m_nameLabel->setText(texts->nameLabel);
    m_searchLabel->setText(texts->nameLabel);
    m_picturesGroup->setTitle(texts->groupCaption);
}

void ClaimsWindow::onZeroBalanceToggled()
{
    // The box already holds its new state when clicked arrives, so it can be read directly.
    m_accounts.setShowZeroBalances(m_zeroBalanceBox->isChecked());
    showAccountState();
}

// Overwrites all four boxes with what m_accounts holds, so text typed but not accepted is lost.
// Call it only after the accounts have taken the change.
void ClaimsWindow::showAccountState()
{
    const ClaimAccountBoxes &boxes = m_accounts.boxes();
    m_nameBox->setText(boxes.name);
    m_balanceBox->setText(boxes.balance);
    m_reasonBox->setText(boxes.reason);
    m_remarkBox->setText(boxes.remark);
    // Only a found account can be adjusted or deleted.
    const bool found = m_accounts.currentHead() > 0;
    m_adjustButton->setEnabled(found);
    m_deleteButton->setEnabled(found);
}

ClaimAccountBoxes ClaimsWindow::typedBoxes() const
{
    // Filled by position: the order must match the members of ClaimAccountBoxes.
    return {m_nameBox->text(), m_balanceBox->text(), m_reasonBox->text(), m_remarkBox->text()};
}

void ClaimsWindow::onFindClicked()
{
    if (m_accounts.findAccount(m_searchBox->text())) {
        showAccountState();
        return;
    }
    // Not found: the boxes and lists stay as they were, but nothing is current any more.
    m_adjustButton->setEnabled(false);
    m_deleteButton->setEnabled(false);
}

// A click on an account is a search for its name: the text of column 1 goes into the search box
// and onFindClicked() does the rest. That keeps one way of making an account current, including
// the disabled buttons when nothing is found.
void ClaimsWindow::onAccountChosen(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    m_searchBox->setText(m_accounts.balanceList().cellText(index.row(), 1));
    onFindClicked();
}

void ClaimsWindow::onAddClicked()
{
    // When the account is not added the boxes are left alone, so the user can correct what was
    // typed. Adjusting works the same way.
    if (m_accounts.addAccount(typedBoxes()))
        showAccountState();
}

void ClaimsWindow::onAdjustClicked()
{
    if (m_accounts.adjustAccount(typedBoxes()))
        showAccountState();
}

void ClaimsWindow::onDeleteClicked()
{
    // Takes no boxes: it acts on the account current in m_accounts, whatever has been typed over
    // the name since.
    if (m_accounts.deleteAccount())
        showAccountState();
}

QString ClaimsWindow::shownAccountName() const
{
    return m_accounts.currentHead() > 0 ? m_accounts.currentName() : m_nameBox->text();
}

void ClaimsWindow::onVoucherPicturesClicked()
{
    // The window can be opened with no account current. The name box then supplies the name, and
    // the staging passed along is the object m_accounts was constructed with.
    ClaimPicturesWindow window(
        m_state, m_state.claimsTable, m_accounts.currentHead(), m_accounts.kind(), shownAccountName(), m_staging, this);
    window.exec();
}

void ClaimsWindow::onToolbarClicked(int index)
{
    // The numbers are positions in the captions array of buildForm(), with separators counted.
    switch (index) {
    case 0:
        onCreated();
        return;
    case 2:
        printClaimsTables();
        return;
    case 3:
        exportClaimsTables();
        return;
    case 5:
        onCloseClicked();
        return;
    default: // separators
        return;
    }
}

void ClaimsWindow::printClaimsTables()
{
    // The qualification is required: inside the class the plain name finds this member function,
    // which takes no arguments, and hides the free function.
    tolvane::printClaimsTables(
        m_accounts, shownAccountName(), toDateText(m_state.clock().today()), m_state.printing(), this, m_prompter);
}

void ClaimsWindow::exportClaimsTables()
{
    // One chooser and one progress display serve both exports. The questions are independent, so a
    // No to the first still leads to the second.
    WindowFileChooser files(m_state.fileChooser(), this);
    QtProgress progress(this);
    if (claimsQuestionAnswered(m_prompter, QStringLiteral("是否导出余额表？")))
        exportListViewToExcel(m_accounts.balanceList(), m_prompter, files, progress);
    if (claimsQuestionAnswered(m_prompter, QStringLiteral("是否导出明细表？")))
        exportListViewToExcel(m_accounts.entryList(), m_prompter, files, progress);
}

void ClaimsWindow::onCloseClicked()
{
    // Closing the dialog ends the exec() in onClaimsMenu().
    close();
}

} // namespace tolvane
