#pragma once

#include <QMainWindow>

namespace tolvane {

class AppState;

// The book and period chooser. It deletes itself when closed; state.bookChooserWindow tells whether it is
// loaded.
class BookChooserWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit BookChooserWindow(AppState &state, QWidget *parent = nullptr);

    // Loads the chooser (when it is not loaded yet) and shows it.
    static BookChooserWindow *load(AppState &state);

private:
    AppState &m_state;
};

} // namespace tolvane
