/*
 * Pans and zooms an orthographic camera from the pointer, wheel, keys and slider. Zoom changes all
 * end in one clamped setter, which also moves the slider, and position changes end in one clamped
 * move. Each frame zooms first, then starts, continues or ends a drag, and last lets a released
 * drag glide. The drag's latest shift is kept between frames because the glide starts from it.
 */
#include "camera/CameraScrollAndZoom.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/UISprite.h"

#include <algorithm>
#include <glm/geometric.hpp>

void CameraScrollAndZoom::awake() { _camera = gameObject().getComponent<wd::Camera>(); }

float CameraScrollAndZoom::GetZoom() const { return _camera ? _camera->orthographicSize : _minZoom; }

void CameraScrollAndZoom::SetZoom(float zoom) {
    zoom = std::clamp(zoom, _minZoom, _maxZoom);
    if (_camera) _camera->orthographicSize = zoom;
    if (sliderZoomCam && _maxZoom > _minZoom) {
        // The flag stops a change notice from the slider from setting the zoom a second time.
        _syncingSlider = true;
        // The slider runs against the zoom: with limits 1 and 100, a zoom of 25.75 is a quarter of
        // the way out and sets it to 0.75.
        sliderZoomCam->setValue(1 - (zoom - _minZoom) / (_maxZoom - _minZoom));
        _syncingSlider = false;
    }
}

void CameraScrollAndZoom::OnSliderZoomCamChange() {
    if (!sliderZoomCam || _syncingSlider) return;
    SetZoom(_minZoom + (_maxZoom - _minZoom) * (1 - sliderZoomCam->value()));
}

void CameraScrollAndZoom::Zoom(float amount) {
    const float z = GetZoom();
    if (!_isLinearZoomSpeed && _maxZoom > _minZoom) {
        // The factor comes from where the plain step would land. From 49.5 with limits 1 and 100,
        // a step of 1 gives t = 0.5 and a factor of 2, ending at 51.5.
        const float t = std::clamp((z + amount - _minZoom) / (_maxZoom - _minZoom), 0.0f, 1.0f);
        amount *= 2 * t + 1;
    }
    SetZoom(z + amount);
}

void CameraScrollAndZoom::MoveTo(wd::Vec2 at) {
    // This bounds the camera's centre, so the view itself can reach past the area's edges.
    const float x = std::clamp(at.x, _scrollArea.x, _scrollArea.x + _scrollArea.z);
    const float y = std::clamp(at.y, _scrollArea.y, _scrollArea.y + _scrollArea.w);
    transform().setPosition({x, y, _scrollZ});
}

wd::Vec2 CameraScrollAndZoom::worldAt(wd::Vec2 screen) const {
    if (!_camera) return screen;
    const wd::Vec3 w = _camera->screenToWorldPoint({screen.x, screen.y, 0});
    return {w.x, w.y};
}

void CameraScrollAndZoom::Tick(bool pressAllowed) {
    const wd::Vec2 cursor = wd::Input::mousePosition();
    const wd::Vec2 camAt(transform().position().x, transform().position().y);
    // Wheel and keys zoom round the pointer: the world point under it stays under it.
    float zoom = 0;
    if (_isZoomByMouseWheel) {
        const float wheel = wd::Input::mouseScrollDelta().y;
        if (wheel > 0) zoom -= _mouseWheelZoomSpeed;
        else if (wheel < 0) zoom += _mouseWheelZoomSpeed;
    }
    const float dt = wd::Time::unscaledDeltaTime();
    if (wd::Input::getKey(_zoomInKey)) zoom -= _keysZoomSpeed * dt;
    if (wd::Input::getKey(_zoomOutKey)) zoom += _keysZoomSpeed * dt;
    if (zoom != 0) {
        // Taken before zooming, since the camera must move by what the zoom shifted under the
        // pointer: a point 10 units right of centre lies 5 right after the size halves, so the
        // camera moves 5 right.
        const wd::Vec2 before = worldAt(cursor);
        Zoom(zoom);
        if (_isZoomToCursor) MoveTo(camAt + before - worldAt(cursor));
    }
    if (wd::Input::getMouseButtonDown(0)) {
        // Decided once, when the button goes down, and kept for the whole hold.
        _pressed = pressAllowed && !isEditingObject;
        _breakThreshold = false;
        _gliding = false;
        _startCursorPosition2D = _lastCursorPosition2D = cursor;
        _scrollShift = {0, 0};
    }
    if (_pressed && wd::Input::getMouseButton(0) && !isEditingObject) {
        if (glm::length(cursor - _startCursorPosition2D) > _scrollThreshold) _breakThreshold = true;
        if (_breakThreshold) {
            const wd::Vec2 here(transform().position().x, transform().position().y);
            // Last minus current, so the world follows the pointer. A pointer held still makes
            // this zero, and releasing then gives no glide.
            _scrollShift = worldAt(_lastCursorPosition2D) - worldAt(cursor);
            MoveTo(here + _scrollShift);
        }
    }
    // The second test ends a drag whose release event was not seen in its own frame.
    if (wd::Input::getMouseButtonUp(0) || (_pressed && !wd::Input::getMouseButton(0))) {
        _gliding = _pressed && _breakThreshold && _inertia;
        _pressed = false;
    }
    _lastCursorPosition2D = cursor;
    // The glide eases the last move out, at the same depth and inside the same area.
    if (_gliding) {
        if (glm::dot(_scrollShift, _scrollShift) <= 0.001f) _gliding = false;
        else {
            // At 60 frames a second and a rate of 4, each frame keeps about 93% of the shift.
            // Unscaled time lets it run while the game is paused.
            _scrollShift -= _inertiaRate * _scrollShift * dt;
            const wd::Vec2 here(transform().position().x, transform().position().y);
            MoveTo(here + _scrollShift);
        }
    }
}
