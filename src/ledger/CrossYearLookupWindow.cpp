/*
 * Lists the archives of the current book with a check box each and runs the lookup window's query
 * over the ticked ones. The folder found in onCreated() is kept, since the search needs it again
 * together with the ticked names. The query is taken from the lookup window, passed through the
 * search and handed back to that window for display; this window shows no results itself.
 */
#include "ledger/CrossYearLookupWindow.h"

#include "app/AppState.h"
#include "ledger/LedgerLookup.h"
#include "ledger/LedgerLookupWindow.h"
#include "platform/QtForms.h"
#include "store/RunPaths.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvane {

CrossYearLookupWindow::CrossYearLookupWindow(AppState &state, LedgerLookup &lookup, LedgerLookupWindow &lookupWindow)
    : QDialog(&lookupWindow), m_state(state), m_prompter(state.prompter(), this), m_lookup(lookup),
      m_lookupWindow(lookupWindow)
{
    setObjectName(QStringLiteral("CrossYearLookupWindow"));
    setWindowTitle(QStringLiteral("夸年度查"));
    auto *label = QtForms::makeLabel(QStringLiteral(" 选择要查找的期间："), QStringLiteral("透明标签1"), this);
    m_archiveList = new QListWidget(this);
    m_archiveList->setObjectName(QStringLiteral("选择列表框1"));
    label->setBuddy(m_archiveList);
    auto *start = QtForms::makeButton(QStringLiteral("开始查找"), QStringLiteral("开始查找按钮"), this);
    auto *close = QtForms::makeButton(QStringLiteral("关  闭"), QStringLiteral("开始查找按钮1"), this);
    auto *column = new QVBoxLayout(this);
    column->addWidget(label);
    column->addWidget(m_archiveList, 1);
    column->addLayout(QtForms::centredButtonRow({start, close}));
    connect(start, &QPushButton::clicked, this, &CrossYearLookupWindow::onStartSearchClicked);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // Comes last because it fills m_archiveList, which has to exist by then.
    onCreated();
}

void CrossYearLookupWindow::onCreated()
{
    m_crossYearArchiveFolder = RunPaths(m_state.runDirectory()).archiveFolder(m_state.currentBookName);
    // A handful of closed periods: one item each.
    const QStringList names = LedgerLookup::archiveNames(m_crossYearArchiveFolder);
    for (const QString &name : names) {
        // Constructing the item with the list as parent also adds it to the list, which then owns
        // it.
        auto *item = new QListWidgetItem(name, m_archiveList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The check box is drawn only once the item has a check state, so the flag alone would not
        // show one.
        item->setCheckState(Qt::Unchecked);
    }
}

void CrossYearLookupWindow::onStartSearchClicked()
{
    // Collected from top to bottom, so the archives are passed on in the order of the list, not in
    // the order of ticking.
    QStringList ticked;
    for (int i = 0; i < m_archiveList->count(); ++i) {
        if (m_archiveList->item(i)->checkState() == Qt::Checked)
            ticked << m_archiveList->item(i)->text();
    }
    // Read afresh at each start, so a query changed in the lookup window since the last search is
    // picked up.
    LedgerQuery query = m_lookupWindow.query();
    m_lookup.searchArchives(m_crossYearArchiveFolder, ticked, query);
    m_lookupWindow.showQuery(query);
}

} // namespace tolvane
