// F3 and Alt-F3: bytes to the printer exactly as they are; nothing is formatted or added.
#include <cstdint>
#include <string_view>

#include "core/editor_state.h"
#include "core/marked_block.h"
#include "print/commands.h"
#include "screen/function_key_bar.h"

namespace print {
namespace {

constexpr std::string_view PRINTER_QUESTION = "Printer not ready or out of paper:  retry? (Y/N)";
constexpr std::uint8_t FORM_FEED = 0x0C;

// The printer question while a printer command runs; the one before it again however the
// command ends, abandoned through the question included.
class PrinterQuestion {
public:
    PrinterQuestion() : saved_(core::ed().critErrQuestion) {
        core::ed().critErrQuestion = PRINTER_QUESTION;
    }
    ~PrinterQuestion() { core::ed().critErrQuestion = saved_; }
    PrinterQuestion(const PrinterQuestion&) = delete;
    PrinterQuestion& operator=(const PrinterQuestion&) = delete;

private:
    std::string_view saved_;
};

}  // namespace

core::Outcome printCommand() {
    const PrinterQuestion question;
    screen::showWorking();
    const core::FileSlot& s = core::slot();
    core::Offset start = 0;
    core::Offset length = s.textEnd;
    if (s.marking) {
        start = s.blockStart;
        length = s.blockEnd - s.blockStart;
    }
    // An error the printer gives without asking stops the job quietly; one that asked
    // and was not retried has left this command already, the marking still on.
    if (length > 0) core::machine().printer.print(core::textBytes() + start, length);
    if (s.marking) core::toggleMarking();
    return core::Outcome::CarryOn;
}

core::Outcome formFeedCommand() {
    const PrinterQuestion question;
    screen::showWorking();
    core::machine().printer.print(&FORM_FEED, 1);
    return core::Outcome::CarryOn;
}

}  // namespace print
