#pragma once

#include <QtTest>

// A test program holds the QtTest classes of one test folder. Each test file
// names its class with VARDO_TEST_MAIN(Class); the shared main (TestMain.cpp)
// prepares a private HOME and XDG folders, creates the application object
// and runs the one class that the first argument names: the class name, or
// the file's name without "tst_" and ".cpp" (tst_spinbox.cpp: "spinbox")
// where the file holds one class.
// The remaining arguments go to QtTest (function names, -v2, ...). CTest
// registers every class as a test of its own, so each runs in a fresh
// process. `<program> -classes` lists the classes.

using VardoTestRunner = int (*)(int argc, char **argv);

// Registers a test class at start-up; used by VARDO_TEST_MAIN only.
struct VardoTestRegistration
{
    VardoTestRegistration(const char *sourceFile, const char *className, VardoTestRunner run);
};

// The temporary folder that HOME points at during this test run.
QString vardoTestHome();

#define VARDO_TEST_MAIN(TestClass)                                                      \
    namespace {                                                                         \
    int vardoRun_##TestClass(int argc, char **argv)                                     \
    {                                                                                   \
        TestClass tc;                                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                      \
        return QTest::qExec(&tc, argc, argv);                                           \
    }                                                                                   \
    const VardoTestRegistration vardoRegistration_##TestClass(__FILE__, #TestClass,     \
                                                              &vardoRun_##TestClass);   \
    }
