/*
 * Opens the scene whose name arrives with a button's message, with or without an advertisement
 * request before it. The three handlers all end in LoadChapter, which passes the name to the
 * shared scene loader and then plays the click on the audio source bound in Start.
 */
#include "game/screens/ChapterSelection.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Messages.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Engine.h"
#include "game/core/SceneLoadingManager.h"
#include "game/hooks/GlimmoAdsCallManager.h"
#include "game/screens/ScreenAudio.h"

namespace GlimmoEncore {

void ChapterSelection::Reflect(Engine::Reflector& reflector) {
    reflector.Field("clickSound", clickSound);
}

void ChapterSelection::DeclareMessages(Engine::MessageTable& table) {
    table.Add("LoadChapterWithAd", &ChapterSelection::LoadChapterWithAd);
    table.Add("LoadChapterWithRewardedAd", &ChapterSelection::LoadChapterWithRewardedAd);
    table.Add("LoadChapter", &ChapterSelection::LoadChapter);
}

void ChapterSelection::Start() {
    // Until this has run the reference is empty, and PlayClick stays silent.
    _audioSource = BindScreenAudio(*this);
}

void ChapterSelection::LoadChapterWithAd(const std::string& chapter) {
    // Nothing waits for the advertisement: the scene load is requested in the same call.
    GlimmoAdsCallManager::ShowAd();
    LoadChapter(chapter);
}

void ChapterSelection::LoadChapterWithRewardedAd(const std::string& chapter) {
    GlimmoAdsCallManager::ShowRewardedAd();
    LoadChapter(chapter);
}

void ChapterSelection::LoadChapter(const std::string& chapter) {
    // Without a loader the lookup logs its error and neither the load nor the click happens.
    Engine::Ref<SceneLoadingManager> loader = SceneLoadingManager::Instance();
    if (!loader) {
        return;
    }
    loader->LoadScene(chapter, ChapterLoadDelay);
    PlayClick(_audioSource, clickSound);
}

}  // namespace GlimmoEncore
