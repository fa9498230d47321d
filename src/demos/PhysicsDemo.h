#pragma once

struct DemoContext;

// `wreckdoll --demo physics`: the physics layer's demo scene with plain shapes drawn on its bodies.
void buildPhysicsDemoScene(DemoContext& context);
