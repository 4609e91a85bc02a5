#pragma once

#include "platform/Prompter.h"
#include "store/EntryKind.h"

#include <QDialog>

#include <array>
#include <optional>

class QAbstractButton;
class QComboBox;

namespace tolvane {

class AppState;
class PhraseLibrary;

// "事由摘要设置": the six phrase lists of the book side by side, one box per entry kind. Phrases are added
// and deleted in the boxes only; every close writes all six lists at once.
class ReasonPhrasesWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ReasonPhrasesWindow(AppState &state, QWidget *parent = nullptr);
    ~ReasonPhrasesWindow() override;

    // The journal's "摘要库": after its question, the reason typed is added to the chosen kind's list as the
    // book's file holds it, and the reason box then offers that list. Without a kind nothing is added.
    static void addTypedReason(AppState &state, Prompter &prompter, std::optional<EntryKind> kind,
        QComboBox *reasonCombo, QAbstractButton *phraseButton);

    void done(int result) override;

public slots:
    void onAddClicked();
    void onDeleteClicked();

private:
    void onCreated();
    void onDestroyed();
    void addPhraseIfNew(QComboBox *box);
    void deleteSelectedPhrase(QComboBox *box);
    PhraseLibrary library() const;

    AppState &m_state;
    WindowPrompter m_prompter;
    std::array<QComboBox *, entryKindCount> m_boxes {};
    bool m_saved = false;
};

} // namespace tolvane
