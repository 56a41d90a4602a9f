// What the player sees of a decoder. The order of the operations and the values of the codes are binary interface.
#pragma once

#include <cstdint>

class IKvDllString;
class IKvReaderFactory;

constexpr int kKvAudioOk = 0;
constexpr int kKvAudioFailed = -1;

/// What IKvAudioInput::Read answers in place of a byte count.
constexpr int kKvAudioEnd = 0;
constexpr int kKvAudioNothingYet = -1;  ///< The stream goes on; ask again.

/// Numbers travel as decimal text. Only the player knows what the numbered codes mean; their answers are fixed.
enum class KvAudioInfo : int {
    Bitrate = 0,  ///< Of the last frame, in kbit/s.
    DurationMs = 1,
    PluginName = 2,
    PositionMs = 3,  ///< Where the last decoded frame starts. Setting it seeks.
    FileTypes = 4,   ///< "name;description;name;description".
    StreamArtist = 5,
    StreamExtraText = 6,
    StreamTitle = 7,
    SampleRate = 8,
    Channels = 9,
    BitsPerSample = 10,
    TotalSamples = 12,  ///< Of one channel; 0 when the stream does not say.
    Query16 = 16,
    Query24 = 24,
    Query27 = 27,
    Query28 = 28,
    ReaderOpenFlags = 33,  ///< Can only be set; Open hands it to the reader factory.
};

enum class KvAudioCommand : int {
    About = 0,
    ShowOptions = 1,
    CancelTransfer = 2,  ///< Closes a source that is read over the network, which ends the stream.
    Query3 = 3,
    Query4 = 4,
};

/// One open file or stream, delivered as interleaved little-endian PCM. A sample fills as many whole bytes as its
/// depth needs and is not scaled; one-byte samples are unsigned, wider ones signed.
class IKvAudioInput {
public:
    /// The deleting destructor; see KvDestroyFlags.h.
    virtual void* Destroy(unsigned flags) noexcept = 0;
    virtual int Open(const wchar_t* path) noexcept = 0;
    /// Fails for a code that is unknown or has no value now.
    virtual int GetInfo(KvAudioInfo code, IKvDllString* out) noexcept = 0;
    virtual int SetInfo(KvAudioInfo code, const wchar_t* value) noexcept = 0;
    virtual int Command(KvAudioCommand code) noexcept = 0;
    /// The bytes delivered, kKvAudioEnd or kKvAudioNothingYet.
    virtual int Read(uint8_t* buffer, int bytes) noexcept = 0;

protected:
    ~IKvAudioInput() = default;
};

/// A new input that the caller owns, or null when memory has run out. The factory must outlive it.
extern "C" IKvAudioInput* GetInputSource(IKvReaderFactory* factory) noexcept;
