// The main() of a test that drives the program's windows: the test runs
// under the program's own application object (core/guardedapplication.h), so that
// an exception escaping an event handler is told to the user (the scripted
// dialogs record it) as it is in the program, instead of ending the test.
//
//   ZAN_TEST_MAIN(TestMune)   // in place of QTEST_MAIN
#pragma once

#include "core/guardedapplication.h"

#include <QtTest>

#define ZAN_TEST_MAIN(TestObject) \
    QTEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(zan::GuardedApplication) QTEST_DISABLE_KEYPAD_NAVIGATION)
