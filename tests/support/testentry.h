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
#define FH_TEST_ENTRY_NAME2(name, n) name##n
#define FH_TEST_ENTRY_NAME(name, n) FH_TEST_ENTRY_NAME2(name, n)
// As Qt Test's own, with the body in a function of the entry's own. Several
// sources may share one translation unit (a unity batch), so the entry has
// no name but a numbered flag.
#define QTEST_MAIN_WRAPPER(TestObject, ...) \
    namespace { \
    [[maybe_unused]] const bool FH_TEST_ENTRY_NAME(fhTestEntryAdded, __COUNTER__) = FhTestProgram::add( \
        #TestObject, [](int argc, char *argv[]) -> int { \
            TESTLIB_SELFCOVERAGE_START(#TestObject) \
            QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>(); \
            __VA_ARGS__ \
            TestObject tc; \
            QTEST_SET_MAIN_SOURCE_PATH \
            return QTest::qExec(&tc, argc, argv); \
        }); \
    }
