#pragma once

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

// A headless UI: a world, its input, an event system and one overlay canvas of 1280x720 at scale 1,
// stepped at a fixed frame time. The input is aged after every frame, as the application loop does.
class UiHarness {
public:
    explicit UiHarness(double frameTime = 1.0 / 30.0) : dt(frameTime) {
        engine::GameObject& es = world.CreateGameObject("EventSystem");
        events = &es.AddComponent<engine::EventSystem>(input);
        canvasObject = &world.CreateGameObject("Canvas");
        canvas = &canvasObject->AddComponent<engine::Canvas>();
        canvas->SetScreenSize({1280, 720});
        Frame();
    }

    void Frame() {
        ++time.frameCount;
        time.deltaTime = dt;
        time.unscaledDeltaTime = dt;
        time.time += dt;
        time.unscaledTime += dt;
        time.realtimeSinceStartup += dt;
        world.Step(time);
        input.EndFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // A node under parent (the canvas by default) whose centre sits at the given screen pixel.
    engine::GameObject& Node(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                             engine::GameObject* parent = nullptr) {
        engine::GameObject& p = parent ? *parent : *canvasObject;
        engine::GameObject& object = world.CreateGameObject(name, &p.GetTransform());
        auto& rect = engine::RectTransform::Of(object);
        rect.SetSizeDelta(size);
        // The canvas's rect is centred on the screen.
        const engine::Vector3 local = p.GetTransform().InverseTransformPoint(engine::Vector3(center, 0.0f));
        object.GetTransform().SetLocalPosition(local);
        return object;
    }

    // Press at a, move to b in steps frames, lift at b.
    void Drag(engine::Vector2 a, engine::Vector2 b, int steps = 4, int finger = 0) {
        input.TouchDown(finger, a);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            input.TouchMove(finger, a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frame();
        }
        input.TouchUp(finger, b);
        Frame();
    }
    void Tap(engine::Vector2 at, int finger = 0) {
        input.TouchDown(finger, at);
        Frame();
        input.TouchUp(finger, at);
        Frame();
    }

    double dt;
    engine::FrameTime time;
    engine::Input input;  // outlives the world's event system
    engine::World world;
    engine::EventSystem* events = nullptr;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

// Records every pointer event it receives as "event:object".
class EventJournal : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler,
                     public engine::IInitializePotentialDragHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler,
                     public engine::IDropHandler,
                     public engine::ISelectHandler,
                     public engine::IDeselectHandler {
public:
    explicit EventJournal(std::vector<std::string>& journal, bool keepThreshold = true)
        : _journal(journal), _keepThreshold(keepThreshold) {}

    void OnPointerDown(engine::PointerEventData&) override { Write("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Write("up"); }
    void OnPointerClick(engine::PointerEventData& d) override {
        Write("click");
        lastClickTime = d.clickTime;
        lastClickCount = d.clickCount;
    }
    void OnInitializePotentialDrag(engine::PointerEventData& d) override {
        Write("potential");
        d.useDragThreshold = _keepThreshold;
    }
    void OnBeginDrag(engine::PointerEventData&) override { Write("begin"); }
    void OnDrag(engine::PointerEventData&) override {
        // One entry for a run of drags keeps the journals readable.
        if (_journal.empty() || _journal.back() != "drag:" + GetGameObject().Name()) Write("drag");
    }
    void OnEndDrag(engine::PointerEventData&) override { Write("end"); }
    void OnDrop(engine::PointerEventData& d) override {
        Write("drop");
        dropSource = d.pointerDrag ? d.pointerDrag->Name() : "";
    }
    void OnSelect(engine::EventSystem&) override { Write("select"); }
    void OnDeselect(engine::EventSystem&) override { Write("deselect"); }

    double lastClickTime = -1;
    int lastClickCount = 0;
    std::string dropSource;

private:
    void Write(const std::string& what) { _journal.push_back(what + ":" + GetGameObject().Name()); }
    std::vector<std::string>& _journal;
    bool _keepThreshold;
};
