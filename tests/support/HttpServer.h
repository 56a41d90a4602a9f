// A real HTTP server on a free loopback port, whose answers the test scripts. Every connection carries one request.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Sandbox.h"

class HttpServer {
public:
    struct Answer {
        int status = 200;
        std::vector<std::string> headers = {};  ///< As "Name: value".
        Bytes body = {};
        /// Sent over and over after the body, for as long as the client listens.
        Bytes endlessTail = {};
        /// Without a length the body ends where the connection does.
        bool withLength = true;
        /// Whether a Range header is obeyed; only with a length.
        bool withRanges = true;
        /// The body goes out in pieces of this size.
        size_t pieceSize = SIZE_MAX;
        /// The connection is closed at this offset of the body.
        std::optional<size_t> cutAt = {};
        /// Nothing from this offset of the body on, or nothing at all, is sent until Release.
        std::optional<size_t> stallAt = {};
        bool stallBeforeHeaders = false;
    };

    struct Request {
        /// Empty when the header was not sent.
        std::string Header(std::string_view name) const;

        std::string method;
        std::string path;
        std::string text;  ///< All of it, as it came.
    };

    HttpServer();
    ~HttpServer();

    /// Answers every request for the path, such as "/a.flac", in this way, and returns its URL. Other paths get 404.
    KvString Serve(const std::string& path, Answer answer);
    KvString Url(const std::string& path) const;

    std::vector<Request> Requests() const;

    /// Whether an answer is waiting for Release.
    bool IsStalled() const;
    /// Lets stalled answers go on; later ones no longer stall.
    void Release();

private:
    using Socket = uintptr_t;

    void AcceptConnections();
    void Converse(Socket client);
    Answer Record(const Request& request);
    void SendBody(Socket client, const Answer& answer, size_t offset);
    void Stall();

    Socket listener_;
    int port_ = 0;
    std::thread acceptor_;
    std::vector<std::thread> connections_;

    mutable std::mutex mutex_;
    std::condition_variable releasedChanged_;
    std::map<std::string, Answer> answers_;
    std::vector<Request> requests_;
    int stalled_ = 0;
    bool released_ = false;
    std::atomic<bool> stopping_ = false;
};
