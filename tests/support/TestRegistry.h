#pragma once

#include "platform/PlatformContext.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace tolvane::test {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

std::vector<std::pair<const char *, TestFactory>> &testRegistry();
// Test classes with a CTest label of their own besides their folder's: class name, label.
std::vector<std::pair<const char *, const char *>> &testLabels();

// Runs every registered test class. "-only Name" runs one class; all other arguments go to QtTest.
int runRegisteredTests(QStringList args);
// With "-classes" among the arguments, prints the names of the registered test classes, one a line with its
// own label after a space where it has one, and is true. The build asks for them to make one test entry per class; no
// application is made for that.
bool listRegisteredTests(int argc, char **argv);

// The main of a test executable, with the application object that its tests need.
template<typename Application> int testMain(int argc, char **argv)
{
    if (listRegisteredTests(argc, argv))
        return 0;
    const ::tolvane::PlatformContext platform; // what the program's start sets up for the whole process
    Application app(argc, argv);
    return runRegisteredTests(app.arguments());
}

struct TestRegistration
{
    TestRegistration(const char *name, TestFactory factory) { testRegistry().emplace_back(name, std::move(factory)); }
    TestRegistration(const char *name, TestFactory factory, const char *label) : TestRegistration(name, factory)
    {
        testLabels().emplace_back(name, label);
    }
};

} // namespace tolvane::test

// Registers a QtTest class with the folder's test executable.
#define TOLVANE_TEST(Class)                                                                                            \
    static const ::tolvane::test::TestRegistration registration_##Class(                                               \
        #Class, [] { return std::unique_ptr<QObject>(new Class); });

// Registers a QtTest class that CTest also runs under the label given (e.g. "fault": ctest -L fault).
#define TOLVANE_TEST_LABELLED(Class, label)                                                                            \
    static const ::tolvane::test::TestRegistration registration_##Class(                                               \
        #Class, [] { return std::unique_ptr<QObject>(new Class); }, label);
