/*
 * Runs the modal dialog that turns a journal entry's offer into an entry of a claims account.
 * Construction builds the form, fills the disabled boxes from the offer and preselects a kind from
 * the reason; the kind slots all go through chooseKind, which keeps radio, code, label and name
 * list in step. Saving checks name, amount and direction in that order, then either keeps the
 * planned entry in m_saved or writes it to the claims table inside a transaction. The static
 * functions at the end pick the mode, and savedEntry is read after exec has returned.
 */
#include "ledger/ClaimEntryWindow.h"

#include "app/AppState.h"
#include "ledger/QtClaimKinds.h"
#include "platform/QtForms.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tolvane {

namespace {

const QString noticeCaption = QStringLiteral("提示");

// A disabled box still returns its text: saving reads period, number and reason back from these
// boxes, while the amount comes from the offer itself.
QLineEdit *shownBox(const char *name, const QString &text, QWidget *parent)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setEnabled(false);
    return box;
}

// Plain case-sensitive substring search, so a word also matches inside a longer one: "资产" is found
// in "固定资产".
bool containsAny(const QString &text, std::initializer_list<const char16_t *> words)
{
    for (const char16_t *word : words) {
        if (text.contains(QStringView(word)))
            return true;
    }
    return false;
}

} // namespace

ClaimEntryWindow::ClaimEntryWindow(AppState &state, const ClaimsOffer &offer, Mode mode, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(state.prompter(), this), m_offer(offer), m_mode(mode)
{
    setModal(true);
    setWindowTitle(QString());
    onCreated();
}

void ClaimEntryWindow::onCreated()
{
    // The assignments below rely on radios[0] to radios[3] following the order of the list 1, 2,
    // 3, 4.
    const ClaimKindRadios kindRadios
        = makeClaimKindRadios(QStringLiteral("选择账户的科目"), QStringLiteral("分组框1"), {1, 2, 3, 4}, this);
    QGroupBox *kinds = kindRadios.group;
    m_receivableRadio = kindRadios.radios[0];
    m_payableRadio = kindRadios.radios[1];
    m_fixedAssetRadio = kindRadios.radios[2];
    m_specialFundRadio = kindRadios.radios[3];

    m_nameCombo = QtForms::makeTypedTextCombo(QStringLiteral("组合框1"), this);
    m_periodBox = shownBox("编辑框3", m_state.currentPeriodName, this);
    m_entryNumberBox = shownBox("编辑框4", m_offer.entryNumber, this);
    m_amountBox = shownBox("编辑框5", m_offer.amountText, this);
    m_remarkBox = new QLineEdit(this);
    m_remarkBox->setObjectName(QStringLiteral("编辑框6"));
    m_reasonBox = shownBox("编辑框7", m_offer.reason, this);

    auto *form = new QGridLayout;
    m_nameLabel = QtForms::addLabelledRow(form, 0, QStringLiteral("姓  名"), m_nameCombo);
    m_nameLabel->setObjectName(QStringLiteral("标签2"));
    // lineEdit() is null on a combo that is not editable, so the one made above has to stay
    // editable.
    m_nameCombo->lineEdit()->setAccessibleName(QStringLiteral("姓名（单位）"));
    const struct
    {
        const char *label;
        QString text;
        QWidget *box;
    } rows[] = {{"标签3", QStringLiteral("时  间"), m_periodBox}, {"标签4", QStringLiteral("编  号"), m_entryNumberBox},
        {"标签5", QStringLiteral("金  额"), m_amountBox}, {"标签6", QStringLiteral("备  注"), m_remarkBox},
        {"标签7", QStringLiteral("事  由"), m_reasonBox}};
    // Row 0 already holds the name.
    int row = 1;
    for (const auto &r : rows)
        QtForms::addLabelledRow(form, row++, r.text, r.box)->setObjectName(QString::fromUtf8(r.label));

    m_saveButton = QtForms::makeButton(QStringLiteral("保  存"), QStringLiteral("按钮1"), this);
    m_exitButton = QtForms::makeButton(QStringLiteral("退  出"), QStringLiteral("按钮2"), this);
    m_saveButton->setDefault(true);
    // Push buttons in a dialog are auto-default; without this, Enter on the focused exit button
    // would leave instead of saving.
    m_exitButton->setAutoDefault(false);

    QVBoxLayout *layout = QtForms::fixedSizeColumn(this);
    layout->addWidget(kinds);
    layout->addLayout(form);
    layout->addLayout(QtForms::centredButtonRow({m_saveButton, m_exitButton}));
    QtForms::chainTabOrder({m_receivableRadio, m_payableRadio, m_fixedAssetRadio, m_specialFundRadio, m_nameCombo,
        m_remarkBox, m_saveButton, m_exitButton});

    // clicked is emitted for the user's action and not by setChecked, so chooseKind can check a
    // radio without entering its slot a second time.
    connect(m_receivableRadio, &QRadioButton::clicked, this, &ClaimEntryWindow::onReceivableClicked);
    connect(m_payableRadio, &QRadioButton::clicked, this, &ClaimEntryWindow::onPayableClicked);
    connect(m_fixedAssetRadio, &QRadioButton::clicked, this, &ClaimEntryWindow::onFixedAssetClicked);
    connect(m_specialFundRadio, &QRadioButton::clicked, this, &ClaimEntryWindow::onSpecialFundClicked);
    connect(m_saveButton, &QPushButton::clicked, this, &ClaimEntryWindow::onSaveClicked);
    connect(m_exitButton, &QPushButton::clicked, this, &ClaimEntryWindow::onExitClicked);

    // The kind the reason suggests; the special-fund words come first. A payable is only ever chosen.
    const QString &reason = m_offer.reason;
    // The first match decides: "专项资产" contains words of both lists and opens as a special fund,
    // and a reason with none of them opens as a receivable. The slots are called directly because
    // checking a radio in code emits no clicked signal.
    if (containsAny(reason, {u"专款", u"专项款", u"专项"}))
        onSpecialFundClicked();
    else if (containsAny(reason, {u"资产", u"固定资产"}))
        onFixedAssetClicked();
    else
        onReceivableClicked();
    m_nameCombo->setFocus();
}

// A save records m_kindCode, not the radio's state, so the code has to change together with the
// radio and the names offered.
void ClaimEntryWindow::chooseKind(QRadioButton *radio, const QString &code, const QString &label)
{
    radio->setChecked(true);
    m_kindCode = code;
    m_nameLabel->setText(label);
    fillClaimNames(code);
}

void ClaimEntryWindow::onReceivableClicked()
{
    chooseKind(m_receivableRadio, ClaimKind::receivable, QStringLiteral("姓  名"));
}

void ClaimEntryWindow::onPayableClicked()
{
    chooseKind(m_payableRadio, ClaimKind::payable, QStringLiteral("姓  名"));
}

void ClaimEntryWindow::onFixedAssetClicked()
{
    chooseKind(m_fixedAssetRadio, ClaimKind::fixedAsset, QStringLiteral("名  称"));
}

void ClaimEntryWindow::onSpecialFundClicked()
{
    chooseKind(m_specialFundRadio, ClaimKind::specialFund, QStringLiteral("名  称"));
}

// The kind's accounts in record order; a name typed already stays.
void ClaimEntryWindow::fillClaimNames(const QString &code)
{
    // Taken first and put back last, because clearing the combo empties its edit text and filling
    // an empty combo can select the first account. Index -1 drops that selection, so no account
    // looks chosen by itself.
    const QString typed = m_nameCombo->currentText();
    m_nameCombo->clear();
    m_nameCombo->addItems(ClaimsLedger(m_state.claimsTable).claimNames(code));
    m_nameCombo->setCurrentIndex(-1);
    m_nameCombo->setEditText(typed);
}

void ClaimEntryWindow::onSaveClicked()
{
    const QString name = m_nameCombo->currentText();
    // A blank name would occur in nearly every reason and be asked about at every save.
    if (name.trimmed().isEmpty()) {
        m_prompter.message(QStringLiteral("姓名（单位）不许为空。"), MessageFlag::IconInformation, noticeCaption);
        return;
    }
    // Stands before Money::parse below, so an amount that is refused here is never parsed.
    if (const QString refusal = entryAmountRefusal(m_offer.amountText); !refusal.isEmpty()) {
        m_prompter.message(refusal, MessageFlag::Ok);
        return;
    }
    const std::optional<ClaimDirection> direction = claimDirectionOf(m_offer.kind);
    if (!direction) {
        reject(); // a transfer between cash and bank is no claims entry: nothing is written
        return;
    }
    const ClaimEntry entry {m_periodBox->text(), m_entryNumberBox->text(), Money::parse(m_offer.amountText),
        m_reasonBox->text(), m_remarkBox->text(), m_offer.picture1, m_offer.picture2};
    PlannedClaimEntry planned {0, m_kindCode, name, *direction, entry, true};
    // The claims table is not touched in this mode. m_saved has to be set before accept(), since
    // chooseEntry reads it as soon as exec returns.
    if (m_mode == Mode::GiveToSave) {
        m_saved = planned;
        accept();
        return;
    }
    ClaimsLedger ledger(m_state.claimsTable);
    bool written = ledger.keepEveryCent();
    // keepEveryCent runs before the transaction starts, and its failure skips the write
    // altogether. The commit is tried after a successful record, and the entry counts as written
    // when both succeed.
    if (written) {
        RecordTable::Transaction transaction(m_state.claimsTable);
        written = ledger.recordClaimEntry(planned.kind, planned.name, planned.direction, planned.entry)
            && transaction.commit();
    }
    if (!written) {
        m_prompter.message(
            QStringLiteral("保存失败：") + ledger.lastError(), MessageFlag::IconStop, QStringLiteral("错误"));
        // The window stays open with the name and remark still typed, so the user can save again
        // or exit.
        return;
    }
    m_prompter.message(name + QStringLiteral("账户保存成功"), MessageFlag::IconInformation, noticeCaption);
    accept();
}

void ClaimEntryWindow::onExitClicked()
{
    // m_saved is still empty here, so chooseEntry returns nothing.
    reject();
}

void ClaimEntryWindow::recordEntry(AppState &state, const ClaimsOffer &offer, QWidget *parent)
{
    ClaimEntryWindow window(state, offer, Mode::WriteAtOnce, parent);
    window.exec();
}

std::optional<PlannedClaimEntry> ClaimEntryWindow::chooseEntry(
    AppState &state, const ClaimsOffer &offer, QWidget *parent)
{
    ClaimEntryWindow window(state, offer, Mode::GiveToSave, parent);
    window.exec();
    // The result of exec is not needed: m_saved holds a value just when a save was accepted in
    // this mode.
    return window.savedEntry();
}

std::unique_ptr<ClaimsPosting> ClaimEntryWindow::postingOfSave(AppState &state, Prompter &prompter, QWidget *journal)
{
    if (!state.claimsTable.isOpen())
        return nullptr;
    // The callback keeps a reference to state and the bare journal pointer, so both must outlive
    // the returned posting.
    return std::make_unique<ClaimsPosting>(state.claimsTable, prompter, state.currentPeriodName,
        [&state, journal](const ClaimsOffer &offer) { return chooseEntry(state, offer, journal); });
}

} // namespace tolvane
