#include "ui/GameBoot.h"

#include "content/Catalogue.h"
#include "content/ContentPaths.h"
#include "content/GameplayScene.h"

namespace scenes {

const content::Catalogue& gameCatalogue() {
    static const content::Catalogue catalogue = content::loadCatalogue(content::assetsDir());
    return catalogue;
}

void ensureGameBooted() { content::bootGame(gameCatalogue()); }

} // namespace scenes
