#include "platform/Printing.h"

#include <QDir>

namespace tolvane {

namespace {

class UnavailablePrinting final : public Printing
{
public:
    PrintResult printGrids(QObject *, const std::vector<GridReport> &, const QString &) override { return refused(); }
    PrintResult printImage(QObject *, const QImage &, const QString &) override { return refused(); }

private:
    static PrintResult refused() { return PrintResult::failed(QStringLiteral("打印功能不可用。")); }
};

} // namespace

PrintResult Printing::printGridSequence(QObject *window, const GridSequence &grids, const QString &documentName)
{
    std::vector<GridReport> all;
    all.reserve(grids.count);
    for (std::size_t i = 0; i < grids.count; ++i) {
        all.push_back(grids.grid(i));
        // Asked after each grid, because making it may be what failed. Returning here means that
        // not even the good grids before it are printed.
        if (const QString failure = grids.failureSoFar(); !failure.isEmpty())
            return PrintResult::failed(failure);
    }
    return printGrids(window, all, documentName);
}

QString printTargetFailure(const QString &cause, const QString &printerName, const QString &outputFile)
{
    // An output file takes precedence: the printer's name is then left out of the message.
    if (!outputFile.isEmpty()) {
        const QString file = QDir::toNativeSeparators(outputFile);
        if (cause.isEmpty())
            return QStringLiteral("打印失败：文件“%1”未能写入。").arg(file);
        return cause + QStringLiteral("（文件“%1”）").arg(file);
    }
    if (printerName.isEmpty())
        return cause.isEmpty() ? QStringLiteral("打印失败：打印机报告了错误。") : cause;
    if (cause.isEmpty())
        return QStringLiteral("打印失败：打印机“%1”报告了错误。").arg(printerName);
    return cause + QStringLiteral("（打印机“%1”）").arg(printerName);
}

Printing &unavailablePrinting()
{
    // One object serves all callers and is made on the first call.
    static UnavailablePrinting printing; // stateless
    return printing;
}

} // namespace tolvane
