/*
 * Plays the part of a network without one: Send files a request, Poll finds it an answer and runs
 * its callback. A request waits in _pending until an answer sticks to it, then passes through
 * _delivering, so Cancel looks in both queues.
 */
#include "platform/http/ScriptedHttp.hpp"

#include <algorithm>

namespace platform {

HttpResponse ScriptedHttp::Answer(long status, std::string body, HttpHeaders headers) {
    HttpResponse response;
    response.transportOk = true;
    response.status = status;
    response.body = std::move(body);
    response.headers = std::move(headers);
    return response;
}

HttpResponse ScriptedHttp::TransportError(std::string error) {
    HttpResponse response;
    response.error = std::move(error);
    return response;
}

HttpRequestId ScriptedHttp::Send(HttpRequest request, HttpCallback callback) {
    HttpRequestId id = _nextId++;
    // The log takes its copy before the next line moves the request away.
    _sent.push_back({id, request});
    _pending.push_back({id, std::move(request), std::move(callback), std::nullopt});
    return id;
}

// Only _pending is searched, so a request already picked for delivery answers false. A second call
// before Poll replaces the first response.
bool ScriptedHttp::Complete(HttpRequestId id, HttpResponse response) {
    auto it = std::find_if(_pending.begin(), _pending.end(),
                           [&](const Pending& p) { return p.id == id; });
    if (it == _pending.end()) return false;
    it->forced = std::move(response);
    return true;
}

bool ScriptedHttp::Cancel(HttpRequestId id) {
    for (auto* queue : {&_pending, &_delivering}) {
        auto it = std::find_if(queue->begin(), queue->end(),
                               [&](const Pending& p) { return p.id == id; });
        if (it != queue->end()) {
            queue->erase(it);
            return true;
        }
    }
    return false;
}

void ScriptedHttp::Poll() {
    // Requests sent from a callback wait for the next Poll, as they would on a real network.
    std::deque<Pending> batch;
    batch.swap(_pending);
    for (auto& pending : batch) {
        // A response from Complete wins over the responder, and the responder over the queue. With
        // one queued answer and two open requests, the first takes it and the second returns to
        // _pending.
        if (!pending.forced && _responder) pending.forced = _responder(pending.request);
        if (!pending.forced && !_queued.empty()) {
            pending.forced = std::move(_queued.front());
            _queued.pop_front();
        }
        (pending.forced ? _delivering : _pending).push_back(std::move(pending));
    }
    while (!_delivering.empty()) {
        // Taken off the queue before its callback runs, so the callback can send, or cancel a
        // later delivery, without touching this entry.
        Pending done = std::move(_delivering.front());
        _delivering.pop_front();
        if (done.callback) done.callback(*done.forced);
    }
}

}  // namespace platform
