#pragma once

#include "ledger/ClaimPictures.h"
#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "platform/QtPicturesDialog.h"

class QLabel;
class QPushButton;

namespace tolvane {

class AppState;
class ClaimPictureStaging;
class RecordTable;

// The pictures stored in the entries of one claims account, one at a time: stepping through them, deleting,
// exporting and printing the one shown, and choosing pictures for the claims window's next entry.
class ClaimPicturesWindow : public QtPicturesDialog
{
    Q_OBJECT
public:
    // head: the head record of the account found in the claims window, 0 when none is found. kindCode is
    // "1" .. "4"; accountName the account's name as the claims window shows it.
    ClaimPicturesWindow(AppState &state, RecordTable &claims, qint64 head, const QString &kindCode,
        const QString &accountName, ClaimPictureStaging &staging, QWidget *parent = nullptr);

    const ClaimPictures &pictures() const { return m_pictures; }

public slots:
    void onPreviousClicked();
    void onNextClicked();
    void onAddClicked();
    void onDeleteClicked();
    void onExportClicked();
    void onPrintClicked();

private:
    void onCreated();
    void showShown();

    AppState &m_state;
    QString m_kindCode;
    QString m_accountName;
    ClaimPictureStaging &m_staging;
    WindowPrompter m_prompter;
    WindowFileChooser m_fileChooser;
    ClaimPictures m_pictures;

    QLabel *m_accountLabel = nullptr;
    QPushButton *m_previousButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QList<QPushButton *> m_recordButtons; // those that act on a stored picture
};

} // namespace tolvane
