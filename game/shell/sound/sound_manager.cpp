/*
 * Plays short sounds on a pool of sources and battle music on one source of its own. PlaySound
 * checks the id and starts PlayRoutine, which finds or loads the clip, takes a source and counts
 * the clip's length down before Free returns it. _audioSources lists the pooled sources whether
 * free or playing, and _pool only the free ones, so mute, stop and dispose walk the first. Init
 * has to run before music can play, because it creates the music source.
 */
#include "game/shell/sound/sound_manager.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "game/core/references.h"
#include "game/rules/rule_services.h"

namespace game {
namespace {

// Asked at each lookup, so a sound requested before the references are built is merely not found,
// and later requests see the table.
const AudioViews* DatabaseViews() {
    if (!References::HasInstance() || !References::Instance().IsBuilt()) return nullptr;
    return &References::Instance().GetAudioViews();
}

double RulesClockNow() {
    try {
        return RuleServices::Clock().Now();
    } catch (const engine::InvalidOperationError&) {
        // At time 0 a view that has not played yet passes only if its delay is not positive, since
        // 0 - 0 is less than any positive delay.
        return 0;
    }
}

}  // namespace

const engine::RollOffCurve& SoundManager::LoudRollOff() {
    static const engine::RollOffCurve curve{
        {0.0f, 1.0f}, {0.2812697f, 0.9154363f}, {0.771373f, 0.07859666f}, {1.0f, 0.0f}};
    return curve;
}

const engine::RollOffCurve& SoundManager::NormalRollOff() {
    static const engine::RollOffCurve curve{
        {0.0f, 1.0f}, {0.1669145f, 0.9261854f}, {0.5511072f, 0.2189305f}, {0.7786723f, 0.03918298f}, {1.0f, 0.0f}};
    return curve;
}

SoundManager::SoundManager(SoundManagerServices services) : _services(std::move(services)) {
    if (!_services.Device) throw engine::ArgumentNullError("the sound manager needs an audio device");
    if (!_services.Preferences) throw engine::ArgumentNullError("the sound manager needs the preferences");
    if (!_services.Clips) throw engine::ArgumentNullError("the sound manager needs a clip loader");
    if (!_services.Views) _services.Views = DatabaseViews;
    if (!_services.Now) _services.Now = RulesClockNow;
}

engine::Transform& SoundManager::SourcePlace() { return AudioSourcePlace ? *AudioSourcePlace : GetTransform(); }

SoundSource& SoundManager::CreateSource(const std::string& name) {
    engine::GameObject& object = GetWorld().CreateGameObject(name, &SourcePlace());
    return object.AddComponent<SoundSource>(*_services.Device);
}

void SoundManager::Init(GameManager* gameManager) {
    _manager = gameManager;
    for (int i = 0; i < InitialSources; ++i) {
        SoundSource& source = CreateSource("sound_" + std::to_string(_audioSources.size()));
        source.SetEnabled(false);
        _audioSources.push_back(&source);
        _pool.push_back(&source);
    }
    // Kept out of _audioSources, so SetMute and StopAllSound do not touch the music.
    _main = &CreateSource("main_sound");
    _currentAudioListener = AudioListener;
    if (_currentAudioListener) _currentAudioListener->SetEnabled(true);
    // The mutes come last because they are applied to sources that must already exist.
    SetMute(_services.Preferences->GetInt("mute", 0) > 0);
    SetMusicMute(_services.Preferences->GetInt("music_mute", 0) > 0);
}

const AudioView* SoundManager::FindView(const std::string& soundName) const {
    const AudioViews* views = _services.Views();
    return views ? views->Find(soundName) : nullptr;
}

void SoundManager::PlaySound(const std::string& soundName, engine::Transform* followSoundPlacer, bool is3D,
                             bool immediate) {
    if (soundName.empty()) return;
    if (!FindView(soundName)) {
        engine::Log::Info("sound not found - " + soundName);
        return;
    }
    engine::Handle<engine::GameObject> follow;
    // A handle instead of a pointer, because the followed object may be destroyed while the clip
    // loads or plays.
    if (followSoundPlacer) follow = engine::Handle<engine::GameObject>(followSoundPlacer->GetGameObject());
    StartRoutine(PlayRoutine(soundName, follow, is3D, immediate));
}

void SoundManager::PlaySound(const std::string& soundName, bool immediate) {
    PlaySound(soundName, nullptr, false, immediate);
}

engine::Routine SoundManager::PlayRoutine(std::string soundName, engine::Handle<engine::GameObject> follow, bool is3D,
                                          bool immediate) {
    const AudioView* view = FindView(soundName);
    // The gate comes before the load, so a play counts against the delay even if its clip then
    // fails to load.
    if (!view || !view->TryPlay(_services.Now())) co_return;
    const bool isLoud = view->IsLoud();

    engine::AudioClipPtr clip;
    if (const auto cached = _poolClip.find(soundName); cached != _poolClip.end()) {
        clip = cached->second;
    } else if (immediate) {
        clip = _services.Clips->Load(view->Path());
    } else {
        auto load = _services.Clips->LoadAsync(view->Path());
        GetWorld().AddOperation(load);
        co_await engine::WaitFor(load);
        if (load->IsDone()) clip = load->Clip();
    }
    if (!clip) co_return;
    // Only a loaded clip is cached, so a failed one is tried again at the next play.
    _poolClip[soundName] = clip;

    SoundSource& source = TakeSource();
    engine::AudioDevice& device = *_services.Device;
    const engine::AudioSourceId id = source.Id();
    source.SetEnabled(true);
    // Set at each play, because a source that TakeSource has just created was not there when
    // SetMute ran.
    device.SetMute(id, _isMute);
    device.SetSpatialBlend(id, is3D ? 1.0f : 0.0f);
    device.SetRollOff(id, isLoud ? LoudRollOff() : NormalRollOff(), isLoud ? LoudMaxDistance : NormalMaxDistance);
    device.SetDopplerLevel(id, 0);
    device.SetLoop(id, false);
    device.SetOutputGroup(id, OutputAudioMixerGroup);
    device.SetClip(id, clip);
    device.Play(id);

    // A clip of 0.5 seconds with frames of 0.25 is freed after two frames.
    double timeLeft = clip->Length();
    for (;;) {
        if (timeLeft <= 0) {
            Free(source);
            co_return;
        }
        // Once the followed object is gone, the source stays at its last position and plays on.
        if (is3D && follow) source.MoveTo(follow->GetTransform().Position());
        co_await engine::NextFrame();
        timeLeft -= Time().deltaTime;
    }
}

SoundSource& SoundManager::TakeSource() {
    if (!_pool.empty()) {
        SoundSource* source = _pool.front();
        _pool.pop_front();
        return *source;
    }
    // The list only grows until Dispose, so its size gives an unused name: with 12 sources listed,
    // the new one is "sound_12".
    SoundSource& source = CreateSource("sound_" + std::to_string(_audioSources.size()));
    // Listed at once so that a mute change while it plays reaches it too.
    _audioSources.push_back(&source);
    return source;
}

void SoundManager::Free(SoundSource& source) {
    _services.Device->Stop(source.Id());
    _services.Device->SetClip(source.Id(), nullptr);
    source.SetEnabled(false);
    _pool.push_back(&source);
}

void SoundManager::PlayBattleSound(const std::string& soundName) {
    if (soundName.empty()) return;
    StartRoutine(MusicRoutine(soundName));
}

engine::Routine SoundManager::MusicRoutine(std::string soundName) {
    // An id missing from the table leaves the music that plays alone rather than failing the routine.
    const AudioView* view = FindView(soundName);
    if (!view) {
        engine::Log::Error("music not found - " + soundName);
        co_return;
    }
    // The current music plays on while the new clip loads, and is stopped only once that clip is
    // ready.
    auto load = _services.Clips->LoadAsync(view->Path());
    GetWorld().AddOperation(load);
    co_await engine::WaitFor(load);
    if (!load->IsDone() || !load->Clip() || !_main) co_return;
    engine::AudioDevice& device = *_services.Device;
    const engine::AudioSourceId id = _main->Id();
    device.Stop(id);
    device.SetLoop(id, true);
    device.SetOutputGroup(id, OutputAudioMixerGroup);
    device.SetClip(id, load->Clip());
    device.Play(id);
}

void SoundManager::StopBattleSound() {
    if (_main) _services.Device->Stop(_main->Id());
}

void SoundManager::StopAllSound() {
    // Routines stop first: a PlayRoutine left running would later Free its source and put it in
    // the pool a second time. The pool is emptied for the same reason before every source is added
    // back. A pending music load is cancelled too.
    StopAllRoutines();
    _pool.clear();
    _poolClip.clear();
    for (SoundSource* source : _audioSources) {
        _services.Device->SetClip(source->Id(), nullptr);
        source->SetEnabled(false);
        _services.Device->Stop(source->Id());
        _pool.push_back(source);
    }
}

void SoundManager::SetMute(bool mute) {
    _isMute = mute;
    for (SoundSource* source : _audioSources) _services.Device->SetMute(source->Id(), mute);
}

void SoundManager::SetMusicMute(bool mute) {
    if (_main) _services.Device->SetMute(_main->Id(), mute);
    IsMuteBattle = mute;
}

void SoundManager::SetListener(SoundListener* listener) {
    if (!listener) listener = AudioListener;
    // Disabling comes before enabling, so passing the current listener again leaves it enabled.
    if (_currentAudioListener) _currentAudioListener->SetEnabled(false);
    _currentAudioListener = listener;
    if (_currentAudioListener) _currentAudioListener->SetEnabled(true);
}

void SoundManager::Dispose() {
    StopAllRoutines();
    // Must precede the destruction, as it still uses the sources. It also refills the pool, which
    // is why the pool is cleared again below.
    StopAllSound();
    if (_main) GetWorld().Destroy(_main->GetGameObject());
    for (SoundSource* source : _audioSources) GetWorld().Destroy(source->GetGameObject());
    _main = nullptr;
    _audioSources.clear();
    _pool.clear();
}

void SoundManager::LateUpdate() {
    // Without a usable listener the device keeps the last placement it was given, but is still
    // updated.
    if (_currentAudioListener && !_currentAudioListener->IsDestroyPending()) {
        const engine::Transform& transform = _currentAudioListener->GetTransform();
        _services.Device->SetListener({transform.Position(), transform.Forward(), transform.Up()});
    }
    _services.Device->Update(Time().unscaledDeltaTime);
}

}  // namespace game
