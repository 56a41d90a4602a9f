#include "standins/reader/HttpTransfer.h"

#include <algorithm>

#include "core/platform/Win32.h"
#include "core/text/KvStringArray.h"

// Needs the Windows headers before it.
#include <wininet.h>

namespace reader {
namespace {

constexpr DWORD kRequestFlags =
    INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI;

bool IsLoopback(const KvString& host) {
    return KvStringEqualNoCase(host, L"localhost") || host.StartsWithNoCase(L"127.") || host == L"::1" ||
           host == L"[::1]";
}

/// For the WinINet calls that, given too little room, tell how many bytes they need.
template <class Query>
KvString QueryText(Query query) {
    DWORD size = 0;
    query(nullptr, &size);
    KvString text;
    wchar_t* buffer = text.GetBuffer(static_cast<int>(size));
    text.ReleaseBuffer(query(buffer, &size) ? -1 : 0);
    return text;
}

KvString QueryInfo(HINTERNET request, DWORD level) {
    return QueryText([=](void* out, DWORD* size) { return HttpQueryInfoW(request, level, out, size, nullptr); });
}

KvString QueryOption(HINTERNET request, DWORD option) {
    return QueryText([=](void* out, DWORD* size) { return InternetQueryOptionW(request, option, out, size); });
}

}  // namespace

KvString HttpResponse::GetHeader(const wchar_t* name) const {
    const KvString label = KvString(name) + L":";
    for (KvStringSplitter lines(headers, L"\n", false); lines.Next();) {
        KvString line(lines.GetPiece());
        if (line.StartsWithNoCase(label)) {
            line.CropEnds(label.GetLength(), 0);
            line.Trim();
            return line;
        }
    }
    return {};
}

void HttpTransfer::CloseInternetHandle::operator()(void* handle) const {
    InternetCloseHandle(handle);
}

bool HttpTransfer::OpenRequest(const HttpRequest& request) {
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = parts.dwUrlPathLength = 1;  // Asks for these two; the path then includes the query.
    if (!InternetCrackUrlW(request.url, 0, 0, &parts))
        return false;
    const KvString host(std::wstring_view(parts.lpszHostName, parts.dwHostNameLength));
    const KvString path(std::wstring_view(parts.lpszUrlPath, parts.dwUrlPathLength));

    const DWORD route = IsLoopback(host) ? INTERNET_OPEN_TYPE_DIRECT : INTERNET_OPEN_TYPE_PRECONFIG;
    session_.reset(InternetOpenW(L"KvReader", route, nullptr, nullptr, 0));
    connection_.reset(
        InternetConnectW(session_.get(), host, parts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    const DWORD flags = kRequestFlags | (parts.nScheme == INTERNET_SCHEME_HTTPS ? INTERNET_FLAG_SECURE : 0);
    request_.reset(HttpOpenRequestW(connection_.get(), request.method, path, nullptr, nullptr, nullptr, flags, 0));
    if (!request_)
        return false;

    DWORD timeoutMs = request.timeoutMs;
    for (const DWORD option :
         {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
        InternetSetOptionW(request_.get(), option, &timeoutMs, sizeof timeoutMs);
    return true;
}

void HttpTransfer::Send(const HttpRequest& request) {
    if (!OpenRequest(request) ||
        !HttpSendRequestW(request_.get(), request.headers, request.headers.GetLength(), nullptr, 0))
        return;
    response_.status = QueryInfo(request_.get(), HTTP_QUERY_STATUS_CODE).ToInt();
    response_.url = QueryOption(request_.get(), INTERNET_OPTION_URL);
    response_.headers = QueryInfo(request_.get(), HTTP_QUERY_RAW_HEADERS_CRLF);
}

void HttpTransfer::Receive() {
    // A read waits until its buffer is full, so it is asked only for what has arrived.
    DWORD available = 0;
    DWORD read = 0;
    failed_ = !InternetQueryDataAvailable(request_.get(), &available, 0, 0) ||
              !InternetReadFile(request_.get(), buffer_.data(), std::clamp<DWORD>(available, 1, kBufferSize), &read);
    unread_ = {buffer_.data(), failed_ ? 0 : read};
}

std::span<const uint8_t> HttpTransfer::Take(int64_t count) {
    const auto taken = unread_.first(std::min(count, std::ssize(unread_)));
    unread_ = unread_.subspan(taken.size());
    return taken;
}

}  // namespace reader
