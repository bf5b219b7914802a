#pragma once
// What the random-key tests share: a case drawn from a seed (a text, a cursor outside any
// line break, a screen size, the split view or not), the editor started on it, and the
// text shown with its control bytes readable in a failure message.
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "core/line_rules.h"
#include "screen/windows.h"
#include "tests/headless/headless.h"

namespace randomcases {

inline const int SIZES[][2] = {{80, 25}, {40, 12}, {60, 14}};

struct Case {
    std::string text;
    std::size_t cursor = 0;
    int columns = 80, rows = 25;
    bool split = false;
};

// The next step of a twin run: the one a failing run gave when it is replayed (no rng),
// else one drawn from the steps that fit the editor now (those of a marked block while
// MARK is on).
inline std::string nextStep(std::mt19937* rng, const std::vector<std::string>& given, std::size_t done,
                            const std::vector<std::string>& steps,
                            const std::vector<std::string>& markingSteps) {
    if (!rng) return given[done];
    const auto& from = core::slot().marking ? markingSteps : steps;
    return from[(*rng)() % from.size()];
}

// Lines of the words with blanks and Tabs between them and CR LF after each (sometimes
// not after the last); now and then a line wide enough to scroll the window sideways, and
// empty ones.
inline std::string randomLines(std::mt19937& rng, unsigned maxLines, std::span<const char* const> words) {
    static const char* const GAPS[] = {" ", " ", " ", "  ", "\t", " \t"};
    std::string text;
    for (unsigned line = rng() % maxLines; line > 0; --line) {
        const unsigned count = rng() % 6 == 0 ? 0 : rng() % 4 == 0 ? 20 + rng() % 10 : rng() % 9;
        for (unsigned w = 0; w < count; ++w) {
            if (w > 0 || rng() % 5 == 0) text += GAPS[rng() % std::size(GAPS)];
            text += words[rng() % words.size()];
        }
        text += "\r\n";
    }
    if (!text.empty() && rng() % 3 == 0) text.resize(text.size() - 2);
    return text;
}

// The steps of one twin run: `count` of them, each picked by nextStep and kept in `done`,
// typed by `press` and looked at by `look` once the editor has taken it. What each look
// gave, in the order of the steps.
template <class Press, class Look>
auto runSteps(headless::Headless& h, std::size_t count, std::mt19937* rng, const std::vector<std::string>& given,
              const std::vector<std::string>& steps, const std::vector<std::string>& markingSteps,
              std::vector<std::string>& done, Press press, Look look) {
    std::vector<decltype(look())> seen;
    std::function<void()> next = [&] {
        if (done.size() == count) return;
        done.push_back(nextStep(rng, given, done.size(), steps, markingSteps));
        press(done.back());
        h.then([&] {
            seen.push_back(look());
            next();
        });
    };
    next();
    h.run();
    return seen;
}

// A cursor anywhere in the text but between a CR and the LF that ends a CR text's line.
inline std::size_t randomCursor(const std::string& text, core::LineBreak b, std::mt19937& rng) {
    std::size_t cursor = rng() % (text.size() + 1);
    if (b == core::LineBreak::Cr && cursor > 0 && cursor < text.size() &&
        text[cursor - 1] == '\r' && text[cursor] == '\n')
        ++cursor;
    return cursor;
}

// The size and the view drawn from the seed, after the text and the cursor.
inline Case randomCase(std::string text, core::LineBreak b, std::mt19937& rng, unsigned splitOneIn) {
    Case c;
    c.cursor = randomCursor(text, b, rng);
    c.text = std::move(text);
    const auto& size = SIZES[rng() % std::size(SIZES)];
    c.columns = size[0];
    c.rows = size[1];
    c.split = rng() % splitOneIn == 0;
    return c;
}

// Start-up on the case's text (read as a file with that line break would be), the view
// split in the middle when the case asks for it. New texts get the given line break. The
// text's characters are the given ones (code page 437 unless told).
inline void startOn(headless::Headless& h, const Case& c, core::LineBreak b,
                    core::LineBreak newTexts = core::LineBreak::Cr,
                    core::Charset characters = core::Charset::Cp437) {
    app::StartUpRequest request;
    request.newTexts = newTexts;
    h.start(request);
    h.setText(c.text.substr(0, c.cursor) + "|" + c.text.substr(c.cursor), b, characters);
    if (c.split) {
        core::ed().splitRow = (core::ed().lastTextRow + 1) / 2;
        screen::relayoutWindows();
    }
}

using headless::shown;

}  // namespace randomcases
