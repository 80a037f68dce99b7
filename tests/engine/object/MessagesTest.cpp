/*
 * Checks how a message sent by name to a game object reaches its components. The test component
 * registers one handler per argument kind and appends a line to a list for each call, so the tests
 * can compare what arrived, and in what order, with the count that the send returns. A misfit
 * argument must show up twice: as a count of 0 and as one logged error.
 */
#include <gtest/gtest.h>

#include "engine/object/Messages.h"
#include "tests/engine/support/EngineFixture.h"

namespace EngineTests {
namespace {

class Listener : public Engine::Component {
    ENGINE_TYPE("Tests.Listener")
public:
    std::vector<std::string> Heard;

    void DeclareMessages(Engine::MessageTable& table) override {
        table.Add("Ping", &Listener::Ping);
        table.Add("Count", &Listener::Count);
        table.Add("Gain", &Listener::Gain);
        table.Add("Flag", &Listener::Flag);
        table.Add("Say", &Listener::Say);
    }
    void Ping() { Heard.push_back("Ping"); }
    void Count(int32_t n) { Heard.push_back("Count " + std::to_string(n)); }
    void Gain(float g) { Heard.push_back("Gain " + std::to_string(g)); }
    void Flag(bool b) { Heard.push_back(b ? "Flag on" : "Flag off"); }
    void Say(const std::string& text) { Heard.push_back("Say '" + text + "'"); }
};

class Bystander : public Engine::Component {
    ENGINE_TYPE("Tests.Bystander")
};

class MessagesTest : public EngineFixture {};

TEST_F(MessagesTest, EveryComponentThatDeclaresTheMethodReceivesIt) {
    Engine::GameObject& object = World().CreateObject("Target");
    auto& first = object.AddComponent<Listener>();
    object.AddComponent<Bystander>();
    auto& second = object.AddComponent<Listener>();
    // Disabling the second listener shows that messages ignore the enabled flag: the count below
    // is still 2.
    second.SetEnabled(false);

    Engine::Logger& log = Runtime().GetLog();
    EXPECT_EQ(Engine::SendMessage(object, "Ping", std::nullopt, log), 2);
    EXPECT_EQ(Engine::SendMessage(object, "Nothing", std::nullopt, log), 0);
    EXPECT_EQ(first.Heard, std::vector<std::string>{"Ping"});
    EXPECT_EQ(second.Heard, std::vector<std::string>{"Ping"});
}

TEST_F(MessagesTest, ArgumentsAreReadFromTextAndMisfitsAreLogged) {
    Engine::GameObject& object = World().CreateObject("Target");
    auto& listener = object.AddComponent<Listener>();
    Engine::Logger& log = Runtime().GetLog();
    struct Case {
        const char* Method;
        Engine::MessageArgument Argument;
        int Received;
    };
    // The whole-number case " -3 " passes despite its spaces, and "0" is accepted as a false flag.
    // A missing argument is refused for a number but reaches a text handler as empty text, which
    // gives the final "Say ''".
    const Case cases[] = {
        {"Count", "7", 1},  {"Count", " -3 ", 1}, {"Count", "2.5", 0}, {"Count", std::nullopt, 0},
        {"Gain", "0.5", 1}, {"Gain", "loud", 0},  {"Gain", "inf", 0},  {"Flag", "true", 1},
        {"Flag", "0", 1},   {"Flag", "yes", 0},   {"Say", "hi", 1},    {"Say", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Engine::SendMessage(object, c.Method, c.Argument, log), c.Received)
            << c.Method << " " << c.Argument.value_or("(none)");
    }
    EXPECT_EQ(listener.Heard,
              (std::vector<std::string>{"Count 7", "Count -3", "Gain 0.500000", "Flag on",
                                        "Flag off", "Say 'hi'", "Say ''"}));
    // One error for each row that expects 0: two for Count, two for Gain and one for Flag. An
    // unknown method name is not among these rows.
    EXPECT_EQ(Driver().Log().Count(Engine::LogLevel::Error), 5u);
    EXPECT_TRUE(Driver().Log().Contains(
        "Target (Tests.Listener).Count needs a whole number but was given '2.5'"));
}

}  // namespace
}  // namespace EngineTests
