/*
 * Edits the phrase lists of the current book in one combo box per entry kind, and adds single
 * phrases from outside the window. onCreated fills the boxes from the library, the add and delete
 * buttons change only the box items, and onDestroyed writes the items back once, called from done
 * or from the destructor, whichever comes first. The static addTypedReason bypasses the boxes and
 * writes straight to the library. The entry kind is the index that ties rows, boxes and lists
 * together.
 */
#include "journal/ReasonPhrasesWindow.h"

#include "app/AppState.h"
#include "platform/QtForms.h"
#include "store/PhraseLibrary.h"
#include "store/RunPaths.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvane {

namespace {

const QString notice = QStringLiteral("提示");

// An exact match: the box's own lookup ignores case by default.
int itemIndex(const QComboBox *box, const QString &text)
{
    return box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

ReasonPhrasesWindow::ReasonPhrasesWindow(AppState &state, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(state.prompter(), this)
{
    setWindowTitle(QStringLiteral("事由摘要设置"));
    setModal(true);
    auto *column = QtForms::fixedSizeColumn(this);
    auto *group = new QGroupBox(QStringLiteral("事由摘要设置"), this);
    group->setObjectName(QStringLiteral("分组框1"));
    auto *grid = new QGridLayout(group);
    struct Row
    {
        const char *label;
        const char *labelName;
    };
    // The position in this table is the entry kind: row 1 labels the box that is filled from, and
    // saved to, list 1. Reordering the rows would put labels on the wrong lists.
    static const Row rows[entryKindCount]
        = {{" 现金收入事由：", "标签1"}, {" 现金支出事由：", "标签2"}, {" 转帐收入事由：", "标签3"},
            {" 转帐支出事由：", "标签4"}, {" 提取现金事由：", "标签7"}, {" 存入银行事由：", "标签5"}};
    for (int kind = 0; kind < entryKindCount; ++kind) {
        QComboBox *box = QtForms::makeTypedTextCombo(QStringLiteral("框") + QString::number(kind), group);
        box->setMinimumWidth(320);
        QLabel *label = QtForms::addLabelledRow(grid, kind, QString::fromUtf8(rows[kind].label), box);
        label->setObjectName(QString::fromUtf8(rows[kind].labelName));
        // The label texts start with a blank, which the spoken name drops: " 现金收入事由：" becomes
        // "现金收入事由：".
        box->lineEdit()->setAccessibleName(label->text().trimmed());
        m_boxes[std::size_t(kind)] = box;
    }
    column->addWidget(group);
    QPushButton *add = QtForms::makeButton(QStringLiteral("新  增"), QStringLiteral("新增按钮"), this);
    QPushButton *remove = QtForms::makeButton(QStringLiteral("删  除"), QStringLiteral("删除按钮"), this);
    column->addLayout(QtForms::centredButtonRow({add, remove}));
    add->setDefault(true);
    connect(add, &QPushButton::clicked, this, &ReasonPhrasesWindow::onAddClicked);
    connect(remove, &QPushButton::clicked, this, &ReasonPhrasesWindow::onDeleteClicked);
    // Comes last because it uses every pointer in m_boxes.
    onCreated();
}

ReasonPhrasesWindow::~ReasonPhrasesWindow()
{
    // Covers a window destroyed without done(); after done() this returns at once. The boxes are
    // still alive here, since child widgets are deleted later, by the base class destructor.
    onDestroyed();
}

// Built anew at each call, so loading and saving each use the run directory and book name that the
// state holds at that moment.
PhraseLibrary ReasonPhrasesWindow::library() const
{
    return PhraseLibrary(RunPaths(m_state.runDirectory()).phraseLibraryPath(m_state.currentBookName));
}

void ReasonPhrasesWindow::onCreated()
{
    const PhraseLibrary::Lists lists = library().allPhrases();
    for (int kind = 0; kind < entryKindCount; ++kind) {
        QComboBox *box = m_boxes[std::size_t(kind)];
        box->addItems(lists[std::size_t(kind)]);
        // Adding items to an empty combo box makes the first one current. Left so, a press on
        // delete would remove the first phrase of every list, because deletion goes by the text
        // shown.
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
}

// Every way of closing saves the six lists, changed or not.
void ReasonPhrasesWindow::done(int result)
{
    // Saving comes before the dialog closes, so a failure message appears while the window is
    // still open.
    onDestroyed();
    QDialog::done(result);
}

void ReasonPhrasesWindow::onDestroyed()
{
    if (m_saved)
        return;
    // Set before the save is tried, so a failed save is reported once and not tried again by the
    // destructor.
    m_saved = true;
    PhraseLibrary::Lists lists;
    for (int kind = 0; kind < entryKindCount; ++kind)
        lists[std::size_t(kind)] = itemsOf(m_boxes[std::size_t(kind)]);
    QString error;
    if (!library().setAllPhrases(lists, &error))
        m_prompter.message(QStringLiteral("事由摘要保存失败：") + error, MessageFlag::IconStop, QStringLiteral("错误"));
}

// 现金支出 first, then the others in order.
void ReasonPhrasesWindow::onAddClicked()
{
    for (const int kind : {1, 0, 2, 3, 4, 5})
        addPhraseIfNew(m_boxes[std::size_t(kind)]);
}

void ReasonPhrasesWindow::onDeleteClicked()
{
    // One press acts on all the boxes; those showing no text are passed over without a message.
    for (QComboBox *box : m_boxes)
        deleteSelectedPhrase(box);
}

void ReasonPhrasesWindow::addPhraseIfNew(QComboBox *box)
{
    // The checks below and the added item use this same stored form, so a duplicate is looked for
    // in the form the phrase would be added in.
    const QString text = PhraseLibrary::storedForm(box->currentText());
    if (text.isEmpty())
        return;
    if (const QString problem = PhraseLibrary::phraseProblem(text); !problem.isEmpty()) {
        m_prompter.message(problem, MessageFlag::Ok, notice);
        return;
    }
    if (itemIndex(box, text) >= 0) {
        m_prompter.message(PhraseLibrary::duplicateMessage(), MessageFlag::Ok, notice);
        box->setEditText(QString());
        return;
    }
    box->addItem(text);
    // The first item added to an empty box becomes current, so the selection is dropped again.
    box->setCurrentIndex(-1);
    m_prompter.message(PhraseLibrary::addedMessage(), MessageFlag::Ok);
    box->setEditText(QString());
}

// The phrase whose text the box shows: an item chosen and then retyped is not deleted unseen.
void ReasonPhrasesWindow::deleteSelectedPhrase(QComboBox *box)
{
    const QString text = box->currentText();
    if (text.isEmpty())
        return;
    // Looked up from the text, not taken from the current index. With A chosen and B typed over
    // it, B is removed if listed; otherwise the box is just cleared and no message follows.
    const int index = itemIndex(box, text);
    if (index >= 0)
        box->removeItem(index);
    // Removing the current item makes the box select a neighbour, which a second press on delete
    // would then remove.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    if (index >= 0)
        m_prompter.message(QStringLiteral("删除成功"), MessageFlag::Ok);
}

void ReasonPhrasesWindow::addTypedReason(AppState &state, Prompter &prompter, std::optional<EntryKind> kind,
    QComboBox *reasonCombo, QAbstractButton *phraseButton)
{
    const QString text = reasonCombo->currentText();
    const int answer = prompter.message(QStringLiteral("确定要将‘") + text + QStringLiteral("’添加到事由摘要吗"),
        MessageFlag::OkCancel | MessageFlag::IconQuestion, QStringLiteral("询问"));
    // The question is asked even for an empty text, but an OK then adds nothing.
    if (answer != MessageAnswer::Ok || text.isEmpty())
        return;
    // Stored only with the kind it belongs to.
    if (!kind) {
        prompter.message(QStringLiteral("请选择登账科目"), MessageFlag::Ok);
        return;
    }
    const PhraseLibrary library(RunPaths(state.runDirectory()).phraseLibraryPath(state.currentBookName));
    const PhraseLibrary::AddResult result = library.addPhrase(*kind, text);
    // Added and Duplicate go on to reload the reason box below. Refused shows its message and
    // leaves after the switch, so the typed text stays for correction, as it does for Failed and
    // Empty.
    switch (result.outcome) {
    case PhraseLibrary::AddOutcome::Added:
        prompter.message(result.message, MessageFlag::Ok);
        break;
    case PhraseLibrary::AddOutcome::Duplicate:
    case PhraseLibrary::AddOutcome::Refused:
        prompter.message(result.message, MessageFlag::Ok, notice);
        break;
    case PhraseLibrary::AddOutcome::Failed:
        prompter.message(result.message, MessageFlag::IconStop, QStringLiteral("错误"));
        return;
    case PhraseLibrary::AddOutcome::Empty:
        return;
    }
    if (result.outcome == PhraseLibrary::AddOutcome::Refused)
        return;
    // The box offers the kind's list as stored, and the reason is taken.
    reasonCombo->clear();
    // Read back from the library, so the box also offers phrases it did not hold before. The
    // selection and text are reset afterwards because filling a cleared box selects its first
    // item.
    reasonCombo->addItems(library.phrases(*kind));
    reasonCombo->setCurrentIndex(-1);
    reasonCombo->setEditText(QString());
    phraseButton->setEnabled(false);
}

} // namespace tolvane
