#pragma once

namespace content {

// The gameplay scene as the desktop window shows it: Double Stairs and the doll, a camera that
// follows the doll, the score and the count-down as text. Hold Space to swing the launch power and
// release it to launch; Left / Right step through the poses, R starts the run again, P pauses, and
// Y / N answer the revival offer. WRECKDOLL_AUTOLAUNCH=<power> launches by itself after half a
// second (for screenshots).
void buildGameplayWindowScene();

} // namespace content
