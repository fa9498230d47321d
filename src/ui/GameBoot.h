#pragma once

namespace content {
struct Catalogue;
}

namespace scenes {

// The built-in catalogue, read from assets/ once per process.
const content::Catalogue& gameCatalogue();
// The long-lived managers (catalogue hub, player profile, replay list), made once; any scene may
// be opened first (tests, --scene) and finds them.
void ensureGameBooted();

} // namespace scenes
