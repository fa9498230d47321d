// Box2D times every phase of every step, and every island inside it, for b2World::GetProfile:
// a dozen or more clock reads a step, about a tenth of a busy level's simulation. Nothing here
// reads that profile, so its timer is defined to do nothing. libbox2d calls the timer through its
// procedure linkage table, so these definitions, linked into the program, take the place of the
// library's own (the physics library's link options pull this file in; see CMakeLists.txt).
#include <box2d/b2_timer.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }
