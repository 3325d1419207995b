/*
 * Runs HTTP requests through one libcurl multi handle. Start configures an easy handle, adds it to
 * the multi handle and files its Transfer in _transfers under that handle; Poll moves the
 * transfers on, collects the finished ones and hands each result to its HttpRequest. Poll, Abort
 * and the destructor all release handles through Remove, and they do so before they end the
 * request, so a callback finds the map already up to date.
 */
#include "engine/http/curl_http_client.h"

#include <cmath>
#include <mutex>

#include <curl/curl.h>

#include "engine/base/errors.h"

namespace engine {

// Holds what libcurl reads or writes by pointer while the transfer runs. It lives behind a
// unique_ptr, so its address stays put when the map rehashes, and it must outlive the easy handle.
struct CurlHttpClient::Transfer {
    HttpRequestPtr request;
    std::string body;
    std::string postBody;
    curl_slist* headers = nullptr;
};

namespace {

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    // Any other count would make libcurl fail the transfer with a write error.
    return size * count;
}

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

}  // namespace

CurlHttpClient::CurlHttpClient() {
    // Global initialisation runs once per process, however many clients are created.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _multi = curl_multi_init();
    if (_multi == nullptr) throw InvalidOperationError("the HTTP client could not be created");
}

CurlHttpClient::~CurlHttpClient() {
    while (!_transfers.empty()) {
        // Remove destroys the Transfer, so this copy keeps the request alive for Abandon.
        auto request = _transfers.begin()->second->request;
        Remove(_transfers.begin()->first);
        request->Abandon();
    }
    curl_multi_cleanup(Multi(_multi));
}

HttpRequestPtr CurlHttpClient::Get(const std::string& url, double timeoutSeconds) {
    return Start(std::make_shared<HttpRequest>(HttpRequest::Method::Get, url), {}, false, timeoutSeconds);
}

HttpRequestPtr CurlHttpClient::PostForm(const std::string& url, const FormFields& fields, double timeoutSeconds) {
    return Start(std::make_shared<HttpRequest>(HttpRequest::Method::Post, url), EncodeForm(fields), true,
                 timeoutSeconds);
}

HttpRequestPtr CurlHttpClient::Start(HttpRequestPtr request, std::string postBody, bool post, double timeoutSeconds) {
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        // The caller gets a request that is already done; a callback attached later runs at once.
        request->FailNetwork("the transfer could not be created");
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->postBody = std::move(postBody);
    curl_easy_setopt(easy, CURLOPT_URL, request->Url().c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // Applies to the first address, and the next option to redirects, so a reply can't lead the
    // client to another scheme such as file.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its time-outs.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // Rounded up because libcurl reads 0 as no time-out: 0.0004 s is 0.4 ms and becomes 1, not 0.
    if (timeoutSeconds > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(timeoutSeconds * 1000.0)));
    if (post) {
        transfer->headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying the data, which is why the body is moved into
        // the Transfer first. The explicit size avoids relying on a terminating zero.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postBody.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->postBody.size()));
    }
    // On failure the handle isn't in the map yet, so Remove couldn't find it and the header list
    // and handle are freed by hand.
    if (curl_multi_add_handle(Multi(_multi), easy) != CURLM_OK) {
        curl_slist_free_all(transfer->headers);
        curl_easy_cleanup(easy);
        request->FailNetwork("the transfer could not be started");
        return request;
    }
    _transfers.emplace(easy, std::move(transfer));
    return request;
}

void CurlHttpClient::Poll() {
    int running = 0;
    curl_multi_perform(Multi(_multi), &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(_multi), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        // The message belongs to libcurl and is invalid once the handle is removed, so the result
        // is copied out first, as are the body and the status.
        const CURLcode result = message->data.result;
        const auto it = _transfers.find(easy);
        if (it == _transfers.end()) continue;
        auto request = it->second->request;
        std::string body = std::move(it->second->body);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // Done before the callbacks run: they may start or abort requests, which changes the map.
        // An error status such as 404 still arrives as CURLE_OK and goes to Complete.
        Remove(easy);
        // The library's short text names the failure without repeating the address.
        if (result != CURLE_OK)
            request->FailNetwork(curl_easy_strerror(result));
        else
            request->Complete(status, std::move(body));
    }
}

// Does nothing for a request that isn't running here. Unlike Abandon, this does call the request's
// callbacks.
void CurlHttpClient::Abort(const HttpRequestPtr& request) {
    for (auto& [easy, transfer] : _transfers)
        if (transfer->request == request) {
            // Erases the entry the loop stands on, so the loop must not continue after it.
            Remove(easy);
            request->FailNetwork("aborted");
            return;
        }
}

void CurlHttpClient::Remove(void* easy) {
    const auto it = _transfers.find(easy);
    if (it == _transfers.end()) return;
    // The order matters: detach from the multi handle, destroy the easy handle, and only then free
    // the headers and buffers it points to.
    curl_multi_remove_handle(Multi(_multi), static_cast<CURL*>(easy));
    curl_easy_cleanup(static_cast<CURL*>(easy));
    curl_slist_free_all(it->second->headers);
    _transfers.erase(it);
}

// Only waits; the transfers advance in the next Poll.
void CurlHttpClient::WaitForActivity(int milliseconds) {
    int events = 0;
    curl_multi_poll(Multi(_multi), nullptr, 0, milliseconds, &events);
}

}  // namespace engine
