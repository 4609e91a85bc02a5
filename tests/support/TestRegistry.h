#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace tolvane::test {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

std::vector<std::pair<const char *, TestFactory>> &testRegistry();

// Runs every registered test class. "-only Name" runs one class; all other arguments go to QtTest.
int runRegisteredTests(QStringList args);

struct TestRegistration
{
    TestRegistration(const char *name, TestFactory factory)
    {
        testRegistry().emplace_back(name, std::move(factory));
    }
};

} // namespace tolvane::test

// Registers a QtTest class with the folder's test executable.
#define TOLVANE_TEST(Class)                                                                                            \
    static const ::tolvane::test::TestRegistration registration_##Class(                                              \
        #Class, [] { return std::unique_ptr<QObject>(new Class); });
