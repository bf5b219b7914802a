add_test([=[StartScreen.EmptyUnnamedTextAt80x25]=]  /work/main/build/dev/tests/vek_tests [==[--gtest_filter=StartScreen.EmptyUnnamedTextAt80x25]==] --gtest_also_run_disabled_tests)
set_tests_properties([=[StartScreen.EmptyUnnamedTextAt80x25]=]  PROPERTIES WORKING_DIRECTORY /work/main/build/dev/tests SKIP_REGULAR_EXPRESSION [==[\[  SKIPPED \]]==])
set(  vek_tests_TESTS StartScreen.EmptyUnnamedTextAt80x25)
