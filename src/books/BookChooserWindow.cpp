#include "books/BookChooserWindow.h"

#include "app/AppState.h"

namespace tolvane {

BookChooserWindow::BookChooserWindow(AppState &state, QWidget *parent) : QMainWindow(parent), m_state(state)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tolvane"));
    m_state.bookChooserWindow = this;
}

BookChooserWindow *BookChooserWindow::load(AppState &state)
{
    if (auto *loaded = qobject_cast<BookChooserWindow *>(state.bookChooserWindow.data()))
        return loaded;
    auto *chooser = new BookChooserWindow(state); // owned by itself: deleted on close
    chooser->show();
    return chooser;
}

} // namespace tolvane
