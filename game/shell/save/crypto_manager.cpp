#include "game/shell/save/crypto_manager.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/io/files.h"
#include "engine/json/json.h"
#include "game/core/raw_node_extension.h"
#include "game/core/references.h"
#include "game/shell/profile/player.h"
#include "game/shell/requests/request_manager.h"
#include "game/shell/save/save_codec.h"

namespace game {
namespace {

constexpr std::string_view SlotPrefix = "/aforr";
constexpr std::string_view SlotSuffix = ".sdat";

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A reply of the main server whose "result" is "ok".
bool IsOkReply(const std::string& reply, RawNodePtr* node = nullptr) {
    if (reply.empty()) return false;
    try {
        const auto value = engine::Json::Parse(reply);
        if (!value.IsNode() || !value.AsNode()) return false;
        const auto* result = value.AsNode()->Find("result");
        if (!result || !result->IsString() || result->AsString() != "ok") return false;
        if (node) *node = value.AsNode();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

CryptoManager::CryptoManager() = default;

CryptoManager::~CryptoManager() = default;

ISaveHost& CryptoManager::Host() const {
    if (!_host) throw engine::InvalidOperationError("the save storage has no host");
    return *_host;
}

Request::Callback CryptoManager::Guarded(void (CryptoManager::*handler)(const std::string&)) {
    return [this, alive = std::weak_ptr<int>(_alive), handler](const std::string& text) {
        if (alive.lock()) (this->*handler)(text);
    };
}

bool CryptoManager::IsSlotName(std::string_view name) {
    if (name.size() <= SlotPrefix.size() + SlotSuffix.size()) return false;
    if (!name.starts_with(SlotPrefix) || !name.ends_with(SlotSuffix)) return false;
    const auto digits = name.substr(SlotPrefix.size(), name.size() - SlotPrefix.size() - SlotSuffix.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::filesystem::path CryptoManager::SlotPath(const std::string& name) const {
    return Host().SaveFolder().Resolve(name);
}

void CryptoManager::Init(GameManager* gameManager) {
    _manager = gameManager;
    // A write still under way (a progress reload opens the ring again) finishes first: the ring
    // is read from what is on disk, and its temporary file is not a leftover.
    if (_job) _job->Join();
    const auto& folder = Host().SaveFolder();
    _pathSave = folder.Resolve("/asn.fdat").string();
    _pathReserveSave = folder.Resolve("/old_asn.fdat").string();
    _pathTempSave = folder.Resolve("/tmp_asn.fdat").string();
    OpenRing();
}

void CryptoManager::Dispose() { _saveInited = false; }

std::vector<std::string> CryptoManager::ReadIndex(const std::string& path) const {
    std::vector<std::string> names;
    if (!engine::Files::Exists(path)) return names;
    std::string text;
    try {
        text = engine::Files::ReadAllText(path);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("save index unreadable: ") + e.what());
        return names;
    }
    for (auto line : SplitLines(text)) {
        if (line.size() < 2) continue;
        // An older index kept full paths: the slot name starts at "/aforr".
        if (const auto at = line.find(SlotPrefix, 1); at != std::string::npos) line.erase(0, at);
        // Index lines become file paths: anything but a slot name of the ring's own form is ignored.
        if (!IsSlotName(line)) {
            engine::Log::Warning("save index line ignored: not a slot name");
            continue;
        }
        if (std::find(names.begin(), names.end(), line) != names.end()) continue;
        names.push_back(line);
        if (names.size() == MaxSave) break;
    }
    return names;
}

CryptoManager::SlotState CryptoManager::ReadSlot(const std::string& name, const References& references) const {
    SlotState state;
    std::filesystem::path path;
    try {
        path = SlotPath(name);
    } catch (const std::exception& e) {
        state.kind = SlotState::Unreadable;
        state.reason = e.what();
        return state;
    }
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    if (error || status.type() == std::filesystem::file_type::not_found) return state;
    state.kind = SlotState::Unreadable;
    if (status.type() != std::filesystem::file_type::regular) {
        state.reason = "it is no file";
        return state;
    }
    state.written = std::filesystem::last_write_time(path, error);
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        state.reason = error.message();
        return state;
    }
    state.kind = SlotState::Unusable;
    if (size > MaxSlotBytes) {
        state.reason = "it is larger than a save can be (" + std::to_string(size) + " bytes)";
        return state;
    }
    std::string text;
    try {
        text = engine::Files::ReadAllText(path);
    } catch (const std::exception& e) {
        state.kind = SlotState::Unreadable;
        state.reason = e.what();
        return state;
    }
    if (text.empty()) {
        state.reason = "empty";
        return state;
    }
    try {
        auto document = SaveCodec::Decode(text);
        const auto* player = document->Find("player");
        if (!player || player->IsNull()) throw engine::FormatError("it holds no profile");
        if (!player->IsNode()) throw engine::FormatError("its \"player\" is no object");
        if (player->AsNode()->Size() == 0) throw engine::FormatError("its profile is empty");
        Player::Check(references, player->AsNode());
        state.lastSaveTs = GetDouble(player->AsNode(), "last_save_ts", 0);
        state.document = std::move(document);
        state.kind = SlotState::Good;
    } catch (const std::exception& e) {
        state.reason = e.what();
    }
    return state;
}

std::vector<std::string> CryptoManager::FindSlots() const {
    std::vector<std::string> names;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(Host().SaveFolder().Root(), error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string name = "/" + it->path().filename().string();
        if (IsSlotName(name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void CryptoManager::RemoveLeftovers() const {
    // A write goes to "<file>.tmp<pid>.<n>" first, the index to "/tmp_asn.fdat": a run killed
    // before the rename leaves them behind.
    const auto isLeftover = [](const std::string& name) {
        if (name == "/tmp_asn.fdat") return true;
        const auto at = name.find(".tmp");
        if (at == std::string::npos) return false;
        const std::string target = name.substr(0, at);
        if (!IsSlotName(target) && target != "/asn.fdat" && target != "/old_asn.fdat" && target != "/tmp_asn.fdat")
            return false;
        const std::string rest = name.substr(at + 4);
        return !rest.empty() &&
               std::all_of(rest.begin(), rest.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    };
    std::error_code error;
    std::vector<std::filesystem::path> leftovers;
    for (auto it = std::filesystem::directory_iterator(Host().SaveFolder().Root(), error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && isLeftover("/" + it->path().filename().string()))
            leftovers.push_back(it->path());
    }
    for (const auto& path : leftovers) {
        std::error_code removeError;
        std::filesystem::remove(path, removeError);
        if (removeError) engine::Log::Warning("save leftover not removed: " + removeError.message());
    }
}

void CryptoManager::OpenRing() {
    const References& references = Host().GetReferences();
    RemoveLeftovers();
    auto names = ReadIndex(_pathSave);
    if (names.size() < MaxSave) {
        // The previous index replaces a short one, but never with fewer names: those are saves too.
        auto previous = ReadIndex(_pathReserveSave);
        if (previous.size() > names.size()) names = std::move(previous);
    }

    // The index only names the slots; which save is newest is the saves' own word. A run killed
    // between a slot write and the index write, a lost or short index, or slots it does not name
    // all come back to the same order this way.
    struct Candidate {
        std::string name;
        SlotState state;
        // The index's word on age: 0 for its head (the newest), then its tail, and so on back to
        // its second name; names it lacks come last.
        std::size_t age;
    };
    std::vector<Candidate> candidates;
    auto consider = [&](const std::string& name) {
        for (const auto& c : candidates)
            if (c.name == name) return;
        const auto at = std::find(names.begin(), names.end(), name);
        const auto position = static_cast<std::size_t>(at - names.begin());
        const std::size_t age = at == names.end() ? names.size() : position == 0 ? 0 : names.size() - position;
        candidates.push_back({name, ReadSlot(name, references), age});
    };
    for (const auto& name : names) consider(name);
    for (const auto& name : FindSlots()) consider(name);

    std::vector<Candidate> good;
    std::vector<Candidate> writable;
    for (auto& candidate : candidates) {
        switch (candidate.state.kind) {
            case SlotState::Good: good.push_back(std::move(candidate)); break;
            case SlotState::Unreadable:
                engine::Log::Warning("save slot " + candidate.name + " left alone: " + candidate.state.reason);
                break;
            case SlotState::Unusable:
                if (candidate.state.reason == "empty")
                    engine::Log::Info("save slot " + candidate.name + " skipped: empty");
                else
                    engine::Log::Warning("save slot " + candidate.name + " skipped: " + candidate.state.reason);
                writable.push_back(std::move(candidate));
                break;
            case SlotState::Absent: writable.push_back(std::move(candidate)); break;
        }
    }
    // Newest first; equal times (a save without a change) go by the file's age, then the index.
    std::stable_sort(good.begin(), good.end(), [](const Candidate& a, const Candidate& b) {
        if (a.state.lastSaveTs != b.state.lastSaveTs) return a.state.lastSaveTs > b.state.lastSaveTs;
        if (a.state.written != b.state.written) return a.state.written > b.state.written;
        return a.age < b.age;
    });
    if (good.size() > MaxSave) good.resize(MaxSave);
    // The head holds the newest save and the next write goes to the second name: free slots come
    // first, then the saves from the oldest on, so the newest ones are overwritten last. Saves
    // take precedence over free names when there are more than the ring holds.
    const std::size_t room = MaxSave - good.size();
    std::vector<std::string> ring;
    if (!good.empty()) ring.push_back(good.front().name);
    for (std::size_t i = 0; i < writable.size() && i < room; ++i) ring.push_back(writable[i].name);
    for (std::size_t i = good.size(); i > 1; --i) ring.push_back(good[i - 1].name);

    _queue.assign(ring.begin(), ring.end());
    const bool fresh = _queue.size() < MaxSave;
    if (fresh) AppendFreshSlots();
    if (fresh || Ring() != names) SaveCurrentFile();
}

std::string CryptoManager::FreshSlotName(int position) const {
    std::string name;
    // A folder that cannot be listed answers every name as taken: the tries are bounded.
    for (int attempt = 0; attempt < 64; ++attempt) {
        name = std::string(SlotPrefix) + std::to_string(engine::Random::Range(150000, 999999)) +
               std::to_string(position) + std::string(SlotSuffix);
        if (std::find(_queue.begin(), _queue.end(), name) != _queue.end()) continue;
        // A name already taken on disk (a save the ring left out, or something unreadable) is
        // never reused.
        std::error_code error;
        if (std::filesystem::symlink_status(SlotPath(name), error).type() != std::filesystem::file_type::not_found)
            continue;
        break;
    }
    return name;
}

void CryptoManager::AppendFreshSlots() {
    // Fresh slots go right after the head: they are written before any older save is replaced.
    const std::size_t insertAt = _queue.empty() ? 0 : 1;
    std::vector<std::string> fresh;
    for (int i = 0; _queue.size() + fresh.size() < MaxSave; ++i) {
        const std::string name = FreshSlotName(i);
        if (std::find(fresh.begin(), fresh.end(), name) != fresh.end()) continue;
        try {
            engine::Files::WriteAllText(SlotPath(name), "");
        } catch (const std::exception& e) {
            // An absent slot reads as empty.
            engine::Log::Warning(std::string("save slot not created: ") + e.what());
        }
        fresh.push_back(name);
    }
    _queue.insert(_queue.begin() + static_cast<std::ptrdiff_t>(insertAt), fresh.begin(), fresh.end());
}

void CryptoManager::DeleteAll() {
    _queue.clear();
    AppendFreshSlots();
    SaveCurrentFile();
}

void CryptoManager::SaveCurrentFile() {
    std::string text;
    for (const auto& name : _queue) {
        if (!text.empty()) text += '\n';
        text += name;
    }
    try {
        // The new index is written whole beside the old one and takes its place in one rename;
        // the old one is kept as the previous index first.
        engine::Files::WriteAllText(_pathTempSave, text);
        if (engine::Files::Exists(_pathSave))
            engine::Files::WriteAllText(_pathReserveSave, engine::Files::ReadAllText(_pathSave));
        engine::Files::Replace(_pathTempSave, _pathSave);
    } catch (const std::exception& e) {
        if (_host) _host->ReportError("save_current_file", e.what());
        engine::Log::Error(std::string("save_current_file: ") + e.what());
    }
}

void CryptoManager::SetSaveManagers() {
    AddSaveManager("player", &Host().PlayerSaveSource());
    _saveInited = true;
}

void CryptoManager::AddSaveManager(const std::string& key, ISaveManager* source) {
    if (!source) throw engine::ArgumentNullError("source");
    _saveManagers[key] = source;
}

bool CryptoManager::IsDrained() const {
    if (_saveRoutine.IsRunning()) return false;
    if (!_saveInited || _saveManagers.empty() || Time().unscaledTime < _retryAt) return true;
    for (const auto& [key, source] : _saveManagers)
        if (source->IsNeedImportantSave() || source->IsNeedGuaranteed()) return false;
    return true;
}

void CryptoManager::OnUpdate() {
    if (!_saveInited || _saveRoutine.IsRunning() || _saveManagers.empty()) return;
    // After a failed write the disk gets a pause before the next attempt.
    if (Time().unscaledTime < _retryAt) return;
    bool need = false;
    bool important = false;
    bool guaranteed = false;
    for (const auto& [key, source] : _saveManagers) {
        if (!need) need = source->IsNeedSave();
        if (!important) important = source->IsNeedImportantSave();
        if (!guaranteed) guaranteed = source->IsNeedGuaranteed();
    }
    if (!important && !guaranteed && !(need && _tsLastSave + PlainSaveInterval < Host().Now())) return;
    SaveProgress(guaranteed, important);
}

void CryptoManager::SaveProgress(bool guaranteed, bool important) {
    _tsLastSave = Host().Now();
    auto document = RawNode::Make();
    for (const auto& [key, source] : _saveManagers) document->Set(key, source->Save());
    if (!_guaranteedSave) _guaranteedSave = guaranteed;
    // The text is taken here, on the main thread, which owns the live profile nodes.
    std::string text = engine::Json::Write(document);
    _saveRoutine = StartRoutine(SaveRoutine(std::move(text), important));
    if (!_saveRoutine.IsRunning()) {
        engine::Log::Error("save not started: the save storage is inactive");
        for (const auto& [key, source] : _saveManagers) source->SetNeedImportantSave();
    }
}

engine::Routine CryptoManager::SaveRoutine(std::string documentText, bool important) {
    const std::deque<std::string> ringBefore = _queue;
    _queue.push_back(_queue.front());
    _queue.pop_front();
    const std::deque<std::string> ringRotated = _queue;
    const std::string slot = _queue.front();

    co_await engine::EndOfFrame{};
    _job = std::make_unique<SaveJob>(std::move(documentText), SlotPath(slot));
    co_await engine::EndOfFrame{};
    _job->Start();
    co_await _job->WaitFor();

    LastChangeTs = 0;
    const std::string error = _job->GetError();
    if (!error.empty()) {
        // A ring opened again meanwhile (a progress reload) is the one that counts.
        OnWriteFailed(_queue == ringRotated ? ringBefore : _queue, slot, error, important);
    } else {
        _writeFailures = 0;
        _retryAt = 0;
    }
    const auto result = _job->GetResult();
    if (!Host().UrlServer().empty() && (important || _guaranteedSave) && !_isSaving && result && !result->empty()) {
        _saveParam = {{"data", *result}};
        _isSaving = true;
        SendSave(_saveParam);
    }
    if (result && error.empty()) SaveCurrentFile();
    if (!_guaranteedSave) {
        _isSaving = false;
        _saveParam.clear();
    }
    _job.reset();
}

void CryptoManager::OnWriteFailed(const std::deque<std::string>& ringBefore, const std::string& slot,
                                  const std::string& error, bool important) {
    // The ring stays as it was: its head still names the newest save, and the slot kept its old
    // content (the write goes through a temporary file).
    _queue = ringBefore;
    // Something that cannot be read has taken the slot's place: it is left alone for good.
    if (ReadSlot(slot, Host().GetReferences()).kind == SlotState::Unreadable) {
        const auto at = std::find(_queue.begin(), _queue.end(), slot);
        if (at != _queue.end()) {
            *at = FreshSlotName(static_cast<int>(at - _queue.begin()));
            SaveCurrentFile();
        }
    }
    ++_writeFailures;
    double pause = FirstWriteRetryPause;
    for (int i = 1; i < _writeFailures && pause < MaxWriteRetryPause; ++i) pause *= 2;
    pause = std::min(pause, MaxWriteRetryPause);
    _retryAt = Time().unscaledTime + pause;
    engine::Log::Error("save failed (next attempt in " + std::to_string(static_cast<int>(pause)) + " s): " + error);
    if (important)
        for (const auto& [key, source] : _saveManagers) source->SetNeedImportantSave();
}

void CryptoManager::SendSave(const Request::Params& form) {
    auto& requests = Host().Requests();
    requests.ClearSaveRequest();
    requests.SendPostRequest(CloudGap, Host().UrlServer(), "/set", form, Guarded(&CryptoManager::Callback),
                             Guarded(&CryptoManager::CallbackError), true);
}

void CryptoManager::Callback(const std::string& reply) {
    const bool ok = IsOkReply(reply);
    if (!_guaranteedSave) {
        _isSaving = false;
        if (ok) OnSaveSuccess.Raise();
        return;
    }
    if (!ok) {
        SendSave(_saveParam);
        return;
    }
    _isSaving = false;
    _saveParam.clear();
    _guaranteedSave = false;
    OnSaveSuccess.Raise();
}

void CryptoManager::CallbackError(const std::string& error) {
    if (!error.empty()) engine::Log::Error("CallbackError" + error);
}

RawNodePtr CryptoManager::GetData(const References& references) {
    // Newest first: the head, then the tail (the second newest) and back along the ring.
    std::vector<std::string> order;
    if (!_queue.empty()) {
        order.push_back(_queue.front());
        for (auto it = _queue.rbegin(); it != _queue.rend() - 1; ++it) order.push_back(*it);
    }
    for (const auto& name : order) {
        auto state = ReadSlot(name, references);
        if (state.kind == SlotState::Good) return state.document;
        if (state.kind != SlotState::Absent && state.reason != "empty")
            engine::Log::Warning("save slot " + name + " skipped: " + state.reason);
    }
    return NewPlayerDocument(references);
}

RawNodePtr CryptoManager::NewPlayerDocument(const References& references) {
    RawNodePtr document;
    try {
        document = references.GetNode("player");
    } catch (const engine::KeyNotFoundError& e) {
        throw ContentError("player", "", e.what());
    } catch (const engine::Error& e) {
        throw ContentError("player", "", e.what());
    }
    if (!document) throw ContentError("player", "", "the new-profile template is null");
    const auto* record = document->Find("player");
    if (record && !record->IsNode()) throw ContentError("player", "player", "the new profile is no object");
    try {
        Player::Check(references, record ? record->AsNode() : RawNode::Make());
    } catch (const engine::Error& e) {
        throw ContentError("player", "player", e.what());
    }
    // A copy, so that the content's template never changes.
    return document->DeepCopy();
}

RawNodePtr CryptoManager::GetData(const References& references, const std::string& data) {
    if (!data.empty()) {
        try {
            auto document = SaveCodec::Decode(data);
            const auto* player = document->Find("player");
            if (!player || !player->IsNode() || player->AsNode()->Size() == 0)
                throw engine::FormatError("it holds no profile");
            Player::Check(references, player->AsNode());
            return document;
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("cloud save unusable: ") + e.what());
        }
    }
    return GetData(references);
}

void CryptoManager::LoadProgress(const std::string& uid, const std::string& auth) {
    _loadUid = uid;
    _loadAuth = auth;
    _loadAttempts = 0;
    Host().ShowLoading();
    if (uid.empty()) {
        engine::Log::Error("cloud load without an account id");
        Host().HideLoading();
        return;
    }
    SendRequest();
}

void CryptoManager::SendRequest() {
    double gap = CloudGap;
    for (int i = 0; i < _loadAttempts && gap < MaxLoadRetryGap; ++i) gap *= 2;
    gap = std::min(gap, MaxLoadRetryGap);
    Host().Requests().SendPostRequest(gap, Host().MainUrl() + _loadUid + "/" + _loadAuth, "/get", {},
                                      Guarded(&CryptoManager::OnLoadProgress), Guarded(&CryptoManager::OnError), true);
}

void CryptoManager::OnLoadProgress(const std::string& reply) {
    RawNodePtr node;
    if (!IsOkReply(reply, &node)) {
        ++_loadAttempts;
        SendRequest();
        return;
    }
    _loadAttempts = 0;
    std::string data;
    if (const auto* value = node->Find("data"); value && value->IsString()) data = value->AsString();
    Host().ReloadProgress(GetData(Host().GetReferences(), data));
}

void CryptoManager::OnError(const std::string& error) {
    if (!error.empty()) engine::Log::Warning("cloud load failed: " + error);
}

}  // namespace game
