/*
 * Builds the lookup form, turns its inputs into a query and hands that to the lookup object, whose
 * matches appear through the list model the table view shows. The chosen field decides which
 * inputs are visible, and a query that the lookup has readied is written back into them. The find
 * and filter buttons take turns: a search enables filtering and disables itself until a reset or a
 * refusal. Hiding and showing act on the list model directly, while printing and saving take the
 * list as it then stands.
 */
#include "ledger/LedgerLookupWindow.h"

#include "app/AppState.h"
#include "journal/ListExport.h"
#include "ledger/CrossYearLookupWindow.h"
#include "ledger/LedgerPrint.h"
#include "platform/ChineseNumbers.h"
#include "platform/Clock.h"
#include "platform/FileChooser.h"
#include "platform/QtForms.h"
#include "platform/QtProgress.h"
#include "store/DateText.h"
#include "store/PeriodSettings.h"
#include "store/RunPaths.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace tolvane {

namespace {

// Qt numbers the days from Monday as 1 to Sunday as 7. Sunday is written with 日 instead of a
// numeral, so it is handled apart; a Wednesday passes 3 to weekdayNumeral.
QString weekdayText(const QDate &date)
{
    return date.dayOfWeek() == 7 ? QStringLiteral("    星 期 日")
                                 : QStringLiteral("    星 期 ") + weekdayNumeral(date.dayOfWeek());
}

} // namespace

// m_lookup keeps references to m_list and m_prompter, so both must stay declared before it in the
// class. buildForm has to run before onCreated, which fills the widgets it makes.
LedgerLookupWindow::LedgerLookupWindow(AppState &state, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(state.prompter(), this), m_list(this),
      m_lookup(m_list, m_prompter, RunPaths(state.runDirectory()).searchResultPath())
{
    setObjectName(QStringLiteral("LedgerLookupWindow"));
    setWindowTitle(QStringLiteral("台账查阅"));
    buildForm();
    onCreated();
}

// The window lives on the stack and exec blocks until it is closed, so the list and its mirror
// last for one opening only.
void LedgerLookupWindow::onLedgerLookupMenu(AppState &state, QWidget *journal)
{
    LedgerLookupWindow window(state, journal);
    window.exec();
}

void LedgerLookupWindow::buildForm()
{
    auto *conditions = new QGroupBox(QStringLiteral(" 查 询 条 件 "), this);
    conditions->setObjectName(QStringLiteral("分组框1"));
    m_fieldCombo = new QComboBox(conditions);
    m_fieldCombo->setObjectName(QStringLiteral("查找组合框"));
    m_fieldCombo->setAccessibleName(QStringLiteral("查找条件"));
    m_fieldCombo->addItems(ledgerSearchFields());
    // With no index the combo's text is empty, which the lookup takes as no field chosen.
    m_fieldCombo->setCurrentIndex(-1);
    for (int i = 0; i < 3; ++i)
        m_labels[i] = QtForms::makeLabel(QString(), QStringLiteral("标签") + QString::number(i + 1), conditions);
    m_text1 = new QLineEdit(conditions);
    m_text1->setObjectName(QStringLiteral("查找编辑框1"));
    m_text2 = new QLineEdit(conditions);
    m_text2->setObjectName(QStringLiteral("查找编辑框2"));
    m_date1 = QtForms::makeDateBox(QStringLiteral("日期框1"), conditions);
    m_date2 = QtForms::makeDateBox(QStringLiteral("日期框2"), conditions);
    m_labels[0]->setBuddy(m_text1);
    m_labels[1]->setBuddy(m_text2);
    m_findButton = QtForms::makeButton(QStringLiteral("查  找"), QStringLiteral("查询按钮"), conditions);
    m_filterButton = QtForms::makeButton(QStringLiteral("表中查找"), QStringLiteral("表中查找钮"), conditions);
    auto *resetButton = QtForms::makeButton(QStringLiteral("重  置"), QStringLiteral("重置按钮"), conditions);
    auto *conditionRow = new QHBoxLayout(conditions);
    for (QWidget *w : std::initializer_list<QWidget *> {m_fieldCombo, m_labels[0], m_text1, m_date1, m_labels[1],
             m_text2, m_date2, m_labels[2], m_findButton, m_filterButton, resetButton})
        conditionRow->addWidget(w);

    auto *more = new QGroupBox(this);
    more->setObjectName(QStringLiteral("分组框2"));
    auto *mergeButton = QtForms::makeButton(QStringLiteral("查找合并"), QStringLiteral("按钮1"), more);
    auto *crossYearButton = QtForms::makeButton(QStringLiteral("夸年度查"), QStringLiteral("切换年度按钮"), more);
    auto *moreRow = new QHBoxLayout(more);
    moreRow->addWidget(mergeButton);
    moreRow->addWidget(crossYearButton);

    auto *ticks = new QGroupBox(QStringLiteral("勾 选 记 录"), this);
    ticks->setObjectName(QStringLiteral("分组框3"));
    // Radio buttons with the same parent exclude each other, so these two need no button group.
    m_showRadio = new QRadioButton(QStringLiteral(" 显   示"), ticks);
    m_showRadio->setObjectName(QStringLiteral("单选框1"));
    m_hideRadio = new QRadioButton(QStringLiteral(" 隐   藏"), ticks);
    m_hideRadio->setObjectName(QStringLiteral("单选框2"));
    auto *tickRow = new QHBoxLayout(ticks);
    tickRow->addWidget(m_showRadio);
    tickRow->addWidget(m_hideRadio);

    auto *printButton = QtForms::makeButton(QStringLiteral("打  印"), QStringLiteral("打印按钮"), this);
    auto *saveButton = QtForms::makeButton(QStringLiteral("保  存"), QStringLiteral("保存按钮"), this);
    auto *closeButton = QtForms::makeButton(QStringLiteral("关  闭"), QStringLiteral("取消按钮"), this);

    auto *top = new QHBoxLayout;
    top->addWidget(conditions, 1);
    top->addWidget(more);
    top->addWidget(ticks);
    auto *outputs = new QHBoxLayout;
    outputs->addStretch(1);
    outputs->addWidget(printButton);
    outputs->addWidget(saveButton);
    outputs->addWidget(closeButton);

    m_listView = new QTableView(this);
    m_listView->setObjectName(QStringLiteral("超级列表框1"));
    m_listView->setAccessibleName(QStringLiteral("查找结果"));
    m_listView->setModel(&m_list);
    m_listView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listView->verticalHeader()->hide();
    m_listView->verticalHeader()->setDefaultSectionSize(22);
    // One width for each column of LedgerListModel::Column, in its order. A new column needs a
    // width here too, or the loop reads past the end of the array.
    const int widths[] = {60, 60, 312, 100, 100, 100, 100, 115, 100};
    for (int c = 0; c < LedgerListModel::ColumnCount; ++c)
        m_listView->setColumnWidth(c, widths[c]);
    // The nine widths add up to 1047, so this leaves 5 pixels beside the columns.
    m_listView->setMinimumWidth(1052);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("状态条1"));
    m_statusBar->setSizeGripEnabled(false);

    auto *column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(m_listView, 1);
    column->addLayout(outputs);
    column->addWidget(m_statusBar);

    // Accepts digits with at most one point, such as "12.5", ".5" or nothing, but no sign and no
    // second point. The window is its parent because a line edit does not take ownership of its
    // validator.
    auto *numbers = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), this);
    m_text1->setValidator(numbers);
    m_text2->setValidator(numbers);

    // The signals activated, clicked and textEdited come from the user's actions, not from
    // setCurrentIndex, setChecked or setText. That lets onCreated, showQuery and the reset change
    // the widgets without starting a handler; a switch to currentIndexChanged, toggled or
    // textChanged would break this.
    connect(m_fieldCombo, &QComboBox::activated, this, &LedgerLookupWindow::onSearchFieldChosen);
    connect(m_findButton, &QPushButton::clicked, this, &LedgerLookupWindow::onFindClicked);
    connect(mergeButton, &QPushButton::clicked, this, &LedgerLookupWindow::onSearchMergeClicked);
    connect(m_filterButton, &QPushButton::clicked, this, &LedgerLookupWindow::onFilterInListClicked);
    connect(resetButton, &QPushButton::clicked, this, &LedgerLookupWindow::onResetClicked);
    connect(m_hideRadio, &QRadioButton::clicked, this, &LedgerLookupWindow::onHideCheckedClicked);
    connect(m_showRadio, &QRadioButton::clicked, this, &LedgerLookupWindow::onShowCheckedClicked);
    connect(m_text1, &QLineEdit::textEdited, this, &LedgerLookupWindow::onSearchTextChanged);
    connect(m_text2, &QLineEdit::textEdited, this, &LedgerLookupWindow::onSearchTextChanged);
    connect(printButton, &QPushButton::clicked, this, &LedgerLookupWindow::onPrintClicked);
    connect(saveButton, &QPushButton::clicked, this, &LedgerLookupWindow::onSaveClicked);
    connect(crossYearButton, &QPushButton::clicked, this, &LedgerLookupWindow::onCrossYearClicked);
    connect(closeButton, &QPushButton::clicked, this, &LedgerLookupWindow::onCloseClicked);
}

// Puts the inputs into their starting state, both at construction and on every reset, so it must
// bear being run again. It does not touch the list or the chosen field.
void LedgerLookupWindow::onCreated()
{
    m_showRadio->setChecked(true);
    const QDate today = m_state.clock().today();
    m_statusBar->clearMessage();
    // The labels of the previous run are deleted first, or each reset would add three more.
    // findChildren returns a list of its own, so deleting the labels does not disturb the loop.
    const QList<QLabel *> parts = m_statusBar->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    for (QLabel *part : parts)
        delete part;
    const QStringList texts {QStringLiteral("  当 前 账 套： ") + m_state.currentBookName,
        QStringLiteral("  当 前 操 作：查找统计"),
        QStringLiteral("  时 间：") + toDateText(today) + weekdayText(today)};
    for (const QString &text : texts)
        m_statusBar->addWidget(new QLabel(text, m_statusBar), 1);
    m_text1->clear();
    m_text2->clear();
    for (QLabel *label : m_labels) {
        label->clear();
        label->hide();
    }
    // addMonths falls back to the last day of a shorter month: from 31 March it gives 28 February,
    // or the 29th in a leap year.
    m_date1->setDate(today.addMonths(-1));
    m_date2->setDate(today);
    m_findButton->setEnabled(true);
    m_filterButton->setEnabled(false);
}

// Both texts and both dates are passed whatever the field, and the lookup picks by mode. The
// values are matched by position, so swapping the two texts or the two dates would still compile.
LedgerQuery LedgerLookupWindow::query() const
{
    return {m_fieldCombo->currentText(), m_text1->text(), m_text2->text(), m_date1->date(), m_date2->date()};
}

void LedgerLookupWindow::showQuery(const LedgerQuery &query)
{
    m_text1->setText(query.text1);
    m_text2->setText(query.text2);
    m_date1->setDate(query.date1);
    m_date2->setDate(query.date2);
}

// Earlier texts are cleared because they belonged to another field, while the dates keep their
// values. The text boxes are shown and the date boxes hidden first; the branches below then change
// only what their mode needs.
void LedgerLookupWindow::onSearchFieldChosen()
{
    m_text1->show();
    m_text2->show();
    m_text1->clear();
    m_text2->clear();
    m_date1->hide();
    m_date2->hide();
    const int mode = ledgerSearchModeOf(m_fieldCombo->currentText());
    const auto range = [this] {
        const QString captions[] = {QStringLiteral("介于"), QStringLiteral("至"), QStringLiteral("之间")};
        for (int i = 0; i < 3; ++i) {
            m_labels[i]->setText(captions[i]);
            m_labels[i]->show();
        }
    };
    // Mode 1 compares with a single value, so the second box goes. The validator is taken off
    // because this value may be any text, not just a number.
    if (mode == 1) {
        m_labels[0]->setText(QStringLiteral("="));
        m_labels[0]->show();
        m_labels[1]->hide();
        m_labels[2]->hide();
        m_text2->hide();
        m_text1->setEnabled(true);
        m_text1->setValidator(nullptr);
    } else if (mode == 2) {
        // Mode 2 is a range of numbers. The validator has to be set again here, since an earlier
        // choice of a mode 1 field removed it from the first box.
        range();
        m_text1->setEnabled(true);
        m_text2->setEnabled(true);
        auto *numbers = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), this);
        m_text1->setValidator(numbers);
        m_text2->setValidator(numbers);
    } else if (mode == 3) {
        // Mode 3 is a range of dates, so the date boxes take the place of both text boxes between
        // the same captions.
        range();
        m_text1->hide();
        m_text2->hide();
        m_date1->show();
        m_date2->show();
    }
}

// The text boxes stay disabled until a field of mode 1 or 2 is chosen, as onCreated does not
// enable them again.
void LedgerLookupWindow::refuseInputs()
{
    m_text1->clear();
    m_text2->clear();
    m_text1->setEnabled(false);
    m_text2->setEnabled(false);
    m_filterButton->setEnabled(false);
    m_findButton->setEnabled(true);
}

// The buttons switch even when the bounds were incomplete or the table could not be read, because
// search returns false for a missing field alone. Further matches can then be added through the
// merge button, which skips entries already listed.
void LedgerLookupWindow::onFindClicked()
{
    LedgerQuery q = query();
    if (!m_lookup.search(m_state.periodTable, q)) {
        refuseInputs();
        return;
    }
    showQuery(q);
    m_filterButton->setEnabled(true);
    m_findButton->setEnabled(false);
}

// Leaves the find and filter buttons as they are, so merging works both before and after a search.
void LedgerLookupWindow::onSearchMergeClicked()
{
    LedgerQuery q = query();
    if (!m_lookup.searchMerge(m_state.periodTable, q)) {
        refuseInputs();
        return;
    }
    showQuery(q);
}

void LedgerLookupWindow::onFilterInListClicked()
{
    LedgerQuery q = query();
    if (!m_lookup.filterInList(q)) {
        refuseInputs();
        return;
    }
    showQuery(q);
}

// The combo is emptied here because onCreated leaves it alone. Clearing the list keeps the mirror,
// so a click on the show button afterwards brings the mirrored rows back.
void LedgerLookupWindow::onResetClicked()
{
    onCreated();
    m_fieldCombo->setCurrentIndex(-1);
    m_list.clear();
}

// A click on the radio button that is already checked still arrives here, so rows ticked since the
// last hiding can be hidden in a second go.
void LedgerLookupWindow::onHideCheckedClicked()
{
    m_list.hideTicked();
}

void LedgerLookupWindow::onShowCheckedClicked()
{
    m_list.showAll();
}

// Only the exact text "0" brings the notice; "10" does not. The text itself stays in the box.
void LedgerLookupWindow::onSearchTextChanged(const QString &text)
{
    if (text == u"0")
        m_prompter.message(m_fieldCombo->currentText() + QStringLiteral("没有数值为0的记录"),
            MessageFlag::IconInformation, QStringLiteral("提示"));
}

// The settings are read at each print, from the period open at that moment. Without a unit name
// the heading is printed with nothing in front.
void LedgerLookupWindow::onPrintClicked()
{
    const PeriodSettings settings = PeriodSettings::ofPeriodPath(m_state.currentPeriodPath);
    printLedgerList(
        m_list, settings.text(PeriodSettings::unitName).value_or(QString()), m_state.printing(), this, m_prompter);
}

void LedgerLookupWindow::onSaveClicked()
{
    WindowFileChooser files(m_state.fileChooser(), this);
    QtProgress progress(this);
    exportListViewToExcel(m_list, m_prompter, files, progress);
}

// The field is checked here because searchArchives does not do it. Unlike the other refusals, this
// one leaves the inputs enabled.
void LedgerLookupWindow::onCrossYearClicked()
{
    if (m_fieldCombo->currentText().isEmpty()) {
        m_prompter.message(QStringLiteral("请先确定查找条件。"), MessageFlag::Ok, QStringLiteral("提示"));
        return;
    }
    // The second window works with this window's own m_lookup, so the archive matches land in
    // m_list, and the next plain search knows that it must clear them.
    CrossYearLookupWindow window(m_state, m_lookup, *this);
    window.exec();
}

void LedgerLookupWindow::onCloseClicked()
{
    close();
}

} // namespace tolvane
