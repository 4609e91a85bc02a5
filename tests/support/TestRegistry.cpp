#include "TestRegistry.h"

#include <QTest>

namespace tolvane::test {

std::vector<std::pair<const char *, TestFactory>> &testRegistry()
{
    static std::vector<std::pair<const char *, TestFactory>> registry;
    return registry;
}

int runRegisteredTests(QStringList args)
{
    QString only;
    const int at = args.indexOf(QStringLiteral("-only"));
    if (at >= 0 && at + 1 < args.size()) {
        only = args.at(at + 1);
        args.remove(at, 2);
    }
    int failures = 0;
    for (const auto &[name, factory] : testRegistry()) {
        if (!only.isEmpty() && only != QLatin1String(name))
            continue;
        const std::unique_ptr<QObject> test = factory();
        failures += QTest::qExec(test.get(), args);
    }
    return failures == 0 ? 0 : 1;
}

} // namespace tolvane::test
