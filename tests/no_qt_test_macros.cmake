# Fails when a C++ file of the tests, benchmarks or fuzz target uses one of
# Qt Test's checking macros. They all run under GoogleTest, which never sees
# a failure that QCOMPARE, QVERIFY, QTRY_* or QFAIL records: such a check
# cannot fail a test. Wait with ASSERT_TRUE(QTest::qWaitFor(...)) instead.
#   cmake -DSOURCE_DIR=<tree> -P no_qt_test_macros.cmake
file(GLOB_RECURSE sources LIST_DIRECTORIES false
  ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h
  ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h
  ${SOURCE_DIR}/fuzz/*.cpp ${SOURCE_DIR}/fuzz/*.h)
set(pattern "(^|[^A-Za-z0-9_])(QCOMPARE[A-Z_0-9]*|QVERIFY[A-Z_0-9]*|QTRY_[A-Z_0-9]+|QFAIL|QEXPECT_FAIL|QSKIP)[ \t]*\\(")
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "${pattern}")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
    string(STRIP "${line}" line)
    string(APPEND found "\n  ${name}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Qt Test's checks in files that GoogleTest runs, where a failure goes unseen:${found}")
endif()
list(LENGTH sources count)
message(STATUS "No Qt Test check in ${count} files of tests, benchmarks and fuzz target")
