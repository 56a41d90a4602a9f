// The byte source through which every file and stream is read and written.
// The order of the operations is binary interface: append only.
#pragma once

#include <cstdint>

#include "core/platform/Win32.h"

enum class KvSeekOrigin : int { Start = 0, Current = 1, End = 2 };

/// Names for IKvReader::SetProperty.
namespace KvReaderProperty {
constexpr wchar_t kReadOnly[] = L"READ_ONLY";
constexpr wchar_t kSupportIcyMetadata[] = L"Set Support ICY Metadata";
constexpr wchar_t kRequestType[] = L"HTTPREQUEST_TYPE";
constexpr wchar_t kRequestHeaders[] = L"INFO_HEADERS";  ///< Header lines, separated by line feeds.
}  // namespace KvReaderProperty

/// Keys for IKvReader::GetInfo.
namespace KvReaderInfo {
constexpr wchar_t kResponseHeader[] = L"ResponseHeader:";  ///< Followed by the name of a header.
constexpr wchar_t kLocation[] = L"Location";
constexpr wchar_t kAllHeaders[] = L"AllHeaders";
constexpr wchar_t kStatusCode[] = L"StatusCode";
constexpr wchar_t kContentEncoding[] = L"ContentEncoding";
}  // namespace KvReaderInfo

/// Operations with a letter or a type for a name are the player's own; they only hold their places here.
class IKvReader {
public:
    /// The deleting destructor; see KvDestroyFlags.h.
    virtual void* Destroy(unsigned flags) noexcept = 0;
    virtual int GetStateValue() = 0;
    /// Prepares a reader that was made for writing to receive data.
    virtual bool Create() = 0;
    virtual bool Open() = 0;
    /// May be called from another thread to cut a running transfer.
    virtual void Close() = 0;
    /// The bytes read, possibly fewer than asked; below 1 at the end or on failure. The file loader takes 0 for the
    /// end, and a negative answer for a failure that fails the load, unless IsComplete is true by then.
    virtual int Read(void* buffer, int count) = 0;
    virtual int Write(const void* buffer, int count) = 0;
    /// Negative when unknown.
    virtual int64_t GetLength() = 0;
    virtual int64_t GetLengthOrZero() = 0;
    virtual int64_t GetPosition() = 0;
    /// The new position.
    virtual int64_t Seek(int64_t position, KvSeekOrigin origin) = 0;
    virtual void ActionA() = 0;
    virtual bool QueryFlagA() = 0;
    /// A network stream of unbounded length.
    virtual bool IsStream() = 0;
    virtual bool IsRemote() = 0;
    /// Whether Seek and GetLength may be used.
    virtual bool IsSeekable() = 0;
    virtual void ActionB() = 0;
    /// The caller frees the text, which is empty for an unknown key.
    virtual BSTR GetInfo(const wchar_t* key) = 0;
    virtual void SetTimeout(int milliseconds) = 0;
    virtual void SetTransferOptions(int64_t first, int second) = 0;
    /// Sets several properties from "name|value|name|value".
    virtual void SetRequestInfo(const wchar_t* text) = 0;
    virtual void SetProperty(const wchar_t* name, const wchar_t* value) = 0;
    /// The caller frees the text, which is empty for an absent property.
    virtual BSTR GetProperty(const wchar_t* name) = 0;
    virtual void SetByteOption(uint8_t option) = 0;
    virtual bool QueryFlagB() = 0;
    virtual bool QueryFlagC() = 0;
    virtual void SetInt64Option(int64_t option) = 0;
    /// Whether a transfer has finished.
    virtual bool IsComplete() = 0;
    virtual bool QueryFlagD() = 0;
    virtual double GetDoubleValue() = 0;
    virtual int GetIntValue() = 0;

protected:
    ~IKvReader() = default;
};

enum class KvReaderMode : int { Read = 0, ReadWrite = 1 };

constexpr int kKvDefaultOpenFlags = -1;

/// The player's way to open things. It stays the player's.
class IKvReaderFactory {
public:
    virtual void Reserved() = 0;
    /// A reader that the caller owns and has yet to open, or null.
    virtual IKvReader* CreateReader(const wchar_t* path, KvReaderMode mode, int openFlags) = 0;

protected:
    ~IKvReaderFactory() = default;
};
