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

// A document that can stand for a profile: an object whose "player", when present, is one too.
bool IsValidProfileDocument(const RawNodePtr& document, std::string& reason) {
    const auto* player = document->Find("player");
    if (player && !player->IsNode()) {
        reason = "its \"player\" is no object";
        return false;
    }
    return true;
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

void CryptoManager::OpenRing() {
    auto names = ReadIndex(_pathSave);
    if (names.size() < MaxSave) {
        // The previous index replaces a short one, but never with fewer names: those are saves too.
        auto previous = ReadIndex(_pathReserveSave);
        if (previous.size() > names.size()) names = std::move(previous);
    }
    _queue.assign(names.begin(), names.end());
    if (_queue.size() == MaxSave) return;
    AppendFreshSlots();
    SaveCurrentFile();
}

void CryptoManager::AppendFreshSlots() {
    for (int i = 0; _queue.size() < MaxSave; ++i) {
        const std::string name = std::string(SlotPrefix) + std::to_string(engine::Random::Range(150000, 999999)) +
                                 std::to_string(i) + std::string(SlotSuffix);
        if (std::find(_queue.begin(), _queue.end(), name) != _queue.end()) continue;
        try {
            const auto path = SlotPath(name);
            if (!engine::Files::Exists(path)) engine::Files::WriteAllText(path, "");
        } catch (const std::exception& e) {
            // An absent slot reads as empty.
            engine::Log::Warning(std::string("save slot not created: ") + e.what());
        }
        _queue.push_back(name);
    }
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
        engine::Files::WriteAllText(_pathTempSave, text);
        engine::Files::Delete(_pathReserveSave);
        if (engine::Files::Exists(_pathSave)) engine::Files::Move(_pathSave, _pathReserveSave);
        if (engine::Files::Exists(_pathSave)) engine::Files::Delete(_pathSave);
        if (engine::Files::Exists(_pathTempSave)) engine::Files::Move(_pathTempSave, _pathSave);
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

void CryptoManager::OnUpdate() {
    if (!_saveInited || _saveRoutine.IsRunning() || _saveManagers.empty()) return;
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
    _queue.push_back(_queue.front());
    _queue.pop_front();
    const std::string slot = _queue.front();

    co_await engine::EndOfFrame{};
    _job = std::make_unique<SaveJob>(std::move(documentText), SlotPath(slot));
    co_await engine::EndOfFrame{};
    _job->Start();
    co_await _job->WaitFor();

    LastChangeTs = 0;
    const std::string error = _job->GetError();
    if (!error.empty()) {
        engine::Log::Error("save failed: " + error);
        if (important)
            for (const auto& [key, source] : _saveManagers) source->SetNeedImportantSave();
    }
    const auto result = _job->GetResult();
    if (!Host().UrlServer().empty() && (important || _guaranteedSave) && !_isSaving && result && !result->empty()) {
        _saveParam = {{"data", *result}};
        _isSaving = true;
        SendSave(_saveParam);
    }
    // A failed write leaves the index naming the previous saves; the slot kept its old content.
    if (result && error.empty()) SaveCurrentFile();
    if (!_guaranteedSave) {
        _isSaving = false;
        _saveParam.clear();
    }
    _job.reset();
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
        std::string text;
        try {
            const auto path = SlotPath(name);
            if (!engine::Files::Exists(path)) continue;
            text = engine::Files::ReadAllText(path);
        } catch (const std::exception& e) {
            engine::Log::Warning("save slot " + name + " skipped: " + e.what());
            continue;
        }
        if (text.empty()) {
            engine::Log::Info("save slot " + name + " skipped: empty");
            continue;
        }
        try {
            auto document = SaveCodec::Decode(text);
            std::string reason;
            if (IsValidProfileDocument(document, reason)) return document;
            engine::Log::Warning("save slot " + name + " skipped: " + reason);
        } catch (const std::exception& e) {
            engine::Log::Warning("save slot " + name + " skipped: " + e.what());
        }
    }
    // A new player: a copy, so that the content's template never changes.
    const auto player = references.GetNode("player");
    return player ? player->DeepCopy() : RawNode::Make();
}

RawNodePtr CryptoManager::GetData(const References& references, const std::string& data) {
    if (!data.empty()) {
        try {
            auto document = SaveCodec::Decode(data);
            std::string reason;
            if (IsValidProfileDocument(document, reason)) return document;
            engine::Log::Warning("cloud save unusable: " + reason);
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
