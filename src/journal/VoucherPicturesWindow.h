#pragma once

#include "journal/VoucherPictures.h"
#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "platform/QtPictureBox.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace tolvane {

class AppState;
class JournalModel;
struct EntryDraft;

// The voucher pictures of the chosen journal entry (or of the entry being typed), one at a time: stepping
// through all pictures of the period, adding, deleting, exporting and printing, in three display modes.
class VoucherPicturesWindow : public QDialog
{
    Q_OBJECT
public:
    using DisplayMode = QtPictureBox::Mode;

    // stagedChanged runs after a picture was staged for, or unstaged from, the entry being typed.
    VoucherPicturesWindow(
        AppState &state, JournalModel &model, std::function<void()> stagedChanged, QWidget *parent = nullptr);

    const VoucherPictures &pictures() const { return m_pictures; }
    DisplayMode displayMode() const { return m_pictureBox->mode(); }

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
    void onTopLeftClicked();
    void onScaleClicked();
    void onCentreClicked();

private:
    void onCreated();
    void showShown();

    AppState &m_state;
    WindowPrompter m_prompter;
    WindowFileChooser m_fileChooser;
    VoucherPictures m_pictures;
    std::function<void()> m_stagedChanged;

    QtPictureBox *m_pictureBox = nullptr;
    QLabel *m_numberLabel = nullptr;
    QLabel *m_numberCaption = nullptr;
    QPushButton *m_previousButton = nullptr;
    QPushButton *m_nextButton = nullptr;
};

} // namespace tolvane
