// Prints every page of a period's journal into a PDF file, as the journal's "打印" does with the PDF chosen
// in the print dialog: the process whose time and peak memory the suite reports.
// Usage: tolvane_print_journal <period folder> <rows per page> <PDF file>

#include "journal/JournalModel.h"
#include "journal/JournalPrint.h"
#include "platform/PdfPrinter.h"
#include "platform/PlatformContext.h"
#include "platform/Prompter.h"
#include "platform/RecordTable.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

// A failure is the program's exit status; the message goes to stderr.
class StderrPrompter final : public tolvane::Prompter
{
public:
    int message(const QString &text, tolvane::MessageFlags, const QString &) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        failed = true;
        return tolvane::MessageAnswer::Ok;
    }
    bool failed = false;
};

} // namespace

int main(int argc, char **argv)
{
    using namespace tolvane;
    if (argc != 4) {
        std::fprintf(stderr, "usage: tolvane_print_journal <period folder> <rows per page> <PDF file>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PlatformContext platform;
    QGuiApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[1]);
    RecordTable table;
    if (!table.openTable(path)) {
        std::fprintf(stderr, "%s\n", qPrintable(table.lastError()));
        return 1;
    }
    JournalModel model(table, path, JournalModel::Access::ReadOnly);
    model.setPageSize(QByteArray(argv[2]).toInt());
    if (const QString problem = model.reload(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    model.showLastPage();
    PdfPrinter printer(QString::fromLocal8Bit(argv[3]));
    StderrPrompter prompter;
    printAllJournalPages(model, printer, nullptr, prompter);
    return prompter.failed || printer.files.size() != 1 ? 1 : 0;
}
