/*
 * Serves scripted answers over loopback, with one thread that accepts and another for each
 * connection. A connection reads its request, records it and copies the matching answer under the
 * mutex, then sends without holding the lock. Socket waits and sends watch stopping_, while a
 * stalled answer waits for released_, so the destructor has to set both before it joins the
 * threads.
 */
#include "tests/support/HttpServer.h"

#include <winsock2.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "core/text/KvFormat.h"

namespace {

constexpr int kStatusPartialContent = 206;
constexpr int kStatusNotFound = 404;

/// Polls, because closing a socket does not reliably wake a thread that is blocked on it.
bool WaitForInput(SOCKET socket, const std::atomic<bool>& stopping) {
    constexpr int kPollMs = 10;
    WSAPOLLFD wanted{socket, POLLRDNORM, 0};
    while (!stopping) {
        // Zero means that the time ran out, and stopping is looked at again. An error counts as
        // input, so that the recv which follows reports it.
        if (WSAPoll(&wanted, 1, kPollMs) != 0)
            return true;
    }
    return false;
}

std::optional<HttpServer::Request> ReceiveRequest(SOCKET client, const std::atomic<bool>& stopping) {
    HttpServer::Request request;
    // Searches the whole text each time, since the blank line that ends the headers may be split
    // between two pieces. Nothing is returned when the client closes, the read fails or the server
    // stops before that.
    while (request.text.find("\r\n\r\n") == std::string::npos) {
        char piece[1024];
        const int received = WaitForInput(client, stopping) ? recv(client, piece, sizeof piece, 0) : 0;
        if (received < 1)
            return {};
        request.text.append(piece, received);
    }
    std::istringstream(request.text) >> request.method >> request.path;
    return request;
}

/// The client's socket does not block, so that a client that has stopped reading cannot hold the server up.
bool SendAll(SOCKET client, const void* data, size_t size, const std::atomic<bool>& stopping) {
    for (size_t done = 0; done < size && !stopping;) {
        const int sent = send(client, static_cast<const char*>(data) + done, static_cast<int>(size - done), 0);
        // The socket may take only a part, so the next round goes on from there.
        if (sent >= 0)
            done += sent;
        else if (WSAGetLastError() == WSAEWOULDBLOCK)
            Sleep(1);
        else
            return false;
    }
    // False on stopping even if all went out, so that callers send nothing further.
    return !stopping;
}

size_t GetRangeStart(const HttpServer::Request& request, const HttpServer::Answer& answer) {
    constexpr std::string_view kUnit = "bytes=";
    const std::string range = request.Header("Range");
    if (!answer.withLength || !answer.withRanges || !range.starts_with(kUnit))
        return 0;
    // Parsing ends at the dash, so "bytes=500-" gives 500. The cap keeps the offset within the
    // body.
    return std::min<size_t>(std::stoull(range.substr(kUnit.size())), answer.body.size());
}

std::string FormatHead(const HttpServer::Answer& answer, size_t rangeStart) {
    const size_t size = answer.body.size();
    std::ostringstream head;
    // A start of 0 sends the whole body with the scripted status. From 400 of 1000 bytes, the
    // answer is 206 with a length of 600 and the range 400-999/1000.
    head << "HTTP/1.1 " << (rangeStart > 0 ? kStatusPartialContent : answer.status) << " Scripted\r\n";
    head << "Connection: close\r\n";
    if (answer.withLength)
        head << "Content-Length: " << size - rangeStart << "\r\n";
    if (rangeStart > 0)
        head << "Content-Range: bytes " << rangeStart << '-' << size - 1 << '/' << size << "\r\n";
    for (const std::string& line : answer.headers)
        head << line << "\r\n";
    head << "\r\n";
    return head.str();
}

}  // namespace

std::string HttpServer::Request::Header(std::string_view name) const {
    const std::string label = std::string(name) + ": ";
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Names compare without regard to case. The line still ends in a carriage return, which
        // the length leaves out: in "Range: bytes=5-" it stands at 15, less 7 for the label gives
        // 8 characters.
        if (_strnicmp(line.c_str(), label.c_str(), label.size()) == 0)
            return line.substr(label.size(), line.find('\r') - label.size());
    }
    return {};
}

HttpServer::HttpServer() {
    WSADATA winsock;
    WSAStartup(MAKEWORD(2, 2), &winsock);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0, so the system picks a free one, and getsockname reads it back into the
    // same address.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto* const name = reinterpret_cast<sockaddr*>(&address);
    int size = sizeof address;
    if (bind(listener_, name, size) != 0 || listen(listener_, SOMAXCONN) != 0 ||
        getsockname(listener_, name, &size) != 0)
        throw std::runtime_error("could not listen on loopback");
    port_ = ntohs(address.sin_port);
    // Started last, when the listener and all the members that the thread uses are ready.
    acceptor_ = std::thread(&HttpServer::AcceptConnections, this);
}

HttpServer::~HttpServer() {
    // Set before Release, so that answers which wake from a stall see it and send no more. The
    // acceptor is joined next, because it alone adds to connections_, and the listener closes once
    // nobody polls it.
    stopping_ = true;
    Release();
    acceptor_.join();
    for (std::thread& connection : connections_)
        connection.join();
    closesocket(listener_);
    WSACleanup();
}

KvString HttpServer::Serve(const std::string& path, Answer answer) {
    const std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
    return Url(path);
}

KvString HttpServer::Url(const std::string& path) const {
    return KvFormat(L"http://127.0.0.1:%d%S", port_, path.c_str());
}

std::vector<HttpServer::Request> HttpServer::Requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

bool HttpServer::IsStalled() const {
    const std::lock_guard lock(mutex_);
    return stalled_ > 0;
}

void HttpServer::Release() {
    const std::lock_guard lock(mutex_);
    // Never set back, so an answer that would stall later passes straight through.
    released_ = true;
    releasedChanged_.notify_all();
}

void HttpServer::AcceptConnections() {
    while (WaitForInput(listener_, stopping_)) {
        const SOCKET client = accept(listener_, nullptr, nullptr);
        u_long on = 1;
        // Non-blocking, as SendAll expects; turning off Nagle's algorithm below sends small pieces
        // without waiting to merge them.
        ioctlsocket(client, FIONBIO, &on);
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
        connections_.emplace_back([this, client] {
            Converse(client);
            // Tells the client that the answer has ended, which is how it finds the end of a body
            // without a length.
            shutdown(client, SD_SEND);
            closesocket(client);
        });
    }
}

void HttpServer::Converse(Socket client) {
    const std::optional<Request> request = ReceiveRequest(client, stopping_);
    if (!request)
        return;
    // A copy, so that Serve can replace the answer while this one is being sent. The request is
    // recorded before any stall, so a test can see it meanwhile.
    const Answer answer = Record(*request);
    if (answer.stallBeforeHeaders)
        Stall();
    const size_t rangeStart = GetRangeStart(*request, answer);
    const std::string head = FormatHead(answer, rangeStart);
    if (SendAll(client, head.data(), head.size(), stopping_) && request->method != "HEAD")
        SendBody(client, answer, rangeStart);
}

HttpServer::Answer HttpServer::Record(const Request& request) {
    const std::lock_guard lock(mutex_);
    requests_.push_back(request);
    const auto found = answers_.find(request.path);
    return found != answers_.end() ? found->second : Answer{.status = kStatusNotFound};
}

void HttpServer::SendBody(Socket client, const Answer& answer, size_t offset) {
    // The limit counts from the start of the body, not of the range, and offset carries over
    // between calls. With 1000 bytes, pieces of 300 and a stall at 500, it sends 300 and 200,
    // waits, then sends 300 and 200 again.
    const auto sendUpTo = [&](size_t limit) {
        const size_t end = std::min({limit, answer.cutAt.value_or(SIZE_MAX), answer.body.size()});
        while (offset < end) {
            const size_t size = std::min(answer.pieceSize, end - offset);
            if (!SendAll(client, &answer.body[offset], size, stopping_))
                return false;
            offset += size;
        }
        return true;
    };
    if (answer.stallAt && sendUpTo(*answer.stallAt))
        Stall();
    const Bytes& tail = answer.endlessTail;
    // An empty tail has to end the loop, since sending nothing succeeds at once and would repeat
    // until the server stops.
    for (bool listening = sendUpTo(SIZE_MAX); listening && !tail.empty() && !stopping_;)
        listening = SendAll(client, tail.data(), tail.size(), stopping_);
}

void HttpServer::Stall() {
    std::unique_lock lock(mutex_);
    ++stalled_;
    // Waiting gives up the mutex, so IsStalled and Release can take it. The condition also covers
    // a Release that came first.
    releasedChanged_.wait(lock, [this] { return released_; });
    --stalled_;
}
