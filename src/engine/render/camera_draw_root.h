#pragma once
// A camera can be limited to one part of the world: it then draws only the renderers at or under
// one transform, and leaves the rest of the world undrawn. For cameras that each show one corner
// of a larger world (a stage of several vials, each with a camera of its own), whose other
// corners lie far outside their view. Such a part can also be kept to its cameras: the cameras
// limited to no part then leave it undrawn too, rather than collecting and drawing what lies far
// outside their view in vain.

namespace engine {

class Camera;
class Transform;

// Null draws the whole world again. With `keptToIt`, the cameras limited to no part leave the
// part undrawn while this camera is limited to it.
void LimitCameraDrawing(Camera& camera, Transform* root, bool keptToIt = false);
// The transform the camera is limited to; null when it draws the whole world.
Transform* CameraDrawingRoot(const Camera& camera);

}  // namespace engine
