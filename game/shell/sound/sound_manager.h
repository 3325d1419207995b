#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/io/preference_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/routine.h"
#include "game/shell/manager_base.h"
#include "game/shell/sound/audio_clip_loader.h"
#include "game/shell/sound/audio_views.h"
#include "game/shell/sound/sound_source.h"
#include "game/ui/ui_game_manager.h"

namespace game {

// What the sound manager plays on and reads from. The device, the preferences and the clip loader
// are required; the other two default to the running game's.
struct SoundManagerServices {
    engine::AudioDevice* Device = nullptr;          // non-owning: outlives the scene
    engine::PreferenceStore* Preferences = nullptr;  // non-owning
    std::shared_ptr<IAudioClipLoader> Clips;
    // The audio table, null before the description database is loaded. Default: the database's.
    std::function<const AudioViews*()> Views;
    // The game clock's now. Default: the clock installed for the rules (0 until there is one).
    std::function<double()> Now;
};

// Plays every sound by its id from the audio table: effects on a pool of sources that starts at 4
// and grows to the most that ever played at once (never shrinking), music looping on a source of
// its own. It also steps the device once a frame and keeps its listener on the current listener.
class SoundManager : public ManagerBase, public ISoundPlayer, public ISoundMutes {
public:
    static constexpr int InitialSources = 4;
    static constexpr float LoudMaxDistance = 20;
    static constexpr float NormalMaxDistance = 10;
    static const engine::RollOffCurve& LoudRollOff();
    static const engine::RollOffCurve& NormalRollOff();

    explicit SoundManager(SoundManagerServices services);

    // Set in the scene.
    SoundListener* AudioListener = nullptr;  // non-owning: a scene object
    engine::AudioMixerGroupId OutputAudioMixerGroup = engine::NoMixerGroup;
    engine::Transform* AudioSourcePlace = nullptr;  // non-owning; this object's own when unset
    bool IsMuteBattle = false;

    void Init(GameManager* gameManager) override;
    void Dispose() override;

    void PlaySound(const std::string& soundName, engine::Transform* followSoundPlacer, bool is3D, bool immediate);
    void PlaySound(const std::string& soundName, bool immediate);
    void PlaySound(const std::string& id) override { PlaySound(id, false); }
    void PlayBattleSound(const std::string& soundName);
    void StopBattleSound();
    // Ends every play and music load under way and frees every effect source; the music plays on.
    void StopAllSound();
    void SetMute(bool mute) override;
    void SetMusicMute(bool mute) override;
    // Null: back to the default listener.
    void SetListener(SoundListener* listener);
    // Holds every sound where it is, music included (while a full-screen ad shows).
    void SetAudioPaused(bool paused) { _services.Device->SetPaused(paused); }

    bool IsMute() const override { return _isMute; }
    bool IsMusicMute() const override { return IsMuteBattle; }
    // For the settings view and tests.
    const std::vector<SoundSource*>& EffectSources() const { return _audioSources; }
    std::size_t FreeSourceCount() const { return _pool.size(); }
    SoundSource* MusicSource() const { return _main; }
    SoundListener* CurrentListener() const { return _currentAudioListener; }
    std::size_t CachedClipCount() const { return _poolClip.size(); }

protected:
    void LateUpdate() override;

private:
    const AudioView* FindView(const std::string& soundName) const;
    engine::Routine PlayRoutine(std::string soundName, engine::Handle<engine::GameObject> follow, bool is3D,
                                bool immediate);
    engine::Routine MusicRoutine(std::string soundName);
    SoundSource& CreateSource(const std::string& name);
    SoundSource& TakeSource();
    void Free(SoundSource& source);
    engine::Transform& SourcePlace();

    SoundManagerServices _services;
    std::vector<SoundSource*> _audioSources;  // non-owning: the source objects are the world's
    std::deque<SoundSource*> _pool;
    GameManager* _manager = nullptr;  // non-owning
    bool _isMute = false;
    SoundSource* _main = nullptr;
    SoundListener* _currentAudioListener = nullptr;
    std::map<std::string, engine::AudioClipPtr, std::less<>> _poolClip;
};

}  // namespace game
