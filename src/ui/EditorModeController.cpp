/*
 * Runs the level editor's scene: it builds the camera, the map's objects, the editing marks and
 * the widgets in code, then turns pointer and keys into edits of the level. Edits change level_
 * first and are then handed to history_ as finished steps, except speed changes. Once a frame
 * update() reads the input, then brings views, marks and toolbar into line with level_, the
 * selection and the grid flag. create() has to come before start(), which uses the camera made
 * there. A test play leaves its session in a static, and create() takes it up again for the same
 * map.
 */
#include "ui/EditorModeController.h"

#include "camera/CameraScrollAndZoom.h"
#include "ui/EditorSharePanel.h"
#include "common/Hook.h"
#include "content/EditorPropPrefabs.h"
#include "core/GameFlowData.h"
#include "core/IMenuReturn.h"
#include "core/IServicesBridge.h"
#include "dialogs/MessageBoxConfig.h"
#include "dialogs/MessageBoxManager.h"
#include "editor/EditorModeData.h"
#include "editor/FinishedRunMark.h"
#include "editor/LevelBounds.h"
#include "editor/LevelEditorManager.h"
#include "editor/LevelSaveFailure.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenshotAndBlur.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIAnchor.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UISystem.h"
#include "ui/GameScenes.h"

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>

namespace {

// Set in start() and cleared in onDestroy(), so instance() gives null before the editor has
// started and after it is gone. The dialog callbacks test for that.
EditorModeController* gController = nullptr;

// What a test play leaves for the editor to come back to: the same slots, history, selection and view.
struct KeptSession {
    // Weak, so the session does not keep a map alive. create() compares the locked pointer with
    // its own map: the same object is required, not just the same name.
    std::weak_ptr<EditorMap> map;
    std::vector<EditorEntry> objects;
    CommandHandle history;
    std::optional<size_t> selected;
    std::string pendingName;
    wd::Vec2 camera{0, 0};
    // 0 means that no view was stored; restoreView() asks for a zoom above 0 before it uses the
    // camera place and the zoom.
    float zoom = 0;
    bool grid = true;
};
KeptSession& kept() {
    static KeptSession session;
    return session;
}

constexpr int kOverlayOrder = 60;
const wd::Color kHandle = wd::Color::bytes(245, 166, 35);
const wd::Color kWarning = wd::Color::bytes(226, 74, 74);
// The ten slider positions of a Symmetry speed, spread from 0 to 1 as index / 9. Zero is left out,
// so index 4 is -1 and index 5 is 1.
constexpr std::array<int, 10> kSymmetryStops = {-5, -4, -3, -2, -1, 1, 2, 3, 4, 5};

// A frame drawn as an outline only (the sprite's colour would fade the outline with any fill).
wd::GameObject* frameSprite(const std::string& name, wd::Color outline, int order) {
    wd::GameObject* o = wd::GameObject::create(name);
    auto* s = o->addComponent<wd::SpriteRenderer>();
    wd::ShapeStyle style = wd::ShapeStyle::rect().withOutline(0.12f, outline);
    style.filled = false;
    s->setShape(style);
    s->color = wd::Color::white();
    s->sortingOrder = order;
    return o;
}

// The frame takes the full box plus one outline width on both axes: a half size of (3, 1) with an
// outline of 0.2 gives 6.2 by 2.2.
void placeFrame(wd::GameObject& frame, const editorgeom::ObjectBox& box, float outline) {
    frame.transform().setPosition({box.center, 0});
    frame.transform().setLocalRotation(wd::rotationZ(box.angle));
    if (auto* s = frame.getComponent<wd::SpriteRenderer>()) {
        s->setSize(box.half * 2.0f + wd::Vec2(outline));
        wd::ShapeStyle style = s->shape();
        // syncOverlay() comes here every frame for the marks on show, so the shape is set again
        // only when the zoom has changed the outline width.
        if (style.outlineWidth != outline) {
            style.outlineWidth = outline;
            s->setShape(style);
        }
    }
}

} // namespace

EditorModeController* EditorModeController::instance() { return gController; }

EditorModeController* EditorModeController::create(std::shared_ptr<EditorMap> map) {
    wd::GameObject* o = wd::GameObject::create("EditorModeController");
    auto* c = o->addComponent<EditorModeController>();
    c->map_ = map ? std::move(map) : std::make_shared<EditorMap>("New level");
    c->pendingName_ = c->map_->mapName;
    KeptSession& session = kept();
    // map_ is not null at this point, so a session whose map has been freed locks to null and
    // cannot match. Objects, history and selection are restored together because the last two name
    // objects by slot number.
    if (session.map.lock() == c->map_) {
        c->level_.restore(session.objects);
        c->history_ = session.history;
        c->selected_ = session.selected;
        c->pendingName_ = session.pendingName;
        c->grid_ = session.grid;
    } else {
        c->level_.load(*c->map_);
        session = {};
    }
    // Needs the level and the name in place: the palette is built from level_.templates() and the
    // name label starts with pendingName_.
    c->buildScreens();
    return c;
}

void EditorModeController::start() {
    gController = this;
    wd::Time::setTimeScale(0); // the level stands still while it is edited
    // The view is restored before it is remembered, so a save made before the first update()
    // already writes the right camera.
    restoreView();
    rememberCamera();
    savedVersion_ = level_.version();
    // A restored selection may lie past the last slot or on a deleted object. It is dropped here,
    // before SelectProp() looks up its template.
    if (selected_ && (*selected_ >= level_.size() || !level_.at(*selected_).active)) selected_.reset();
    SelectProp(selected_);
}

// Copies the camera's place and zoom into plain fields, so that SaveMap(false) in onDestroy() can
// write the last view without asking the camera.
void EditorModeController::rememberCamera() {
    if (!scroll_) return;
    const wd::Vec3 at = scroll_->transform().position();
    cameraAt_ = {at.x, at.y};
    cameraZoom_ = scroll_->GetZoom();
}

// leaving_ marks the editor's own exits. On other ways out, the version comparison finds edits of
// the level and the name comparison finds a rename that has not been written yet.
void EditorModeController::onDestroy() {
    // Closed with the window (or any way but the editor's own exits, which save): what changed
    // since the last save is kept, with the preview of that save (the scene is going, nothing
    // can be drawn now).
    if (!leaving_ && (level_.version() != savedVersion_ || pendingName_ != map_->mapName.str())) SaveMap(false);
    // Cleared only while it still points here, so an editor that has started in the meantime keeps
    // its own entry.
    if (gController == this) gController = nullptr;
    wd::Time::setTimeScale(1);
}

// The kept view wins if it belongs to this map; otherwise the map's saved camera is used, or the
// doll for a fresh level. A doll at (0, 0) puts the camera at (12, 2) with zoom 16.
void EditorModeController::restoreView() {
    if (!scroll_) return;
    const KeptSession& session = kept();
    if (session.map.lock() == map_ && session.zoom > 0) {
        scroll_->MoveTo(session.camera);
        scroll_->SetZoom(session.zoom);
        return;
    }
    // A level never saved starts close to its doll.
    const bool fresh = map_->time.ticks() == 0 && map_->param.empty();
    scroll_->MoveTo(fresh ? map_->dollPostion.toVector() + wd::Vec2(12, 2) : map_->camPos.toVector());
    scroll_->SetZoom(fresh ? 16 : map_->camOrthor);
}

// Called by leave() while the scene still stands, since it reads the camera. The objects are
// stored along with history and selection so that the slot numbers still agree when create()
// restores them. The group is not kept: only the current object is selected on return.
void EditorModeController::remember() {
    KeptSession& session = kept();
    session.map = map_;
    session.objects = level_.objects();
    session.history = history_;
    session.selected = selected_;
    session.pendingName = pendingName_;
    session.grid = grid_;
    if (scroll_) {
        const wd::Vec3 at = scroll_->transform().position();
        session.camera = {at.x, at.y};
        session.zoom = scroll_->GetZoom();
    }
}

// ---- Screens ----

void EditorModeController::buildScreens() {
    wd::GameObject* camObject = wd::GameObject::create("Main Camera");
    camObject->setTag("MainCamera");
    auto* cam = camObject->addComponent<wd::Camera>();
    cam->backgroundColor = wd::Color::bytes(38, 46, 66);
    scroll_ = camObject->addComponent<CameraScrollAndZoom>();
    scroll_->_minZoom = 4;
    scroll_->_maxZoom = 60;
    scroll_->_mouseWheelZoomSpeed = 1.5f;
    scroll_->_scrollArea = {-400, -300, 800, 600};

    gridObject_.reset(wd::GameObject::create("BackgroundGrid"));
    // 81 positions in both directions, 5 units apart, reach from -200 to 200, which is why a line
    // is 400 long. Lines at multiples of 25 are drawn wider and stronger.
    for (int i = -40; i <= 40; ++i) {
        for (bool vertical : {true, false}) {
            wd::GameObject* line = wd::GameObject::create("Line", &gridObject_->transform());
            auto* s = line->addComponent<wd::SpriteRenderer>();
            s->setShape(wd::ShapeStyle::rect());
            const bool major = i % 5 == 0;
            s->color = major ? wd::Color(1, 1, 1, 0.14f) : wd::Color(1, 1, 1, 0.06f);
            s->sortingOrder = -50;
            const float w = major ? 0.12f : 0.06f;
            s->setSize(vertical ? wd::Vec2(w, 400) : wd::Vec2(400, w));
            line->transform().setLocalPosition(vertical ? wd::Vec3(i * 5.0f, 0, 0) : wd::Vec3(0, i * 5.0f, 0));
        }
    }

    mapParent_.reset(wd::GameObject::create("MainMap"));
    selectFrame_.reset(frameSprite("SelectFrame", kHandle, kOverlayOrder));
    for (Button_Type h : {Button_Type::resizeLeft, Button_Type::resizeRight, Button_Type::resizeUp, Button_Type::resizeDown,
                          Button_Type::rotateSmoth, Button_Type::rotateRound}) {
        wd::GameObject* o = wd::GameObject::create("Handle" + std::to_string(int(h)));
        auto* s = o->addComponent<wd::SpriteRenderer>();
        const bool rotate = h == Button_Type::rotateSmoth || h == Button_Type::rotateRound;
        s->setShape(rotate ? wd::ShapeStyle::ellipse().withOutline(0.1f, wd::Color::bytes(40, 24, 4))
                           : wd::ShapeStyle::roundedRect(0.2f).withOutline(0.1f, wd::Color::bytes(40, 24, 4)));
        s->color = h == Button_Type::rotateRound ? wd::Color::bytes(110, 200, 255) : kHandle;
        s->sortingOrder = kOverlayOrder + 2;
        // The handles are made once. syncOverlay() moves them with the selection and hides those
        // for which handleAt() gives no place.
        handles_.push_back({h, wd::Ref<wd::GameObject>(o)});
    }

    const wd::Theme& theme = wd::Theme::current();
    wd::UIRoot* root = wd::UIRoot::create("EditorUI");
    wd::Transform* r = &root->transform();
    auto anchored = [&](wd::Transform* parent, wd::GameObject& o, wd::UIAnchor::Side side, wd::Vec2 offset) {
        auto* a = o.addComponent<wd::UIAnchor>();
        a->side = side;
        a->offset = offset;
        (void)parent;
    };

    // Toolbar along the top.
    wd::UISprite* bar = wd::UIBuilder::panel(r, "Toolbar", {1060, 64});
    anchored(r, bar->gameObject(), wd::UIAnchor::Side::Top, {0, -40});
    wd::Transform* b = &bar->transform();
    auto button = [&](const char* name, const char* text, float x, float w, bool primary, std::function<void()> fn) {
        wd::Button* btn = wd::UIBuilder::button(b, name, text, {w, 46}, primary);
        btn->transform().setLocalPosition({x, 0, 0});
        btn->clicked.add(std::move(fn));
        return btn;
    };
    button("BackButton", "Levels", -470, 100, false, [this] { ClickEditorList(); });
    lbMapName = wd::UIBuilder::label(b, "MapName", pendingName_, theme.bodySize);
    lbMapName->fontStyle = wd::FontStyle::Bold;
    lbMapName->transform().setLocalPosition({-300, 0, 0});
    button("RenameButton", "Rename", -115, 100, false, [this] { ClickRename(); });
    button("SaveButton", "Save", -10, 90, false, [this] { SaveMap(); });
    btnUndo = button("UndoButton", "Undo", 85, 90, false, [this] { ClickUndo(); });
    btnRedo = button("RedoButton", "Redo", 180, 90, false, [this] { ClickRedo(); });
    // Made without a text of its own: the label below carries it, and syncToolbar() writes the on
    // or off state there.
    btnGrid = button("GridButton", "", 280, 100, false, [this] { ToggleGrid(); });
    lbGrid = wd::UIBuilder::label(&btnGrid->transform(), "GridLabel", "Grid: on", theme.smallSize);
    button("ShareButton", "Share", 380, 90, false, [this] { ClickShare(); });
    btnPlay = button("PlayButton", "Play", 475, 90, true, [this] { ClickPlay(); });

    // Palette down the left side, built from the templates.
    const auto& templates = level_.templates();
    const float rowH = 40;
    // The extra 56 units hold the title and the margins. With three templates the height is 176,
    // so the top is at 88, the title at 68 and the rows at 36, -4 and -44.
    wd::UISprite* palette = wd::UIBuilder::panel(r, "Palette", {190, rowH * float(templates.size()) + 56});
    anchored(r, palette->gameObject(), wd::UIAnchor::Side::Left, {105, -20});
    wd::Label* title = wd::UIBuilder::label(&palette->transform(), "PaletteTitle", "Objects", theme.smallSize, theme.mutedText);
    title->transform().setLocalPosition({0, palette->size().y * 0.5f - 20, 0});
    for (size_t i = 0; i < templates.size(); ++i) {
        const EditorObjectTemplate& t = templates[i];
        wd::Button* item =
            wd::UIBuilder::button(&palette->transform(), "Item" + std::to_string(t.id), t.itemName, {170, rowH - 6}, false);
        item->transform().setLocalPosition({0, palette->size().y * 0.5f - 52 - rowH * float(i), 0});
        // The click handler keeps its own copy of the id, so it does not depend on the loop's
        // reference to the template.
        const int32_t id = t.id;
        item->clicked.add([this, id] { ClickItem(id); });
    }

    // Property bar along the bottom, shown with a selection.
    wd::UISprite* prop = wd::UIBuilder::panel(r, "PropertyBar", {700, 70});
    anchored(r, prop->gameObject(), wd::UIAnchor::Side::Bottom, {90, 80});
    propertybar = &prop->gameObject();
    wd::Transform* p = &prop->transform();
    lbPropName = wd::UIBuilder::label(p, "PropName", "", theme.bodySize);
    lbPropName->fontStyle = wd::FontStyle::Bold;
    lbPropName->transform().setLocalPosition({-220, 12, 0});
    lbPropInfo = wd::UIBuilder::label(p, "PropInfo", "", theme.smallSize, theme.mutedText);
    lbPropInfo->transform().setLocalPosition({-220, -16, 0});
    // Slider and label share this parent, so showPropertyBar() can hide both in one call for an
    // object without a speed.
    speedGroup = wd::GameObject::create("SpeedGroup", p);
    speedBar = wd::UIBuilder::slider(&speedGroup->transform(), "SpeedSlider", 180);
    speedBar->transform().setLocalPosition({30, -10, 0});
    speedBar->onChange.add([this](float) { onSpeedSlider(); });
    lblSpeed = wd::UIBuilder::label(&speedGroup->transform(), "SpeedLabel", "Speed: 0", theme.smallSize);
    lblSpeed->transform().setLocalPosition({30, 18, 0});
    wd::Button* copy = wd::UIBuilder::button(p, "CopyButton", "Copy", {84, 44}, false);
    copy->transform().setLocalPosition({198, 0, 0});
    copy->clicked.add([this] { ClickCopy(); });
    wd::Button* del = wd::UIBuilder::button(p, "DeleteButton", "Delete", {90, 44}, false);
    del->transform().setLocalPosition({300, 0, 0});
    del->clicked.add([this] { ClickDelete(); });

    // The hint line names the keys.
    lbHint = wd::UIBuilder::label(r, "HintLine",
                                  "Drag: move / pan   Shift+click: group   Wheel: zoom   Arrows: nudge   Delete   Ctrl+D: copy   "
                                  "Ctrl+Z / Ctrl+Y: undo / redo   G: grid   Ctrl+S: save   Esc: levels",
                                  theme.smallSize - 3, theme.mutedText);
    anchored(r, lbHint->gameObject(), wd::UIAnchor::Side::Bottom, {0, 22});
    lbStatus = wd::UIBuilder::label(r, "Status", "", theme.smallSize, theme.text);
    anchored(r, lbStatus->gameObject(), wd::UIAnchor::Side::Top, {0, -92});
}

// ---- Frame ----

bool EditorModeController::typing() const {
    // A selected widget or an open message box owns the keyboard. While this holds, update() keeps
    // back both the shortcuts and the autosave.
    const wd::UISystem* ui = wd::UISystem::current();
    return (ui && ui->selected()) || MessageBoxManager::IsShowing();
}

void EditorModeController::update() {
    // Once an exit has begun, input and autosave stop, so the level stays as it was saved and
    // remembered until the scene goes.
    if (leaving_) return;
    handlePointer();
    // The share panel answers Esc (it closes) and keeps the keys from the level behind it.
    if (EditorSharePanel* share = EditorSharePanel::current()) {
        if (wd::Input::backDown()) share->Close();
    } else if (!typing()) {
        handleKeys();
    }
    rememberCamera();
    // The sync calls follow the input, so views, marks and buttons show this frame's edits and not
    // those of the frame before.
    syncViews();
    syncOverlay();
    syncToolbar();
    countTimeInEditor(wd::Time::realDeltaTime());
    autosaveTimer_ += wd::Time::realDeltaTime();
    if (autosaveTimer_ >= kAutosaveSeconds) {
        // The timer restarts even if the save is skipped: a drag or an open dialog at this moment
        // puts the autosave off by a whole interval.
        autosaveTimer_ = 0;
        if (!gesture_ && !typing()) SaveMap();
    }
}

void EditorModeController::countTimeInEditor(float seconds) {
    GameFlowData* hub = GameFlowData::gInstance();
    if (!hub) return;
    // Whole seconds of real time, counted across visits: each 30 of them is one analytics event.
    secondTimer_ += seconds;
    // A long frame is counted in full and the rest is carried over: 0.6 s left from before plus
    // 1.7 s makes 2.3, which counts two seconds and leaves 0.3.
    for (; secondTimer_ >= 1; secondTimer_ -= 1) {
        hub->TimeInEditorMode += 1;
        if (hub->TimeInEditorMode < 30) continue;
        hub->TimeInEditorMode = 0;
        if (auto* services = Hook<IServicesBridge>::get()) services->LogEvent("stay_editor_30s");
    }
}

// Half the drawn size of a handle, in world units. It grows with the zoom value so that handles
// keep their size on screen: zoom 10 gives 0.24, zoom 60 gives 1.44. Outline widths and the reach
// of a press are derived from it too.
float EditorModeController::handleRadius() const { return (scroll_ ? scroll_->GetZoom() : 10) * 0.024f; }

// Gives a place only to the handles the template's type permits: moveAndScale has the resize
// handles, moveAndRot the two for turning, all has both. The move handle is open to any type.
// Drawing and hit testing both ask here, so a hidden handle cannot be grabbed.
std::optional<wd::Vec2> EditorModeController::handleAt(Button_Type handle) const {
    if (!selected_) return std::nullopt;
    const EditorObjectTemplate& t = level_.templateAt(*selected_);
    const bool scale = t.objectType == ObjectType::moveAndScale || t.objectType == ObjectType::all;
    const bool rotate = t.objectType == ObjectType::moveAndRot || t.objectType == ObjectType::all;
    const bool isRotate = handle == Button_Type::rotateRound || handle == Button_Type::rotateSmoth;
    if (handle != Button_Type::move && (isRotate ? !rotate : !scale)) return std::nullopt;
    return editorgeom::handlePosition(level_.boxAt(*selected_), handle, handleRadius() * 3);
}

std::optional<Button_Type> EditorModeController::handleUnder(wd::Vec2 world) const {
    // Resize and rotate handles win over the move handle under the same point.
    const float reach = handleRadius() * 1.6f;
    // The reach is 1.6 radii, more than what is drawn: at zoom 10 it is 0.384 against 0.24. If two
    // handles are in reach, the order of this list decides, not the distance.
    for (Button_Type h : {Button_Type::rotateRound, Button_Type::rotateSmoth, Button_Type::resizeLeft, Button_Type::resizeRight,
                          Button_Type::resizeUp, Button_Type::resizeDown})
        if (auto at = handleAt(h); at && glm::length(*at - world) <= reach) return h;
    // The whole selected box serves as the move handle, so a press inside it keeps the selection
    // even if another object overlaps there.
    if (selected_ && level_.boxAt(*selected_).contains(world)) return Button_Type::move;
    return std::nullopt;
}

void EditorModeController::handlePointer() {
    wd::Camera* cam = scroll_ ? scroll_->camera() : nullptr;
    if (!cam) return;
    const wd::Vec2 screen = wd::Input::mousePosition();
    const wd::Vec3 w3 = cam->screenToWorldPoint({screen.x, screen.y, 0});
    const wd::Vec2 world(w3.x, w3.y);
    const wd::UISystem* ui = wd::UISystem::current();
    // Looked at only for new presses. A drag already under way goes on when the pointer passes
    // over a widget.
    const bool onWidget = (ui && ui->hitTest(screen)) || MessageBoxManager::IsShowing();
    bool panAllowed = false;
    if (wd::Input::getMouseButtonDown(0) && !onWidget) {
        // Every press decides afresh: a handle of the selection, another object, or the camera.
        const bool shift = wd::Input::getKey(wd::Key::LeftShift) || wd::Input::getKey(wd::Key::RightShift);
        // Shift switches the handles off, so that the press goes to the object under the pointer
        // and toggles it in the group.
        std::optional<Button_Type> handle = shift ? std::nullopt : handleUnder(world);
        const std::optional<size_t> picked = handle ? std::nullopt : level_.pick(world);
        if (shift && picked) {
            toggleInGroup(*picked);
        } else if (picked) {
            // A press on a member of the group drags the whole selection; elsewhere it starts anew.
            if (std::find(group_.begin(), group_.end(), *picked) != group_.end()) {
                // The pressed member and the current object change places, so the selection as a
                // whole stays the same. With current 2 and group {5, 7}, a press on 7 makes 7
                // current and the group {5, 2}. SelectProp() would not do here, as it empties the
                // group.
                group_.erase(std::find(group_.begin(), group_.end(), *picked));
                if (selected_) group_.push_back(*selected_);
                selected_ = picked;
                showPropertyBar();
            } else if (picked != selected_) {
                SelectProp(picked);
            }
            handle = Button_Type::move;
        }
        if (handle) {
            const EditorObjectParameter& p = level_.at(*selected_).param;
            // The gesture keeps the parameters at the press beside the last accepted ones. The
            // first are the fixed base for the drag and the undo state; the second tell whether
            // the pointer has changed anything since.
            gesture_ = Gesture{*selected_, *handle, p, p, world, {}};
            if (*handle == Button_Type::move)
                for (size_t g : group_) gesture_->groupStart.push_back(level_.at(g).param);
            else group_.clear(); // a resize or a turn is the current object's alone
        } else if (!picked) {
            // True just for the frame of the press on empty ground. Such a press leaves the
            // selection as it is, so the camera can be moved without losing it.
            panAllowed = true;
        }
    }
    if (gesture_ && wd::Input::getMouseButton(0)) {
        const EditorObjectTemplate& t = level_.templateAt(gesture_->slot);
        // The start parameters and the pointer's start are passed in each time, so the result
        // follows the whole pointer travel and small per-frame steps do not add up to an error.
        EditorObjectParameter next =
            editorgeom::dragHandle(t, gesture_->start, gesture_->accepted, gesture_->handle, gesture_->pointerStart, world);
        if (grid_ && gesture_->handle == Button_Type::move) next.pos = snapMove(gesture_->slot, next);
        if (!(next == gesture_->accepted)) {
            gesture_->accepted = next;
            level_.apply(gesture_->slot, {next, true});
            // Taken after snapping, so the group follows the dragged object exactly and keeps its
            // spacing. If that object goes from (0, 0) to (5, 0), a member that began at (3, 1)
            // lands on (8, 1).
            const wd::Vec2 by = next.pos.toVector() - gesture_->start.pos.toVector();
            // groupStart[i] belongs to group_[i], so the order of group_ must not change during a
            // drag. For resizing and turning groupStart is empty and this loop does nothing.
            for (size_t i = 0; i < gesture_->groupStart.size() && i < group_.size(); ++i) {
                EditorObjectParameter moved = gesture_->groupStart[i];
                moved.pos = CustomVector2(moved.pos.toVector() + by);
                level_.apply(group_[i], {moved, true});
            }
        }
    }
    // Runs on the first frame without the button. The level already holds the final parameters, so
    // history_ only receives the states before and after.
    if (gesture_ && !wd::Input::getMouseButton(0)) {
        // One gesture, one step, the group's moves with it; a press that moved nothing leaves none.
        EditorChange c{gesture_->slot, {gesture_->start, true}, {gesture_->accepted, true}};
        if (!(c.before == c.after)) {
            Command step{{c}, "Edit"};
            for (size_t i = 0; i < gesture_->groupStart.size() && i < group_.size(); ++i)
                step.changes.push_back({group_[i], {gesture_->groupStart[i], true}, level_.at(group_[i])});
            history_.AddCommand(std::move(step));
        }
        gesture_.reset();
    }
    if (scroll_) {
        // Set once the gesture has been started or ended above, so the camera's Tick() works with
        // this frame's state.
        scroll_->isEditingObject = gesture_.has_value();
        scroll_->Tick(panAllowed);
    }
}

CustomVector2 EditorModeController::snapMove(size_t slot, const EditorObjectParameter& moved) const {
    // On the grid, then onto a neighbour's edge when one is near (the neighbour's edge wins).
    EditorObjectParameter p = moved;
    // The grid is applied first because the box used for the edge search below has to be the one
    // already on the grid.
    p.pos = CustomVector2(editorgeom::snapToGrid(p.pos.toVector(), kGridStep));
    const editorgeom::ObjectBox box = editorgeom::boxOf(p, level_.templateAt(slot));
    const float reach = kGridStep * 0.5f;
    const auto [lo, hi] = editorgeom::extentOf(box);
    std::vector<editorgeom::ObjectBox> near;
    for (size_t i = 0; i < level_.size(); ++i) {
        if (i == slot || !level_.at(i).active) continue;
        const editorgeom::ObjectBox other = level_.boxAt(i);
        const auto [olo, ohi] = editorgeom::extentOf(other);
        // Leaves out neighbours farther off than the reach on either axis. With a reach of 0.5 and
        // a box ending at x = 14, one starting at 14.5 still counts and one at 14.6 does not.
        if (olo.x > hi.x + reach || ohi.x < lo.x - reach || olo.y > hi.y + reach || ohi.y < lo.y - reach) continue;
        near.push_back(other);
    }
    // snapToEdges() gives an offset and not a position, so it is added to the place on the grid.
    // That is how a near edge overrides the grid.
    return CustomVector2(p.pos.toVector() + editorgeom::snapToEdges(box, near, reach));
}

void EditorModeController::handleKeys() {
    using wd::Input;
    using wd::Key;
    // The chain below runs at most one command per frame, the first that matches. With Ctrl down,
    // Z undoes, or redoes if Shift is held too, and Space, Backspace and G do nothing.
    const bool ctrl = Input::getKey(Key::LeftCtrl) || Input::getKey(Key::RightCtrl);
    const bool shift = Input::getKey(Key::LeftShift) || Input::getKey(Key::RightShift);
    if (ctrl && Input::getKeyDown(Key::Z)) shift ? ClickRedo() : ClickUndo();
    else if (ctrl && Input::getKeyDown(Key::Y)) ClickRedo();
    else if (ctrl && Input::getKeyDown(Key::D)) ClickCopy();
    else if (ctrl && Input::getKeyDown(Key::S)) SaveMap();
    else if (!ctrl && Input::getKeyDown(Key::Backspace)) ClickUndo();
    else if (!ctrl && Input::getKeyDown(Key::Space)) ClickRedo();
    else if (Input::getKeyDown(Key::Delete)) ClickDelete();
    else if (!ctrl && Input::getKeyDown(Key::G)) ToggleGrid();
    else if (Input::backDown()) ClickEditorList();
    // The arrows are tested apart from the chain, so two pressed in the same frame move the
    // selection diagonally, as two steps in the history. Shift makes the step finer.
    const float step = shift ? 0.1f : kGridStep;
    if (Input::getKeyDown(Key::Left)) nudge({-step, 0});
    if (Input::getKeyDown(Key::Right)) nudge({step, 0});
    if (Input::getKeyDown(Key::Up)) nudge({0, step});
    if (Input::getKeyDown(Key::Down)) nudge({0, -step});
}

void EditorModeController::nudge(wd::Vec2 by) {
    // Refused during a drag, which works from the parameters stored at the press and would
    // overwrite the nudge.
    if (!selected_ || gesture_) return;
    Command step{{}, "Nudge"};
    // The doll is included here, unlike in copy and delete: it may be moved but neither doubled
    // nor removed.
    for (size_t slot : selection(false)) {
        EditorObjectParameter p = level_.at(slot).param;
        p.pos = CustomVector2(p.pos.toVector() + by);
        step.changes.push_back(level_.setParam(slot, p));
    }
    record(std::move(step));
}

// Lists the current object first and then the group in its own order, without deleted slots.
// ClickCopy() relies on this order to make the copy of the first one current.
std::vector<size_t> EditorModeController::selection(bool withoutDoll) const {
    std::vector<size_t> all;
    if (selected_) all.push_back(*selected_);
    all.insert(all.end(), group_.begin(), group_.end());
    std::erase_if(all, [&](size_t slot) {
        return !level_.at(slot).active || (withoutDoll && level_.templateAt(slot).propType == PropType::DOLL);
    });
    return all;
}

// With nothing selected the object simply becomes the current one. The current object is not put
// into its own group, so a slot appears just once in the selection.
void EditorModeController::toggleInGroup(size_t slot) {
    if (!selected_) return SelectProp(slot);
    if (slot == *selected_) return;
    if (auto it = std::find(group_.begin(), group_.end(), slot); it != group_.end()) group_.erase(it);
    else group_.push_back(slot);
}

void EditorModeController::record(Command command) { history_.AddCommand(std::move(command)); }

// Views are matched to objects by index: views_[i] shows slot i. A deleted object keeps its slot
// and its view is only switched off, so slot numbers in the history and the selection stay valid.
void EditorModeController::syncViews() {
    // Without a change of the level's version there is nothing to do, which makes the call cheap
    // enough for every frame.
    if (shownVersion_ == level_.version()) return;
    shownVersion_ = level_.version();
    for (size_t i = 0; i < level_.size(); ++i) {
        const EditorEntry& e = level_.at(i);
        const EditorObjectTemplate& t = level_.templateAt(i);
        if (i >= views_.size()) views_.push_back({});
        View& v = views_[i];
        // The speed goes into the building of the object, so a new speed means a new object.
        // Place, angle and scale are set on the transform further down and need no rebuild.
        if (v.object && v.builtSpeed != e.param.speed) {
            v.object->destroy();
            v.object.reset(nullptr);
        }
        if (!v.object) {
            wd::GameObject* o =
                wd::GameObject::create(std::string(toString(t.propType)) + std::to_string(i), &mapParent_->transform());
            content::buildEditorProp(*o, t, e.param.speed);
            v.object.reset(o);
            v.builtSpeed = e.param.speed;
        }
        v.object->setActive(e.active);
        v.object->transform().setLocalPosition({e.param.pos.X, e.param.pos.Y, 0});
        v.object->transform().setLocalRotation(wd::rotationZ(e.param.angle));
        v.object->transform().setLocalScale({e.param.scale.X, e.param.scale.Y, e.param.scale.Z});
    }
}

void EditorModeController::syncOverlay() {
    // Unlike the views, the marks are placed anew each frame, as their sizes follow the zoom even
    // when the level has not changed.
    const float r = handleRadius();
    const bool show = selected_ && level_.at(*selected_).active;
    selectFrame_->setActive(show);
    if (show) placeFrame(*selectFrame_, level_.boxAt(*selected_), r * 0.3f);
    for (auto& [type, object] : handles_) {
        std::optional<wd::Vec2> at = show ? handleAt(type) : std::nullopt;
        object->setActive(at.has_value());
        if (!at) continue;
        object->transform().setPosition({*at, 0});
        if (auto* s = object->getComponent<wd::SpriteRenderer>()) s->setSize({r * 2, r * 2});
    }
    for (size_t i = 0; i < group_.size(); ++i) {
        // Frames are kept for reuse: the list grows when the group is larger than before, and the
        // loop after this one hides the surplus.
        if (i == groupFrames_.size()) groupFrames_.emplace_back(frameSprite("GroupFrame", kHandle, kOverlayOrder));
        placeFrame(*groupFrames_[i], level_.boxAt(group_[i]), r * 0.3f);
        groupFrames_[i]->setActive(level_.at(group_[i]).active);
    }
    for (size_t i = group_.size(); i < groupFrames_.size(); ++i) groupFrames_[i]->setActive(false);
    if (gridObject_) gridObject_->setActive(grid_);
    const auto& hit = level_.colliding();
    // Counts the frames in use, since hit is indexed by slot but the frames are filled without
    // gaps. If slots 2 and 6 collide, frames 0 and 1 are taken and any further ones are hidden.
    size_t used = 0;
    for (size_t i = 0; i < hit.size(); ++i) {
        if (!hit[i]) continue;
        if (used == warningFrames_.size()) warningFrames_.emplace_back(frameSprite("WarningFrame", kWarning, kOverlayOrder - 1));
        wd::GameObject& f = *warningFrames_[used++];
        f.setActive(true);
        placeFrame(f, level_.boxAt(i), r * 0.5f);
    }
    for (size_t i = used; i < warningFrames_.size(); ++i) warningFrames_[i]->setActive(false);
}

void EditorModeController::syncToolbar() {
    if (btnUndo) btnUndo->setInteractable(history_.canUndo());
    if (btnRedo) btnRedo->setInteractable(history_.canRedo());
    // Go by the use and not the name: a true result from isMapInvalid() is what enables Play, here
    // and in ClickPlay().
    if (btnPlay) btnPlay->setInteractable(level_.isMapInvalid());
    if (lbGrid) lbGrid->setText(grid_ ? "Grid: on" : "Grid: off");
    if (lbMapName) lbMapName->setText(pendingName_);
}

// ---- Selection and the property bar ----

void EditorModeController::SelectProp(std::optional<size_t> slot) {
    // Empties the group as well, so a caller that wants one has to fill it afterwards, as
    // ClickCopy() does.
    selected_ = slot;
    group_.clear();
    showPropertyBar();
}

void EditorModeController::showPropertyBar() {
    if (!propertybar) return;
    // The doll gets no bar, since copy and delete leave it out.
    const bool show = selected_ && level_.templateAt(*selected_).propType != PropType::DOLL;
    propertybar->setActive(show);
    if (!show) return;
    const EditorObjectTemplate& t = level_.templateAt(*selected_);
    lbPropName->setText(t.itemName);
    std::string info;
    for (const std::string& line : t.editableSettings) info += (info.empty() ? "" : "   ") + line;
    lbPropInfo->setText(info.empty() ? "No settings" : info);
    speedGroup->setActive(t.hasSpeed());
    if (!t.hasSpeed()) return;
    const int32_t speed = level_.at(*selected_).param.speed;
    float value = 0;
    // The slider kind is read only after hasSpeed() has said yes. On the Symmetry scale speed 3 is
    // index 7 and gives 7 / 9; on the plain scale speed 4 gives 3 / 9.
    if (*t.slider == SpeedSliderType::Symmetry) {
        for (size_t i = 0; i < kSymmetryStops.size(); ++i)
            if (kSymmetryStops[i] == std::clamp(speed, -5, 5)) value = float(i) / 9.0f;
    } else {
        value = float(std::clamp(speed, 1, 10) - 1) / 9.0f;
    }
    // Setting the value may raise onChange. The flag makes onSpeedSlider() ignore that, so showing
    // an object cannot change its speed, for instance one clamped to the end of the scale.
    syncingSlider_ = true;
    speedBar->setValue(value);
    syncingSlider_ = false;
    lblSpeed->setText("Speed: " + std::to_string(speed));
}

void EditorModeController::onSpeedSlider() {
    if (syncingSlider_ || !selected_) return;
    const EditorObjectTemplate& t = level_.templateAt(*selected_);
    if (!t.hasSpeed()) return;
    // The reverse of the mapping in showPropertyBar(): the value is rounded to the nearest of ten
    // stops. 0.5 gives 4.5 and rounds to 5, which is speed 1 on the Symmetry scale and 6 on the
    // plain one.
    const int stop = std::clamp(int(std::lround(speedBar->value() * 9.0f)), 0, 9);
    const int32_t speed = *t.slider == SpeedSliderType::Symmetry ? kSymmetryStops[size_t(stop)] : stop + 1;
    lblSpeed->setText("Speed: " + std::to_string(speed));
    EditorObjectParameter p = level_.at(*selected_).param;
    // Many slider positions round to the same stop, so small movements end here and do not touch
    // the level.
    if (p.speed == speed) return;
    p.speed = speed;
    level_.apply(*selected_, {p, true}); // speeds are set at once and are not undo steps
}

// ---- Buttons ----

void EditorModeController::ClickItem(int32_t id) {
    // An id without a template is ignored. The new object appears in the middle of the view, on
    // the grid if that is on.
    if (!level_.templateOf(id) || !scroll_) return;
    const wd::Vec3 at = scroll_->transform().position();
    wd::Vec2 pos(at.x, at.y);
    if (grid_) pos = editorgeom::snapToGrid(pos, kGridStep);
    EditorChange c = level_.create(level_.newObject(id, pos));
    SelectProp(c.slot);
    record({{c}, "Add"});
}

void EditorModeController::ClickCopy() {
    // The whole selection is copied as one step, and the copies become the selection.
    const std::vector<size_t> from = selection(true);
    if (from.empty()) return;
    Command step{{}, "Copy"};
    for (size_t slot : from) {
        // A copy by value, changed and then passed to create(), so the original keeps its place.
        EditorObjectParameter p = level_.at(slot).param;
        p.pos = CustomVector2(p.pos.toVector() + wd::Vec2(10, 10));
        step.changes.push_back(level_.create(p));
    }
    // Must precede the loop, because SelectProp() empties the group. Recording comes last, as it
    // moves the step whose slots are read here.
    SelectProp(step.changes.front().slot);
    for (size_t i = 1; i < step.changes.size(); ++i) group_.push_back(step.changes[i].slot);
    record(std::move(step));
}

void EditorModeController::ClickDelete() {
    const std::vector<size_t> doomed = selection(true);
    if (doomed.empty()) return;
    Command step{{}, "Delete"};
    // One step for the whole selection, so a single undo brings all of the objects back.
    for (size_t slot : doomed) step.changes.push_back(level_.remove(slot));
    record(std::move(step));
    SelectProp(std::nullopt);
}

void EditorModeController::ClickUndo() {
    // Not during a drag: the gesture holds parameters from before the undo and would write them
    // back on the next frame.
    if (gesture_) return;
    history_.ClickUndo(level_);
    // Undoing an addition switches objects off, so those leave the selection. If the current one
    // is still there, the bar is filled again, as its values may have changed.
    std::erase_if(group_, [&](size_t slot) { return !level_.at(slot).active; });
    if (selected_ && !level_.at(*selected_).active) SelectProp(std::nullopt);
    else showPropertyBar();
}

void EditorModeController::ClickRedo() {
    if (gesture_) return;
    history_.ClickRedo(level_);
    std::erase_if(group_, [&](size_t slot) { return !level_.at(slot).active; });
    if (selected_ && !level_.at(*selected_).active) SelectProp(std::nullopt);
    else showPropertyBar();
}

// Flipping the flag is enough: the overlay, the button's label and the snapping read it when they
// next run.
void EditorModeController::ToggleGrid() { grid_ = !grid_; }

void EditorModeController::ClickShare() {
    // Saved first, as on every way out of the editing; then the view as framed, without the marks.
    if (!SaveMap()) return;
    wd::Camera* cam = scroll_ ? scroll_->camera() : nullptr;
    if (!cam) return;
    const bool grid = grid_;
    const auto selection = selected_;
    // Reset directly and not through SelectProp(), so the group and the property bar stay
    // untouched while the picture is taken.
    selected_.reset();
    syncOverlay();
    // After syncOverlay(), which would otherwise switch the grid and the warning frames on again.
    // The second call below restores them in the same way.
    if (gridObject_) gridObject_->setActive(false);
    for (auto& frame : warningFrames_) frame->setActive(false);
    wd::Picture picture =
        ScreenshotAndBlur::GetScreenshot(*cam, std::max(1, wd::Screen::width()), std::max(1, wd::Screen::height()));
    grid_ = grid;
    selected_ = selection;
    syncOverlay();
    EditorSharePanel::Show(std::move(picture));
}

// Builds the new state in a copy of the map, adds the preview if asked, and then writes it out.
// Without a preview the copy keeps the earlier picture and uses the camera last remembered.
// Returns false if the level could not be written.
bool EditorModeController::SaveMap(bool withPreview) {
    EditorModeData* data = EditorModeData::Instance();
    const std::string oldName = map_->mapName;
    EditorMap saved = *map_;
    level_.writeTo(saved);
    saved.mapName = pendingName_;
    if (withPreview) rememberCamera();
    saved.camPos = {cameraAt_.x, cameraAt_.y};
    saved.camOrthor = cameraZoom_;
    saved.time = wd::nrbf::DateTime::nowLocal();
    // The preview frames the bounds as if the doll stood at the origin, without the editing marks.
    if (wd::Camera* cam = withPreview && scroll_ ? scroll_->camera() : nullptr) {
        const auto selection = selected_;
        selected_.reset();
        syncOverlay();
        const bool grid = grid_;
        // Comes after syncOverlay() for the same reason as in ClickShare(). Slot 0 is taken to be
        // the doll: its view is hidden and its position gives the frame's origin.
        gridObject_->setActive(false);
        if (!views_.empty() && views_[0].object) views_[0].object->setActive(false);
        const wd::Vec3 pos = cam->transform().position();
        const float size = cam->orthographicSize;
        const wd::Vec2 doll = level_.at(0).param.pos.toVector();
        const PreviewFrame frame = PreviewFrame::Of(saved.boundX, saved.boundY, 430, 322);
        // The frame's centre is relative to the doll: a doll at (20, 5) and a centre of (3, 1) put
        // the camera at (23, 6). Its depth stays, and place and size are set back after the shot.
        cam->transform().setPosition({doll.x + frame.centre.X, doll.y + frame.centre.Y, pos.z});
        cam->orthographicSize = frame.orthographicSize;
        std::string error;
        saved.image = [&] {
            const std::string png = ScreenshotAndBlur::GetScreenshot(*cam, 430, 322).encodePng(&error);
            return std::vector<uint8_t>(png.begin(), png.end());
        }();
        cam->transform().setPosition(pos);
        cam->orthographicSize = size;
        if (!views_.empty() && views_[0].object) views_[0].object->setActive(true);
        grid_ = grid;
        selected_ = selection;
        syncOverlay();
    }
    *map_ = saved;
    LevelSaveFailure why = LevelSaveFailure::None;
    // Without an EditorModeData the level is written directly; either way the reason for a failure
    // comes back in why.
    const bool ok = data ? data->SaveEditorMap(map_, &why) : LevelEditorManager::SaveLevel(*map_, &why);
    if (!ok) {
        // What is on disk stays as it was; so does the level in memory.
        map_->mapName = oldName;
        if (MessageBoxManager* boxes = withPreview ? MessageBoxManager::Instance() : nullptr)
            boxes->ShowTextMessage(levelSaveFailureText(why));
        if (lbStatus) lbStatus->setText("[E24A4A]Not saved");
        return false;
    }
    // Both names are compared in their corrected form, since two spellings may lead to the same
    // name and the level just written would be deleted. The old one goes only after the new one
    // has been saved.
    if (LevelEditorManager::CorrectName(oldName) != LevelEditorManager::CorrectName(pendingName_) &&
        LevelEditorManager::CheckLevelExist(oldName)) {
        FinishedRunMark::Move(oldName, pendingName_); // the same level under its new name
        LevelEditorManager::DeleteLevel(oldName);
    }
    autosaveTimer_ = 0;
    // Tells onDestroy() that nothing is left to save, until the level's version moves on.
    savedVersion_ = level_.version();
    if (lbStatus && withPreview) lbStatus->setText("Saved");
    return true;
}

bool EditorModeController::RenameLevel(const std::string& newName) {
    EditorModeData* data = EditorModeData::Instance();
    std::string problem;
    // The corrected name is tested, so a text of which nothing remains after correction also
    // counts as empty.
    if (LevelEditorManager::CorrectName(newName).empty()) problem = "Level name can't Empty";
    else if (data ? data->NameTaken(newName) : LevelEditorManager::CheckLevelExist(newName))
        problem = "Level name " + newName + " already exists!";
    if (problem.empty()) {
        // The name goes with the next save, which writes the new file before the old one goes.
        pendingName_ = LevelEditorManager::CorrectName(newName);
        return true;
    }
    if (MessageBoxManager* boxes = MessageBoxManager::Instance()) {
        MessageBoxConfig config;
        config.SetText(problem).SetOkButtonNormal(true);
        // Once the message is closed the name is asked for again. The editor is looked up at that
        // moment and not captured, as it may be gone by then.
        config.OnHideEndAction = [](bool, const std::string&) {
            if (EditorModeController* editor = instance()) editor->ClickRename();
        };
        boxes->ShowMessage(config);
    }
    return false;
}

void EditorModeController::ClickRename() {
    MessageBoxManager* boxes = MessageBoxManager::Instance();
    if (!boxes) return;
    MessageBoxConfig config;
    config.SetText("Enter level name").SetInputField(true).SetCancelButton(true).SetOkButtonNormal(true);
    config.OnHideEndAction = [](bool ok, const std::string& text) {
        // Cancelling leaves the name alone. A refused name leads from RenameLevel() back to this
        // dialog.
        if (EditorModeController* editor = instance(); editor && ok) editor->RenameLevel(text);
    };
    boxes->ShowMessage(config);
}

void EditorModeController::leave(const std::string& scene) {
    // Stops update() and keeps onDestroy() from saving once more. The session is stored before the
    // scene change, while the camera can still be read.
    leaving_ = true;
    remember();
    scenes::goTo(scene);
}

void EditorModeController::ClickPlay() {
    wd::Log::info("ClickPlay");
    if (!level_.isMapInvalid()) return;
    if (!SaveMap()) return;
    if (GameFlowData* hub = GameFlowData::gInstance()) hub->currentPlayMode = PlayMode::Editor;
    // The shared map itself is handed over, not a copy. create() recognises the kept session by
    // this very object when the editor opens again.
    if (EditorModeData* data = EditorModeData::Instance()) data->currentEditorMap = map_;
    leave(scenes::kGameplay);
}

void EditorModeController::ClickEditorList() {
    SaveMap();
    if (auto* pages = Hook<IMenuReturn>::get()) pages->ReturnToCustomLevels();
    // Does not go through leave(), which would store the session. With it emptied, opening the
    // level again loads it from the map with a fresh history.
    kept() = {}; // leaving the level ends its history
    leaving_ = true;
    scenes::goTo(scenes::kMenu);
}
