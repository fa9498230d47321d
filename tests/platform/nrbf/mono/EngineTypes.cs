// Stand-ins for the engine components that replay curves name by type (library "Wreckdoll.Engine").
namespace Wreckdoll.Engine {
public class Transform {}
public class SpriteRenderer {}
public class Camera {}
}
