#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace tolvane {

// "关  于": what the program is, in a text that scrolls up one line at a time, what it needs and whom it is
// for, and whose it is. Modal; every opening starts with the text from its first line.
class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    explicit AboutWindow(QWidget *parent = nullptr);

    static QString description();

public slots:
    void onScrollTimer();
    void onColourTimer();

private:
    void buildForm();
    void onCreated();

    QLabel *m_descriptionLabel = nullptr;
    QLabel *m_requirementsLabel = nullptr;
    QLabel *m_mailLabel = nullptr;
    QLabel *m_supportLabel = nullptr;
    QTimer *m_scrollTimer = nullptr;
    QTimer *m_colourTimer = nullptr;
};

} // namespace tolvane
