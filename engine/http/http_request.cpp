/*
 * Holds the completion logic of a request and the encoding of form fields. Complete, FailNetwork
 * and Abandon each end a request at most once, and the first outcome stands. They meet in Finish,
 * which marks the request done and runs the waiting callbacks.
 */
#include "engine/http/http_request.h"

#include <exception>

#include "engine/base/log.h"

namespace engine {

void HttpRequest::OnCompleted(std::function<void(HttpRequest&)> callback) {
    if (!callback) return;
    if (_done) {
        // An exception thrown here reaches the caller, unlike one thrown from Finish.
        callback(*this);
        return;
    }
    _completed.push_back(std::move(callback));
}

void HttpRequest::Complete(long status, std::string body) {
    if (_done) return;
    _status = status;
    _body = std::move(body);
    Finish();
}

void HttpRequest::FailNetwork(std::string error) {
    if (_done) return;
    _networkError = true;
    _error = error.empty() ? "network error" : std::move(error);
    Finish();
}

void HttpRequest::Abandon() {
    if (_done) return;
    // Emptied first, so that Finish has nobody to call.
    _completed.clear();
    FailNetwork("aborted");
}

void HttpRequest::Finish() {
    // Set before the callbacks, so a handler added by one of them runs at once instead of joining
    // a list nobody will read.
    _done = true;
    auto callbacks = std::move(_completed);
    _completed.clear();
    for (auto& callback : callbacks) {
        // One failing handler must not keep the others from running.
        try {
            callback(*this);
        } catch (const std::exception& e) {
            Log::Error(std::string("HTTP completion handler failed: ") + e.what());
        }
    }
}

std::string PercentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, because a negative char would index outside the hex digits. Byte E9 gives 14 and
    // 9, hence %E9.
    for (const unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string EncodeForm(const FormFields& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        // Even a field with an empty key writes "=", so only the first field finds the string
        // empty.
        if (!out.empty()) out.push_back('&');
        out += PercentEncode(key);
        out.push_back('=');
        out += PercentEncode(value);
    }
    return out;
}

}  // namespace engine
