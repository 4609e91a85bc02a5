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

Printing &unavailablePrinting()
{
    static UnavailablePrinting printing; // stateless
    return printing;
}

} // namespace tolvane
