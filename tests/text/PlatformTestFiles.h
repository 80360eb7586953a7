#pragma once
// The platform's own test helpers, under the same names on each: what the file tests of every
// platform ask of the system they run on.
#ifdef _WIN32
#include "WindowsTestFiles.h"
#else
#include "PosixTestFiles.h"
#endif
