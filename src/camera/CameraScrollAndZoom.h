#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/Key.h"

#include <glm/vec4.hpp>

namespace wd {
class Camera;
class Slider;
} // namespace wd

// The editor's camera control: a drag pans it (gliding on after release when `_inertia` is on), the
// wheel, two keys and a slider zoom it, always within [_minZoom, _maxZoom] and `_scrollArea`. It
// yields while the editor moves an object with a handle (`isEditingObject`) and to presses that
// began on a widget. The editor runs it once a frame (`Tick`), after it has decided what a press
// took.
class CameraScrollAndZoom : public wd::Component {
public:
    float _scrollZ = -100;                     // the editor's depth: the camera stays there
    float _scrollThreshold = 10;               // pixels before a press becomes a drag
    glm::vec4 _scrollArea{-50, -50, 100, 100}; // x, y, width, height
    bool _inertia = true;
    float _inertiaRate = 4;
    bool _isZoomToCursor = true;
    bool _isZoomByMouseWheel = true;
    wd::Key _zoomInKey = wd::Key::Equals;
    wd::Key _zoomOutKey = wd::Key::Minus;
    float _minZoom = 1, _maxZoom = 100;
    float _mouseWheelZoomSpeed = 1;
    float _keysZoomSpeed = 10;
    bool _isLinearZoomSpeed = false;
    wd::Slider* sliderZoomCam = nullptr;
    bool isEditingObject = false; // set by the editor while a handle is held

    void awake() override;
    wd::Camera* camera() const { return _camera; }

    float GetZoom() const;
    // Clamps to the limits and moves the slider (1 = closest).
    void SetZoom(float zoom);
    void OnSliderZoomCamChange();
    // Positive amounts zoom out; steps grow up to three times towards `_maxZoom` unless linear.
    void Zoom(float amount);
    // Moves the camera to (x, y) inside the scroll area, at the editor's depth.
    void MoveTo(wd::Vec2 at);
    bool isDragging() const { return _breakThreshold && _pressed; }

    // One frame: `pressAllowed` says whether a press that starts now may pan the camera.
    void Tick(bool pressAllowed);

private:
    wd::Vec2 worldAt(wd::Vec2 screen) const;

    wd::Camera* _camera = nullptr;
    wd::Vec2 _startCursorPosition2D{0, 0};
    wd::Vec2 _lastCursorPosition2D{0, 0};
    wd::Vec2 _scrollShift{0, 0};
    bool _pressed = false;
    bool _breakThreshold = false;
    bool _gliding = false;
    bool _syncingSlider = false;
};
