# How the tests the Windows build shares with Linux are built and run: GoogleTest built with
# the cross compiler, and each test program run under Wine, in a Wine prefix of its own
# (with-wine.sh) so that no test sees what another one or the user's own prefix holds.

# GoogleTest from Debian's sources, built with the cross compiler, linked in statically.
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
# The test framework takes the system's own threads and locks on Windows.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(HTMLMEMO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built for the Windows tests")
if(NOT EXISTS ${HTMLMEMO_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest's sources are not in ${HTMLMEMO_GOOGLETEST_SOURCE} "
                      "(Debian: googletest; scripts/setup.sh installs it)")
endif()
add_subdirectory(${HTMLMEMO_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# It names its targets GTest::gtest, GTest::gmock, GTest::gtest_main, as Linux's
# find_package(GTest) does, so that the test lists read the same.

set(HTMLMEMO_WITH_WINE ${CMAKE_CURRENT_LIST_DIR}/with-wine.sh)
set(HTMLMEMO_WITH_XVFB ${CMAKE_CURRENT_LIST_DIR}/../support/with-xvfb.sh)

# add_windows_unit_tests(target source...)
# The display-free tests as one program. A Windows process's ANSI code page is fixed when it
# starts: Wine takes it from LANG, and a manifest can make it UTF-8. The tests of conversions
# through it need one of three, so the program runs three times, each in a Wine prefix of its
# own: with LANG for 1252 and for 936, and as target_utf8, the same tests with a manifest
# asking for UTF-8. A test that needs another code page than its run's skips; AnsiCodePage
# checks that the run got the one it asked for.
function(add_windows_unit_tests target)
  set(unit ${CMAKE_SOURCE_DIR}/tests/unit)
  set(utf8_manifest_rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_Utf8CodePage.rc)
  file(GENERATE OUTPUT ${utf8_manifest_rc}
       CONTENT "1 24 \"${CMAKE_SOURCE_DIR}/tests/windows/Utf8CodePage.manifest\"\n")
  set_property(SOURCE ${utf8_manifest_rc} APPEND PROPERTY OBJECT_DEPENDS
               ${CMAKE_SOURCE_DIR}/tests/windows/Utf8CodePage.manifest)
  foreach(program ${target} ${target}_utf8)
    add_executable(${program} ${ARGN} ${CMAKE_SOURCE_DIR}/tests/windows/AnsiCodePageTest.cpp)
    target_include_directories(${program} PRIVATE ${unit}/support ${unit}/vcl)
    target_compile_definitions(${program} PRIVATE TEST_PROGRAM_FILE_NAME="${program}.exe")
    target_link_libraries(${program} PRIVATE platform_vcl GTest::gtest GTest::gmock
                          GTest::gtest_main)
  endforeach()
  target_sources(${target}_utf8 PRIVATE ${utf8_manifest_rc})
  windows_code_page_run(${target} 1252 en_US.UTF-8)
  windows_code_page_run(${target} 936 zh_CN.GBK)
  windows_code_page_run(${target}_utf8 65001 en_US.UTF-8)
endfunction()

# windows_code_page_run(target code_page locale)
function(windows_code_page_run target code_page locale)
  add_test(NAME windows.${target}.cp${code_page}
           COMMAND ${HTMLMEMO_WITH_WINE} wine $<TARGET_FILE:${target}> --gtest_color=no)
  set_tests_properties(windows.${target}.cp${code_page} PROPERTIES
    LABELS windows
    ENVIRONMENT "LANG=${locale};LC_ALL=${locale};HTMLMEMO_TEST_ANSI_CODE_PAGE=${code_page}")
endfunction()
