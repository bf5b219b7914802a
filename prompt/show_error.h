#pragma once
// The one way every file command reports a failure.
#include <string_view>

namespace prompt {

// " ERROR: " and the message on the prompt line, then one key is awaited. Always false,
// so that a caller can return it as its own failure.
bool showError(std::string_view message);

}  // namespace prompt
