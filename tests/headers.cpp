// The source of the tests' precompiled headers (tests/CMakeLists.txt): it
// has nothing of its own.
