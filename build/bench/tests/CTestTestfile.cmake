# CMake generated Testfile for 
# Source directory: /work/main/tests
# Build directory: /work/main/build/bench/tests
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/main/build/bench/tests/vek_tests[1]_include.cmake")
add_test([=[build_rules.editor_code_cannot_include_the_pc]=] "/usr/bin/c++" "-std=c++20" "-fsyntax-only" "-DVEK_EDITOR_CODE" "-I/work/main" "/work/main/tests/build_rules/includes_the_pc.cpp")
set_tests_properties([=[build_rules.editor_code_cannot_include_the_pc]=] PROPERTIES  PASS_REGULAR_EXPRESSION "reaches the PC only through the interfaces in platform/" _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;15;add_test;/work/main/tests/CMakeLists.txt;0;")
add_test([=[build_rules.editor_code_compiles_against_the_interfaces]=] "/usr/bin/c++" "-std=c++20" "-fsyntax-only" "-DVEK_EDITOR_CODE" "-I/work/main" "/work/main/tests/build_rules/includes_the_interfaces.cpp")
set_tests_properties([=[build_rules.editor_code_compiles_against_the_interfaces]=] PROPERTIES  _BACKTRACE_TRIPLES "/work/main/tests/CMakeLists.txt;20;add_test;/work/main/tests/CMakeLists.txt;0;")
