#pragma once
// A headless editor over the file services with failures on request, and a scratch
// directory for its files: the setting of the tests of saving.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/editor_state.h"
#include "core/line_counting.h"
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
        h.setText("");
        core::FileSlot& s = core::slot();
        ASSERT_TRUE(h.blocks.resize(s.textBlock, text.size()));
        if (!text.empty()) std::memcpy(h.blocks.address(s.textBlock), text.data(), text.size());
        s.textEnd = s.capacity = text.size();
        core::indexNewText();
    }
    FaultyFiles faulty;
    headless::Headless h{faulty};
    ScratchDir dir;
};

}  // namespace filetest
