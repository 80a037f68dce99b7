#pragma once

#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/ui/EventHandlers.h"

namespace AppTests {

// Notes what reaches it, with the frame, for tests to read: "click" (its message, bound to a
// button), "down X Y" (the primary pointer went down this frame), "begin X Y", "drag X Y" and
// "end X Y" (drag events on its own UI object).
class Probe final : public Engine::Component,
                    public Engine::IBeginDragHandler,
                    public Engine::IDragHandler,
                    public Engine::IEndDragHandler {
    ENGINE_TYPE("AppTests.Probe")
public:
    struct Note {
        std::string What;
        float X = 0;
        float Y = 0;
        int64_t Frame = 0;
    };
    static std::vector<Note>& Notes();
    static std::vector<Note> NotesOf(const std::string& what);

    // Whether it notes where the primary pointer goes down (one probe in a scene does).
    bool watchPointer = false;

    void Clicked();
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

    void Reflect(Engine::Reflector& reflector) override;
    void DeclareMessages(Engine::MessageTable& table) override;

protected:
    void Update() override;

private:
    void Add(const std::string& what, float x, float y);
};

}  // namespace AppTests
