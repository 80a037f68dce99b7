/*
 * Keeps one list of notes shared by all probes: the click message, the drag events and the
 * per-frame update each hand a word and a position to Add, which stamps them with the frame count.
 * The list is static and outlives scenes and runtimes, so a new run has to clear it first.
 */
#include "tests/app/support/Probe.h"

#include "engine/input/Input.h"
#include "engine/object/Messages.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/PointerEventData.h"

namespace AppTests {

std::vector<Probe::Note>& Probe::Notes() {
    static std::vector<Note> notes;
    return notes;
}

// Copies the matches in the order they were noted, so the result survives a later clearing of
// Notes().
std::vector<Probe::Note> Probe::NotesOf(const std::string& what) {
    std::vector<Note> found;
    for (const Note& note : Notes()) {
        if (note.What == what) {
            found.push_back(note);
        }
    }
    return found;
}

void Probe::Reflect(Engine::Reflector& reflector) {
    reflector.Field("watchPointer", watchPointer);
}

void Probe::DeclareMessages(Engine::MessageTable& table) {
    table.Add("Clicked", &Probe::Clicked);
}

// Needs a current runtime, since the frame number comes from its time.
void Probe::Add(const std::string& what, float x, float y) {
    Notes().push_back({what, x, y, Engine::Runtime::Current().GetTime().FrameCount()});
}

void Probe::Clicked() {
    Add("click", 0, 0);
}

void Probe::Update() {
    Engine::Input& input = Engine::Runtime::Current().GetInput();
    if (watchPointer && input.PrimaryPointerWentDown()) {
        Add("down", input.PrimaryPointerPosition().X, input.PrimaryPointerPosition().Y);
    }
}

void Probe::OnBeginDrag(Engine::PointerEventData& eventData) {
    Add("begin", eventData.Position.X, eventData.Position.Y);
}

void Probe::OnDrag(Engine::PointerEventData& eventData) {
    Add("drag", eventData.Position.X, eventData.Position.Y);
}

void Probe::OnEndDrag(Engine::PointerEventData& eventData) {
    Add("end", eventData.Position.X, eventData.Position.Y);
}

}  // namespace AppTests
