/*
 * Keeps the test classes and their labels in two process-wide lists, which registration objects
 * fill and which are then either run or printed. Each test object is created just before its run
 * and destroyed before the next.
 */
#include "TestRegistry.h"

#include <QTest>

#include <cstdio>
#include <cstring>

namespace tolvane::test {

std::vector<std::pair<const char *, TestFactory>> &testRegistry()
{
    // A local static exists from its first use, so registrations in other source files can add to
    // it in whatever order static objects are set up.
    static std::vector<std::pair<const char *, TestFactory>> registry;
    return registry;
}

std::vector<std::pair<const char *, const char *>> &testLabels()
{
    static std::vector<std::pair<const char *, const char *>> labels;
    return labels;
}

int runRegisteredTests(QStringList args)
{
    QString only;
    const int at = args.indexOf(QStringLiteral("-only"));
    if (at >= 0 && at + 1 < args.size()) {
        // Both words are removed, since QtTest would not know them; a last "-only" without a name
        // stays in.
        only = args.at(at + 1);
        args.remove(at, 2);
    }
    int failures = 0;
    bool ran = false;
    for (const auto &[name, factory] : testRegistry()) {
        if (!only.isEmpty() && only != QLatin1String(name))
            continue;
        const std::unique_ptr<QObject> test = factory();
        failures += QTest::qExec(test.get(), args);
        ran = true;
    }
    if (!ran) {
        std::fprintf(stderr, "no test class %s\n", qPrintable(only));
        return 1;
    }
    return failures == 0 ? 0 : 1;
}

bool listRegisteredTests(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-classes") == 0) {
            for (const auto &entry : testRegistry()) {
                std::printf("%s", entry.first);
                for (const auto &[name, label] : testLabels())
                    if (std::strcmp(name, entry.first) == 0)
                        std::printf(" %s", label);
                std::printf("\n");
            }
            return true;
        }
    }
    return false;
}

} // namespace tolvane::test
