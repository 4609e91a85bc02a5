#include "platform/Printing.h"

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
    for (std::size_t i = 0; i < grids.count; ++i)
        all.push_back(grids.grid(i));
    return printGrids(window, all, documentName);
}

Printing &unavailablePrinting()
{
    static UnavailablePrinting printing; // stateless
    return printing;
}

} // namespace tolvane
