#pragma once

#include "ledger/ClaimsPosting.h"
#include "platform/Prompter.h"

#include <QDialog>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tolvane {

class AppState;

// The claims entry of the journal entry being typed: the journal form's amount, number and reason, the open
// period, the account kind (guessed from the reason) and the account's name, chosen from the kind's
// accounts or typed, and a remark. Saving adds the entry to the account, or opens the account with it.
//
// Opened from the journal's button it writes the entry at once. Opened from a save it gives the entry to
// the save, which writes it together with the journal record.
class ClaimEntryWindow : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { WriteAtOnce, GiveToSave };

    // The claims table is open in state.claimsTable.
    ClaimEntryWindow(AppState &state, const ClaimsOffer &offer, Mode mode, QWidget *parent = nullptr);

    // From the journal's "债权债务固定资产": runs the window modally; it writes what it saves.
    static void recordEntry(AppState &state, const ClaimsOffer &offer, QWidget *parent);
    // From a save's keyword question: runs the window modally; the entry saved, or nothing.
    static std::optional<PlannedClaimEntry> chooseEntry(AppState &state, const ClaimsOffer &offer, QWidget *parent);
    // The claims step of a save of the journal window: its questions over the journal, the window opened
    // for each keyword question answered Yes. Nothing when the book's claims table is not open.
    static std::unique_ptr<ClaimsPosting> postingOfSave(AppState &state, Prompter &prompter, QWidget *journal);

    const QString &kindCode() const { return m_kindCode; }
    std::optional<PlannedClaimEntry> savedEntry() const { return m_saved; }

public slots:
    void onReceivableClicked();
    void onPayableClicked();
    void onFixedAssetClicked();
    void onSpecialFundClicked();
    void onSaveClicked();
    void onExitClicked();

private:
    void onCreated();
    void chooseKind(QRadioButton *radio, const QString &code, const QString &label);
    void fillClaimNames(const QString &code);
    // Why the entry cannot be saved, or "".
    QString entryRefusal() const;

    AppState &m_state;
    WindowPrompter m_prompter; // the window's messages are over it
    ClaimsOffer m_offer;
    Mode m_mode;
    QString m_kindCode; // the chosen kind's code, "1" .. "4"
    std::optional<PlannedClaimEntry> m_saved;

    QRadioButton *m_receivableRadio = nullptr;
    QRadioButton *m_payableRadio = nullptr;
    QRadioButton *m_fixedAssetRadio = nullptr;
    QRadioButton *m_specialFundRadio = nullptr;
    QLabel *m_nameLabel = nullptr;
    QComboBox *m_nameCombo = nullptr;
    QLineEdit *m_periodBox = nullptr;
    QLineEdit *m_entryNumberBox = nullptr;
    QLineEdit *m_amountBox = nullptr;
    QLineEdit *m_remarkBox = nullptr;
    QLineEdit *m_reasonBox = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_exitButton = nullptr;
};

} // namespace tolvane
