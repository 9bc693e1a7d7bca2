// What the test programs' files share beyond the project's precompiled
// headers (cmake/Precompiled.h): GoogleTest and Qt Test.
#pragma once

#include "cmake/Precompiled.h"

#include <gtest/gtest.h>

#ifdef QT_TESTLIB_LIB
#include <QSignalSpy>
#include <QTest>
#endif
