/*
 * Lays out a small dialog from the texts that a derived window passes in: a group with one label
 * above a centred row of two buttons. The action button runs the derived window's
 * onActionClicked(), and accepting the dialog is left to that override; the other button rejects
 * it.
 */
#include "closing/BackupFormWindow.h"

#include "app/AppState.h"
#include "platform/QtForms.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvane {

using namespace QtForms;

BackupFormWindow::BackupFormWindow(AppState &state, const Texts &texts, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(state.prompter(), this)
{
    setWindowTitle(texts.caption);
    auto *group = new QGroupBox(QStringLiteral("当前账套，本期账务"), this);
    group->setObjectName(QStringLiteral("分组框1"));
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(makeLabel(texts.label, QStringLiteral("透明标签1"), group));

    m_actionButton = makeButton(texts.action, texts.actionName, this);
    m_closeButton = makeButton(texts.close, QStringLiteral("按钮2"), this);
    makeDefault(m_actionButton, {m_actionButton, m_closeButton});

    QVBoxLayout *layout = fixedSizeColumn(this);
    layout->addWidget(group);
    layout->addLayout(centredButtonRow({m_actionButton, m_closeButton}));

    // The lambda runs on a click, after construction, and so reaches the derived override; within
    // this constructor onActionClicked() is still pure virtual.
    connect(m_actionButton, &QPushButton::clicked, this, [this] { onActionClicked(); });
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace tolvane
