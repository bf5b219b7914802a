set(  vek_tests_TESTS)
