#include "ledger/ClaimPicturesWindow.h"

#include "app/AppState.h"

namespace tolvane {

ClaimPicturesWindow::ClaimPicturesWindow(AppState &state, RecordTable &claims, qint64 head, const QString &kindCode,
    const QString &accountName, ClaimPictureStaging &staging, QWidget *parent)
    : QDialog(parent), m_state(state), m_claims(claims), m_head(head), m_kindCode(kindCode), m_accountName(accountName),
      m_staging(staging), m_prompter(state.prompter(), this)
{
}

} // namespace tolvane
