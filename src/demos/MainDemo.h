#pragma once

struct DemoContext;

// The presentation demo: a side-view scene with vector and picture sprites, a posed doll, blood
// that splats on the ground, a trail, text with colour tags, and a UI panel whose button, slider,
// toggle, input and scroll list work.
void buildMainDemo(DemoContext& context);
