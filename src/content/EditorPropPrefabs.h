#pragma once
#include <vector>

#include "editor/EditorObjectParameter.h"
#include "editor/EditorObjectTemplate.h"

namespace wd {
class GameObject;
}

namespace content {

// The editor's placeable objects, indexed by the `id` level files store, each made from its prop
// type in the registry (palette name, speed slider and editable settings come from there).
const std::vector<EditorObjectTemplate>& editorPropPrefabs();
// The editor's doll (id -1).
const EditorObjectTemplate& editorDollPrefab();

// Builds the prop of `t` on `root` with the object's speed: a child centred on `root` (so the
// object's box is centred on its position) that scales and turns with it.
void buildEditorProp(wd::GameObject& root, const EditorObjectTemplate& t, int32_t speed);

} // namespace content
