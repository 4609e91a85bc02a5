#pragma once

#include "platform/Prompter.h"

#include <QDialog>

namespace tolvane {

class AppState;
class ClaimPictureStaging;
class RecordTable;

// The pictures stored in the entries of one claims account, one at a time: stepping through them, deleting,
// exporting and printing the one shown, and choosing pictures for the claims window's next entry.
class ClaimPicturesWindow : public QDialog
{
    Q_OBJECT
public:
    // head: the head record of the account found in the claims window, 0 when none is found. kindCode is
    // "1" .. "4"; accountName the account's name as the claims window shows it.
    ClaimPicturesWindow(AppState &state, RecordTable &claims, qint64 head, const QString &kindCode,
        const QString &accountName, ClaimPictureStaging &staging, QWidget *parent = nullptr);

private:
    AppState &m_state;
    RecordTable &m_claims;
    qint64 m_head;
    QString m_kindCode;
    QString m_accountName;
    ClaimPictureStaging &m_staging;
    WindowPrompter m_prompter;
};

} // namespace tolvane
