#pragma once
// A headless editor over the file services with failures on request, and a scratch
// directory for its files: the setting of the tests of saving.
#include <gtest/gtest.h>

#include <string>

#include "tests/files/faulty_files.h"
#include "tests/files/scratch_dir.h"
#include "tests/headless/headless.h"

namespace filetest {

class EditorOverFaultyFiles : public ::testing::Test {
protected:
    // The editor started on a text of these bytes as they stand ('|' too), the cursor at
    // the start.
    void edit(const std::string& text) {
        h.start();
        h.setBytes(text);
    }
    FaultyFiles faulty;
    headless::Headless h{faulty};
    ScratchDir dir;
};

}  // namespace filetest
