#pragma once
#include <memory>

struct EditorMap;

// What the Upload button of a card of My levels does: the connection check, the hold's terms
// ("Agree" or Cancel), then the upload under the working overlay, whose cancel stops it, and the
// outcome's message (the coins charged only for a published level).
namespace UploadLevelFlow {

void Start(const std::shared_ptr<EditorMap>& map);

} // namespace UploadLevelFlow
