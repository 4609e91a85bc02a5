#pragma once

#include "platform/RecordTable.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

namespace tolvane {

// The pictures stored in the entries of one claims account, walked one field at a time over every record
// of its chain: from the head along 下接, in each record the slots' 图片1 and 图片2 in slot order. The walk
// ends at the last record's last picture field and begins at the head's first, and the end it reaches is
// shown even when that field holds no picture. The table's current record is left where it was.
class ClaimPictures
{
public:
    // The picture fields of a record in walking order: 图片1 and 图片2 of slots 1 to 6.
    static constexpr std::array<int, 12> pictureFields {9, 10, 17, 18, 25, 26, 33, 34, 41, 42, 49, 50};

    static QString lastMessage() { return QStringLiteral("提示：已到尾纪录。"); }
    static QString firstMessage() { return QStringLiteral("提示：已到首纪录。"); }

    // head: the account's head record, 0 when no account is chosen (then the walk has no fields). The chain
    // is the one the claims ledger follows for the account's entries; when it cannot be followed (a record
    // that is not there, a link that leads nowhere after its record), the walk has no fields either and
    // chainError says why.
    ClaimPictures(RecordTable &claims, qint64 head);

    bool hasAccount() const { return !m_chain.empty(); }
    // Why the chain cannot be walked: "" when it can, and when no account is chosen.
    const QString &chainError() const { return m_chainError; }
    // The records of the chain, the head first.
    const std::vector<qint64> &chain() const { return m_chain; }
    // The record and field shown; 0 and 0 without an account.
    qint64 record() const;
    int field() const;
    // The bytes of the field shown; empty when it holds no picture.
    QByteArray picture() const;

    bool atFirst() const { return m_index == 0; }
    bool atLast() const { return m_index + 1 >= fieldCount(); }
    // To the next (previous) field that holds a picture, or to the last (first) field of the walk when none
    // lies before it: then the end message, else "".
    QString next();
    QString previous();

    // Empties the field shown, in one write: "" when done, else what failed.
    QString removeShown();
    // Why the field shown cannot be exported ("" when it can).
    QString exportRefusal() const;
    // Writes the stored bytes unchanged to the file, which holds them, synced, when this returns true.
    bool exportShown(const QString &path, QString *error) const;

private:
    QString step(int direction);
    qint64 fieldCount() const { return qint64(m_chain.size() * pictureFields.size()); }
    QByteArray pictureAt(qint64 index) const;

    RecordTable &m_claims;
    std::vector<qint64> m_chain;
    QString m_chainError;
    qint64 m_index = 0;
};

} // namespace tolvane
