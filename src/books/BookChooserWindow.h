#pragma once

#include "platform/Prompter.h"

#include <QMainWindow>

class QListWidget;
class QPushButton;

namespace tolvane {

class AppState;

// The book and period chooser. It deletes itself when closed; state.bookChooserWindow tells whether it is
// loaded. Until a period is opened, the chosen book and period are the state's current ones.
class BookChooserWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit BookChooserWindow(AppState &state, QWidget *parent = nullptr);

    // Loads the chooser (when it is not loaded yet) and shows it.
    static BookChooserWindow *load(AppState &state);

protected:
    // The chooser is closed only while it is shown, before a period is open: that ends the program.
    void closeEvent(QCloseEvent *event) override;

public slots:
    // Lists the books and their periods anew, item 0 of both lists current; with no book it opens the new
    // book window first.
    void relistBooks();

private:
    void buildForm();
    void buildMenus();
    void onBookSelected();
    void onPeriodSelected();
    void onOpenClicked();
    void onPeriodDoubleClicked();
    void onNewBookMenu();
    void onNewPeriodMenu();
    void onDeleteBookMenu();
    void onDeletePeriodMenu();
    void onExitMenu();
    void onSignInAgainMenu();
    void onAddUserMenu();
    void onDeleteUserMenu();
    void onChangePasswordMenu();
    void onBackupUsersMenu();
    void onRestoreUsersMenu();

    void fillBookList(const QString &keepCurrent);
    void runNewBookWindow();
    QString currentBook() const;
    QString currentPeriod() const;

    AppState &m_state;
    WindowPrompter m_prompter; // the window's messages are over it
    QListWidget *m_bookList = nullptr;
    QListWidget *m_periodList = nullptr;
    QPushButton *m_openButton = nullptr;
    // Once a period is open its names stay in the state, whatever the hidden lists show.
    bool m_periodOpened = false;
};

} // namespace tolvane
