#pragma once
#include <string_view>

namespace wd::cloud {

// True when no array or object in the JSON text `text` nests deeper than `maxDepth`. One flat pass
// over the bytes (strings skipped, escapes honoured), so a hostile body is measured before any
// parser or handler walks it recursively. Says nothing else about the text's validity.
bool jsonDepthWithin(std::string_view text, int maxDepth);

} // namespace wd::cloud
