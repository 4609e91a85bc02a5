#pragma once

#include "platform/Printing.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace tolvane {

// Prints without any dialog into PDF files: the first job into the path given, each further job into the
// same name with "-2", "-3", ... before ".pdf". For tests, which read the files back.
class PdfPrinter : public Printing
{
public:
    explicit PdfPrinter(QString path);

    PrintResult printGrids(QObject *window, const std::vector<GridReport> &grids, const QString &documentName) override;
    PrintResult printImage(QObject *window, const QImage &image, const QString &documentName) override;

    // The next job fails with this text (as a printer that fails), or is cancelled (as a user who closes
    // the dialog); nothing is written either way.
    void failNextJob(const QString &error) { m_failure = error; }
    void cancelNextJob() { m_cancelNext = true; }

    // The files written, one per job that printed; the window and document name of every job asked for.
    QStringList files;
    QList<const QObject *> windows;
    QStringList documentNames;

private:
    QString nextFile() const;
    std::optional<PrintResult> takeScriptedOutcome();
    template<typename Paint> PrintResult print(QObject *window, const QString &documentName, Paint paint);

    QString m_path;
    QString m_failure;
    bool m_cancelNext = false;
};

} // namespace tolvane
