#pragma once

#include "store/Money.h"

#include <QString>
#include <QStringList>

namespace tolvane {

class Prompter;

// The bank accounts of a book or of a period as the account windows edit them: names and opening amounts
// side by side, item i of both belonging to account i. Names occur once and are compared as exact texts.
class BankAccountList
{
public:
    BankAccountList() = default;
    // Both lists are kept as stored, even when a hand-edited file gives them different lengths.
    BankAccountList(QStringList names, QStringList openings);

    const QStringList &names() const { return m_names; }
    const QStringList &openings() const { return m_openings; }
    qsizetype count() const { return m_names.size(); }
    bool isFull() const;
    bool contains(const QString &name) const { return m_names.contains(name); }
    bool operator==(const BankAccountList &other) const = default;

    // The opening amount of account index (from 0) as an amount text; "0.00" when there is none.
    QString openingAt(qsizetype index) const;
    // The sum of the opening amounts, exact to the cent.
    Money total() const;

    void append(const QString &name, const QString &opening);
    // Removes the account from both lists; false when there is no such account.
    bool removeAt(qsizetype index);

private:
    QStringList m_names;
    QStringList m_openings;
};

// Where a list is kept: the book's settings while a book or a period is set up, the open period's settings
// once it is in use.
class BankAccountStore
{
public:
    virtual ~BankAccountStore() = default;
    virtual BankAccountList load() const = 0;
    virtual bool save(const BankAccountList &accounts, QString *error = nullptr) const = 0;
};

// The accounts of a book, kept in its settings under "8" and "9". Saving makes the book's folder when it is
// not there yet: the accounts of a new book are entered before the book is created.
class BookBankAccounts : public BankAccountStore
{
public:
    BookBankAccounts(QString runDirectory, QString book);

    BankAccountList load() const override;
    bool save(const BankAccountList &accounts, QString *error = nullptr) const override;

private:
    QString m_runDirectory;
    QString m_book;
};

enum class AddAccountOutcome {
    Refused, // a rule refused the input; its message was shown
    Cancelled, // the cashier did not confirm
    Duplicate, // the name is listed already; the name's text is to be emptied
    NotSaved, // the list could not be saved; nothing was added
    Added,
};

// Adds an account as the add buttons do: the rules in order (at most seven accounts, a name, an amount, no
// "," or line break in the name, an amount that may be typed, no "," or line break in it), the question, the
// duplicate check, then the save. Every message goes through the prompter. The list changes only when the
// account was added and saved.
AddAccountOutcome addBankAccount(BankAccountList &accounts, const BankAccountStore &store, Prompter &prompter,
    const QString &name, const QString &opening);

} // namespace tolvane
