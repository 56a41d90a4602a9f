/*
 * Reads an HTTP resource by running each blocking step on a pool thread while the caller waits for
 * the step, the timeout or Close. Open sends the request and learns the length, and Read draws
 * bytes through ReadSome. Seek only notes the new position; the next read decides whether to skip
 * ahead or to send a new request. position_ is where the caller stands and transferPosition_ where
 * the transfer stands, and ReadSome makes them equal before it hands over bytes.
 */
#include "standins/reader/HttpReader.h"

#include <algorithm>
#include <exception>

#include "core/text/KvFormat.h"
#include "core/text/KvStringArray.h"

namespace reader {
namespace {

constexpr int kStatusOk = 200;
constexpr int kStatusPartialContent = 206;
constexpr int kFirstStatusAfterSuccess = 300;

bool IsSuccess(int status) {
    return status >= kStatusOk && status < kFirstStatusAfterSuccess;
}

/// Blocking work on a thread of the system's pool, so that whoever waits for it can walk away.
struct BackgroundStep {
    std::function<void()> work;
    KvHandle done{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

void CALLBACK RunStep(PTP_CALLBACK_INSTANCE, void* context) {
    // The pool thread has a reference of its own, freed here on every way out, so the step
    // survives a waiter that has left.
    const std::unique_ptr<std::shared_ptr<BackgroundStep>> held(static_cast<std::shared_ptr<BackgroundStep>*>(context));
    BackgroundStep& step = **held;
    try {
        step.work();
    } catch (const std::exception&) {
        return;  // The waiter times out.
    }
    // Drops what the work captured before the waiter is woken.
    step.work = nullptr;
    SetEvent(step.done.Get());
}

/// The pool keeps this module loaded until the step has ended.
bool Submit(const std::shared_ptr<BackgroundStep>& step) {
    HMODULE module = nullptr;
    // This only looks up the handle; the reference that keeps the module loaded is taken by the
    // pool, through the environment.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<const wchar_t*>(&RunStep), &module);
    TP_CALLBACK_ENVIRON environment;
    InitializeThreadpoolEnvironment(&environment);
    SetThreadpoolCallbackLibrary(&environment, module);
    SetThreadpoolCallbackRunsLong(&environment);

    auto* held = new std::shared_ptr(step);
    if (TrySubmitThreadpoolCallback(RunStep, held, &environment))
        return true;
    // RunStep will not run after a refused submission, so its reference has to be freed here.
    delete held;
    return false;
}

}  // namespace

bool HttpReader::Open() {
    Close();
    // Close has just set the event. Unless it is reset, Await would refuse every step.
    ResetEvent(closed_.Get());
    length_ = -1;
    position_ = 0;
    sought_ = false;

    const TransferPtr transfer = StartTransfer();
    response_ = transfer ? transfer->GetResponse() : HttpResponse();
    if (const KvString length = response_.GetHeader(L"Content-Length"); !length.IsEmpty())
        length_ = length.ToInt64();
    complete_ = length_ == 0;
    if (IsSuccess(response_.status))
        return true;
    Close();
    return false;
}

void HttpReader::Close() {
    // Setting the event wakes a read that is waiting on another thread; clearing the transfer
    // makes later reads fail.
    SetEvent(closed_.Get());
    SetTransfer(nullptr);
}

int HttpReader::Read(void* buffer, int count) {
    auto* const bytes = static_cast<uint8_t*>(buffer);
    if (IsStream())
        return count > 0 ? ReadSome(bytes, count) : 0;

    // Never asks beyond the length: at position 90 of 100, a count of 50 becomes 10. A position
    // past the end, which Seek allows, gives 0.
    const auto wanted = static_cast<int>(std::min<int64_t>(count, std::max<int64_t>(length_ - position_, 0)));
    int done = 0;
    while (done < wanted) {
        const int read = ReadSome(bytes + done, wanted - done);
        // Bytes already copied are still handed over. With none, the answer is -1 even where
        // ReadSome said 0, since the end came before the promised length.
        if (read < 1)
            return done > 0 ? done : -1;
        done += read;
    }
    complete_ = position_ >= length_;
    return done;
}

int64_t HttpReader::Seek(int64_t position, KvSeekOrigin origin) {
    const int64_t target = GetSeekTarget(position, origin);
    // Staying in place succeeds even on a stream, which otherwise cannot seek.
    if (target == position_)
        return position_;
    if (target < 0 || IsStream())
        return -1;
    position_ = target;
    sought_ = true;
    return position_;
}

KvString HttpReader::GetInfoText(const KvString& key) const {
    if (key.StartsWithNoCase(KvReaderInfo::kResponseHeader))
        return response_.GetHeader(key.Mid(KvStringLength(KvReaderInfo::kResponseHeader)));
    if (key == KvReaderInfo::kContentEncoding)
        return response_.GetHeader(L"Content-Encoding");
    if (key == KvReaderInfo::kLocation)
        return response_.url;
    if (key == KvReaderInfo::kAllHeaders)
        return response_.headers;
    if (key == KvReaderInfo::kStatusCode && response_.status != 0)
        return KvString(response_.status);
    return {};
}

HttpRequest HttpReader::MakeRequest() const {
    KvStringArray lines;
    KvStringSplitter(GetText(KvReaderProperty::kRequestHeaders), L"\n", true).Split(&lines);
    if (IsSet(KvReaderProperty::kSupportIcyMetadata))
        lines.Add(L"Icy-MetaData: 1");
    // A position of 500 asks for "bytes=500-"; from the start, no range is sent.
    if (position_ > 0)
        lines.Add(KvFormat(L"Range: bytes=%I64d-", position_));

    const KvString method = GetText(KvReaderProperty::kRequestType);
    return {.url = url_,
            .method = method.IsEmpty() ? KvString(L"GET") : method,
            .headers = lines.IsEmpty() ? KvString() : lines.Join(L"\r\n") + L"\r\n",
            .timeoutMs = timeoutMs_};
}

HttpReader::TransferPtr HttpReader::StartTransfer() {
    auto transfer = std::make_shared<HttpTransfer>();
    // The step captures the transfer by value, so one that has been given up still has a valid
    // object to work on.
    if (!Await([transfer, request = MakeRequest()] { transfer->Send(request); }))
        return nullptr;
    const int status = transfer->GetResponse().status;
    // A server that ignores the range answers from the start, so the transfer counts from 0 and
    // ReadSome skips up to the position.
    transferPosition_ = status == kStatusPartialContent ? position_ : 0;
    // A refused request leaves nothing to read from, but is still returned so that Open can keep
    // its response.
    SetTransfer(IsSuccess(status) ? transfer : nullptr);
    return transfer;
}

HttpReader::TransferPtr HttpReader::GetTransferAtPosition() {
    constexpr int64_t kLongestSkip = 256 * 1024;  // Reading through this much is cheaper than a new request.
    // The flag is cleared at once, so a seek causes at most one restart. With the transfer at
    // 1000, position 900 restarts it because it cannot go back, 50000 is reached by reading on,
    // and 300000 restarts it as 299000 exceeds 262144.
    if (std::exchange(sought_, false) &&
        (position_ < transferPosition_ || position_ - transferPosition_ > kLongestSkip))
        StartTransfer();
    const KvCriticalSectionLock lock(transferLock_);
    return transfer_;
}

void HttpReader::SetTransfer(TransferPtr transfer) {
    const KvCriticalSectionLock lock(transferLock_);
    // The old transfer leaves with the parameter, after the lock has been released.
    transfer_.swap(transfer);
}

int HttpReader::ReadSome(uint8_t* buffer, int count) {
    const TransferPtr transfer = GetTransferAtPosition();
    if (!transfer)
        return -1;
    for (;;) {
        if (!transfer->HasUnread() && !Await([transfer] { transfer->Receive(); }))
            return -1;
        if (transfer->HasFailed()) {
            SetTransfer(nullptr);
            return -1;
        }
        // Nothing unread after a receive means the end. That completes a stream; with a known
        // length, Read judges by the position.
        if (!transfer->HasUnread()) {
            complete_ = IsStream();
            return 0;
        }
        if (transferPosition_ == position_)
            break;
        // Throws away bytes before the wanted position, in several rounds if need be: a gap of
        // 5000 with 4096 at hand leaves 904 for the next.
        transferPosition_ += std::ssize(transfer->Take(position_ - transferPosition_));
    }
    const auto taken = transfer->Take(count);
    std::ranges::copy(taken, buffer);
    position_ += std::ssize(taken);
    transferPosition_ = position_;
    return static_cast<int>(taken.size());
}

bool HttpReader::Await(std::function<void()> step) {
    const auto background = std::make_shared<BackgroundStep>(BackgroundStep{std::move(step)});
    // The order matters: when both events are set, the wait reports the first, so Close wins over
    // a finished step.
    const HANDLE events[] = {closed_.Get(), background->done.Get()};
    // The first wait takes no time and only keeps a closed reader from starting new work. The
    // timeout holds for each step, not for a whole read.
    if (WaitForSingleObject(closed_.Get(), 0) == WAIT_TIMEOUT && Submit(background) &&
        WaitForMultipleObjects(std::size(events), events, FALSE, timeoutMs_) == WAIT_OBJECT_0 + 1)
        return true;
    // The abandoned step may still be using the transfer, so no later read may touch it.
    SetTransfer(nullptr);
    return false;
}

}  // namespace reader
