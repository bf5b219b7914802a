# CMake generated Testfile for 
# Source directory: /work/main
# Build directory: /work/main/build/bench
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("platform")
subdirs("core")
subdirs("screen")
subdirs("files")
subdirs("search")
subdirs("prompt")
subdirs("platform/pc")
subdirs("platform/host")
subdirs("platform/terminal")
subdirs("tests")
subdirs("bench")
