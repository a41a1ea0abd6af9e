#pragma once
// Included before a test's source in a folder's one program
// (testprogram.h): it turns the source's QTEST_MAIN, or its GUI-less and
// application-less forms, into an entry of the program's table under the
// class's name.

#include "testprogram.h"

#include <QtTest>

#ifndef QTEST_MAIN_WRAPPER
#error "Qt Test's main no longer goes through QTEST_MAIN_WRAPPER: see tests/support/testentry.h"
#endif
#undef QTEST_MAIN_WRAPPER
// As Qt Test's own, with the body in a function of the file's own.
#define QTEST_MAIN_WRAPPER(TestObject, ...) \
    namespace { \
    int fhTestEntry(int argc, char *argv[]) \
    { \
        TESTLIB_SELFCOVERAGE_START(#TestObject) \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>(); \
        __VA_ARGS__ \
        TestObject tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    } \
    [[maybe_unused]] const bool fhTestEntryAdded = FhTestProgram::add(#TestObject, &fhTestEntry); \
    }
