#pragma once

#include <QtTest>

// Each test file names its QtTest class with VARDO_TEST_MAIN(Class). The
// shared main (TestMain.cpp) prepares a private HOME and XDG folders,
// creates the application object and then runs the class.
int vardoRunTests(int argc, char **argv);

// The temporary folder that HOME points at during this test run.
QString vardoTestHome();

#define VARDO_TEST_MAIN(TestClass)                                             \
    int vardoRunTests(int argc, char **argv)                                   \
    {                                                                          \
        TestClass tc;                                                          \
        QTEST_SET_MAIN_SOURCE_PATH                                             \
        return QTest::qExec(&tc, argc, argv);                                  \
    }
