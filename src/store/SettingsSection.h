#pragma once

#include "store/DateText.h"
#include "store/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace tolvane {

// Typed access to one section of an INI file, read afresh at each call (nothing is cached). Every reader
// gives nothing when the file cannot be read, the key is missing or its text is not of the form asked for,
// so a missing value is never mistaken for 0. Writers refuse values that would break the file's lines.
class SettingsSection
{
public:
    SettingsSection(QString path, QString section);

    const QString &path() const { return m_path; }
    const QString &section() const { return m_section; }
    // Why the file cannot be read (nor be written): it does not open, or it is not UTF-8 text; "" when it
    // can, or is missing.
    QString readProblem() const;

    std::optional<QString> text(const QString &key) const;
    bool setText(const QString &key, const QString &value, QString *error = nullptr) const;

    // An amount text ("1234.50"; blanks and thousands separators allowed).
    std::optional<Money> money(const QString &key) const;
    bool setMoney(const QString &key, Money value, QString *error = nullptr) const;

    // A whole number in decimal.
    std::optional<int> integer(const QString &key) const;
    bool setInteger(const QString &key, int value, QString *error = nullptr) const;

    // A date text ("2021年3月1日").
    std::optional<QDate> date(const QString &key) const;
    bool setDate(const QString &key, const QDate &value, QString *error = nullptr) const;

    // A closed period's name ("2021年3月1日-2021年3月31日").
    std::optional<DateRange> range(const QString &key) const;
    bool setRange(const QString &key, const DateRange &value, QString *error = nullptr) const;

    // A comma list; "" is the empty list. Refuses items that hold "," or a line break.
    std::optional<QStringList> list(const QString &key) const;
    bool setList(const QString &key, const QStringList &items, QString *error = nullptr) const;
    // Two lists that belong together (bank account names and their openings), written in one step.
    bool setLists(const QString &keyA, const QStringList &itemsA, const QString &keyB, const QStringList &itemsB,
        QString *error = nullptr) const;

private:
    QString m_path;
    QString m_section;
};

} // namespace tolvane
