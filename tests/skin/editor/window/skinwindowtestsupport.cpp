/*
 * Installs the fixture's file chooser once per test class and a fresh question handler before each
 * test function, withdrawing both at the end.
 */
#include "skinwindowtestsupport.h"

namespace SkinWindowTest {

void WindowTestCase::initTestCase()
{
    pinEnvironment();
    FhApplicationServices::setInstance(&chooser);
}

void WindowTestCase::cleanupTestCase()
{
    FhApplicationServices::setInstance(nullptr);
    FhAsker::setHandler({});
}

void WindowTestCase::init()
{
    settings.clear();
    chooser.answers.clear();
    asker = Asker();
    asker.install();
}

} // namespace SkinWindowTest
