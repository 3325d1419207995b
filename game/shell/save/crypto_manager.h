#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"
#include "engine/io/data_folder.h"
#include "engine/json/raw_node.h"
#include "engine/scene/routine.h"
#include "game/shell/manager_base.h"
#include "game/shell/requests/request.h"
#include "game/shell/save/save_job.h"
#include "game/shell/save/save_manager.h"

namespace game {

class References;
class RequestManager;

// What the save storage needs of the rest of the shell; the game manager provides it.
class ISaveHost {
public:
    virtual ~ISaveHost() = default;
    virtual const engine::DataFolder& SaveFolder() const = 0;
    // The game clock's now.
    virtual double Now() const = 0;
    virtual RequestManager& Requests() = 0;
    // Main-server base of this account (main URL + uid + "/" + auth); empty before the login.
    virtual std::string UrlServer() const = 0;
    // The picked main-server base, ending in "/".
    virtual std::string MainUrl() const = 0;
    virtual const References& GetReferences() const = 0;
    // The profile's save source (the players manager).
    virtual ISaveManager& PlayerSaveSource() = 0;
    // Rebuilds the whole profile from a save document.
    virtual void ReloadProgress(const engine::RawNodePtr& document) = 0;
    virtual void ShowLoading() = 0;
    virtual void HideLoading() = 0;
    // An error for the analytics service.
    virtual void ReportError(const std::string& name, const std::string& message) = 0;
};

// The save storage: the profile in a ring of five slot files named by an index file, autosaved
// from the main thread's decision each frame, written on a worker thread, with important saves
// copied to the main server.
class CryptoManager : public ManagerBase {
public:
    static constexpr int MaxSave = 5;
    static constexpr double PlainSaveInterval = 3.0;
    static constexpr double CloudGap = 1.0;
    // The pause before a failed cloud load is sent again grows up to this.
    static constexpr double MaxLoadRetryGap = 60.0;
    // A failed slot write is tried again after this pause, doubled on each failure up to the most.
    static constexpr double FirstWriteRetryPause = 1.0;
    static constexpr double MaxWriteRetryPause = 60.0;
    // A slot file larger than this is no save of ours; it is skipped before it is read.
    static constexpr std::uintmax_t MaxSlotBytes = 16u * 1024u * 1024u;

    // Moved by the profile on every change; reset after each save job.
    static inline std::atomic<int> LastChangeTs{0};

    CryptoManager();
    ~CryptoManager() override;

    // Raised when the server confirmed a cloud save.
    engine::Event<> OnSaveSuccess;

    // Before Init; not owned, outlives the manager.
    void SetHost(ISaveHost* host) { _host = host; }

    // Opens the ring.
    void Init(GameManager* gameManager) override;
    // Turns autosave off; a running save goes on.
    void Dispose() override;
    void OnUpdate() override;

    // Registers the players manager as the source "player" and turns autosave on.
    void SetSaveManagers();
    void AddSaveManager(const std::string& key, ISaveManager* source);

    // The save document to start with: the newest slot whose save builds a profile, else a copy of
    // the content's "player" template. A template that cannot stand for a new player (null, not an
    // object, or a profile record that does not build) is a ContentError.
    engine::RawNodePtr GetData(const References& references);
    // The content's "player" template as the document of a new player (a copy); ContentError when
    // it cannot stand for one.
    static engine::RawNodePtr NewPlayerDocument(const References& references);
    // The document held by a cloud copy's Base64 text; the local load when it holds none or its
    // profile does not build.
    engine::RawNodePtr GetData(const References& references, const std::string& data);

    // Fetches another account's cloud copy and reloads the game with it.
    void LoadProgress(const std::string& uid, const std::string& auth);
    // Empties the ring and makes five fresh empty slots.
    void DeleteAll();
    void StopSave() {}

    // The ring, head first.
    std::vector<std::string> Ring() const { return {_queue.begin(), _queue.end()}; }
    bool IsSaveRunning() const { return _saveRoutine.IsRunning(); }
    bool IsCloudSaving() const { return _isSaving; }
    // Nothing left to write: no save runs, and none is asked for (or the storage is waiting out
    // the pause after a failed write).
    bool IsDrained() const;

    // A slot name of the ring's own form: "/aforr", digits, ".sdat".
    static bool IsSlotName(std::string_view name);

private:
    // What a slot holds, as far as the ring is concerned.
    struct SlotState {
        enum Kind {
            // No file of that name: free to write.
            Absent,
            // Something stands there that cannot be read (a folder, no permission): never written.
            Unreadable,
            // Empty, too large, damaged or no profile: skipped when loading, free to write.
            Unusable,
            Good
        };
        Kind kind = Absent;
        engine::RawNodePtr document;
        double lastSaveTs = 0;
        std::filesystem::file_time_type written{};
        std::string reason;
    };

    std::vector<std::string> ReadIndex(const std::string& path) const;
    SlotState ReadSlot(const std::string& name, const References& references) const;
    // Slot names of the ring's own form found in the data folder.
    std::vector<std::string> FindSlots() const;
    // Temporary files of writes that a killed run left behind.
    void RemoveLeftovers() const;
    void OpenRing();
    std::string FreshSlotName(int position) const;
    void OnWriteFailed(const std::deque<std::string>& ringBefore, const std::string& slot, const std::string& error,
                       bool important);
    void SaveCurrentFile();
    void SaveProgress(bool guaranteed, bool important);
    engine::Routine SaveRoutine(std::string documentText, bool important);
    void SendSave(const Request::Params& form);
    void Callback(const std::string& reply);
    void CallbackError(const std::string& error);
    void SendRequest();
    void OnLoadProgress(const std::string& reply);
    void OnError(const std::string& error);
    void AppendFreshSlots();
    std::filesystem::path SlotPath(const std::string& name) const;
    ISaveHost& Host() const;
    // Wraps a reply handler so that a reply arriving after the manager is gone does nothing.
    Request::Callback Guarded(void (CryptoManager::*handler)(const std::string&));

    ISaveHost* _host = nullptr;
    GameManager* _manager = nullptr;
    std::deque<std::string> _queue;
    std::string _pathSave;
    std::map<std::string, ISaveManager*> _saveManagers;
    bool _saveInited = false;
    bool _isSaving = false;
    std::string _loadUid;
    std::string _loadAuth;
    int _loadAttempts = 0;
    bool _guaranteedSave = false;
    Request::Params _saveParam;
    std::string _pathReserveSave;
    std::string _pathTempSave;
    double _tsLastSave = 0;
    // Consecutive failed slot writes, and the frame time before which no save starts.
    int _writeFailures = 0;
    double _retryAt = 0;
    engine::RoutineHandle _saveRoutine;
    std::unique_ptr<SaveJob> _job;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace game
