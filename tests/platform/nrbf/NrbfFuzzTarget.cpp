// libFuzzer entry for the stream reader and the three file mappings (scripts/fuzz builds it with
// -fsanitize=fuzzer). In the test binary it runs over the seed streams as a plain function.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editor/EditorMapFormat.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"
#include "replay/DismountDataFormat.h"
#include "replay/ReplayFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        wd::nrbf::Graph graph = wd::nrbf::read(bytes);
        try {
            EditorMap map = EditorMapFormat::fromGraph(graph);
            // What reads must write and read back the same (a NaN never equals itself: skip those).
            EditorMap again = EditorMapFormat::read(EditorMapFormat::write(map));
            if (map == map && !(again == map)) __builtin_trap();
        } catch (const wd::nrbf::FormatError&) {}
        // What reads writes bytes that read and write back to the same bytes (NaNs included).
        try {
            std::string once = ReplayFormat::write(ReplayFormat::fromGraph(graph));
            if (ReplayFormat::write(ReplayFormat::read(once)) != once) __builtin_trap();
        } catch (const wd::nrbf::FormatError&) {}
        try {
            std::string once = DismountDataFormat::write(DismountDataFormat::fromGraph(graph));
            if (DismountDataFormat::write(DismountDataFormat::read(once)) != once) __builtin_trap();
        } catch (const wd::nrbf::FormatError&) {}
    } catch (const wd::nrbf::FormatError&) {}
    return 0;
}
