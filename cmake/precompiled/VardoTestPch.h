// The test programs' precompiled headers: the libraries' set plus QtTest.
#pragma once

#include "VardoQtPch.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
