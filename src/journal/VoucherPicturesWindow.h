#pragma once

#include "journal/VoucherPictures.h"
#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "platform/QtPicturesDialog.h"

#include <functional>

class QLabel;
class QPushButton;

namespace tolvane {

class AppState;
class JournalModel;
struct EntryDraft;

// The voucher pictures of the chosen journal entry (or of the entry being typed), one at a time: stepping
// through all pictures of the period, adding, deleting, exporting and printing, in three display modes.
class VoucherPicturesWindow : public QtPicturesDialog
{
    Q_OBJECT
public:
    // stagedChanged runs after a picture was staged for, or unstaged from, the entry being typed.
    VoucherPicturesWindow(
        AppState &state, JournalModel &model, std::function<void()> stagedChanged, QWidget *parent = nullptr);

    const VoucherPictures &pictures() const { return m_pictures; }

    // The journal's small picture boxes 图片框1 .. 图片框10 of the staged pictures, and their showing.
    static QList<QLabel *> makeStagedPictureBoxes(QWidget *parent);
    static void showStagedPictures(const QList<QLabel *> &boxes, const EntryDraft &draft);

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
    WindowPrompter m_prompter;
    WindowFileChooser m_fileChooser;
    VoucherPictures m_pictures;
    std::function<void()> m_stagedChanged;

    QLabel *m_numberLabel = nullptr;
    QLabel *m_numberCaption = nullptr;
    QPushButton *m_previousButton = nullptr;
    QPushButton *m_nextButton = nullptr;
};

} // namespace tolvane
