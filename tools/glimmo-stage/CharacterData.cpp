#include "tools/glimmo-stage/GameplayScene.h"

namespace GlimmoStage {

std::string CharacterDataName(const ChapterRecipe& chapter) {
    return "GlimmoData_" + chapter.Mode;
}

Json CharacterData(const ChapterRecipe& chapter) {
    Json characters = Json::array();
    for (const CharacterRecipe& character : chapter.Characters) {
        // The art tool names the still and the controller after the character, the synth tool
        // its loops C_A and C_B; the visual stays where the slot put it, at its own scale.
        characters.push_back({{"character_Sprite", character.Id},
                              {"alignTransform", false},
                              {"alignScale", false},
                              {"_runtTimeAnimator", character.Id},
                              {"scaleFactor", 1},
                              {"offset", {0, 0, 0}},
                              {"sound", character.Id + "_A"},
                              {"sound2", character.Sound2 ? Json(character.Id + "_B") : Json()}});
    }
    return {{"type", "GlimmoEncore.GlimmoData"},
            {"mode", chapter.Mode},
            {"_charactersDataMode1", std::move(characters)},
            {"objects", Json::array()},
            {"defaultScale", 1},
            {"defaultPos", {0, 0, 0}}};
}

}  // namespace GlimmoStage
