// msvc_host FILE.flac: plays and tags a copy of the file as a player built with Microsoft's compiler would.
//
// It includes nothing, and declares the interfaces for itself with ordinary virtual destructors. So it notices when a
// table of ours differs from the player's, which no test that shares our headers and our compiler can.

using Handle = void*;
using Int64 = long long;
using Size = unsigned long long;

extern "C" {
// Declared by hand because no header is included; extern "C" keeps the names as the libraries
// export them. No calling convention is given, since 64-bit Windows has a single one for such
// functions.
Handle LoadLibraryW(const wchar_t* name);
void* GetProcAddress(Handle module, const char* name);
int FreeLibrary(Handle module);
int CopyFileA(const char* from, const char* to, int failIfExists);
wchar_t* SysAllocString(const wchar_t* text);
long BCryptOpenAlgorithmProvider(Handle* algorithm, const wchar_t* name, const wchar_t* provider, unsigned flags);
long BCryptCreateHash(Handle algorithm, Handle* hash, void*, unsigned, void*, unsigned, unsigned flags);
long BCryptHashData(Handle hash, const void* data, unsigned size, unsigned flags);
long BCryptFinishHash(Handle hash, void* digest, unsigned size, unsigned flags);

void* malloc(Size size);
void free(void* block);
int memcmp(const void* a, const void* b, Size size);
int wcscmp(const wchar_t* a, const wchar_t* b);
int puts(const char* text);
[[noreturn]] void exit(int status);
int _wopen(const wchar_t* path, int flags, ...);
int _close(int file);
int _read(int file, void* buffer, unsigned count);
int _write(int file, const void* buffer, unsigned count);
Int64 _lseeki64(int file, Int64 offset, int origin);
Int64 _filelengthi64(int file);

/// Microsoft's compiler refers to this from any code that uses floating point.
int _fltused = 0;
}

void* operator new(Size size) {
    return malloc(size);
}

void operator delete(void* block) noexcept {
    free(block);
}

void operator delete(void* block, Size) noexcept {
    free(block);
}

// Evaluates its condition in every build, so a check may carry the very call that does the work.
// Both branches are void, which makes the whole a single expression.
#define CHECK(condition) ((condition) ? void() : (puts("failed: " #condition), exit(1)))

// What the host implements, in the order of the player's tables.

int liveReaders = 0;

// A reader over a file descriptor of the C runtime. The plug-in relies on the order and signatures
// of the virtual functions: moving one, or putting one in between, would make it call the wrong
// entry.
class Reader {
public:
    // Keeps a copy of the path, because the caller's text need not outlast the call.
    Reader(const wchar_t* path, bool writable) : path_(SysAllocString(path)), access_(writable ? kReadWrite : 0) {
        ++liveReaders;
    }

    virtual ~Reader() {
        Reader::Close();
        // Falls when the plug-in deletes the reader; closing it is not enough.
        --liveReaders;
    }
    virtual int GetStateValue() { return Unexpected(); }
    virtual bool Create() { return OpenWith(access_ | kCreate); }
    virtual bool Open() { return OpenWith(access_); }
    virtual void Close() {
        // The test lets Close run twice or without an open file, as happens through OpenWith and
        // the destructor.
        if (file_ >= 0)
            _close(file_);
        file_ = -1;
    }
    virtual int Read(void* buffer, int count) { return _read(file_, buffer, count); }
    virtual int Write(const void* buffer, int count) { return _write(file_, buffer, count); }
    virtual Int64 GetLength() { return _filelengthi64(file_); }
    virtual Int64 GetLengthOrZero() { return GetLength(); }
    virtual Int64 GetPosition() { return Seek(0, 1); }
    virtual Int64 Seek(Int64 position, int origin) { return _lseeki64(file_, position, origin); }
    virtual void ActionA() { Unexpected(); }
    virtual bool QueryFlagA() { return Unexpected(); }
    virtual bool IsStream() { return false; }
    virtual bool IsRemote() { return false; }
    virtual bool IsSeekable() { return true; }
    virtual void ActionB() { Unexpected(); }
    // Allocates a new system string for each call; a literal would not do for a caller that frees
    // what it gets.
    virtual wchar_t* GetInfo(const wchar_t*) { return SysAllocString(L""); }
    virtual void SetTimeout(int) { Unexpected(); }
    virtual void SetTransferOptions(Int64, int) { Unexpected(); }
    virtual void SetRequestInfo(const wchar_t*) { Unexpected(); }
    virtual void SetProperty(const wchar_t*, const wchar_t*) {}
    virtual wchar_t* GetProperty(const wchar_t*) { return SysAllocString(L""); }
    virtual void SetByteOption(unsigned char) { Unexpected(); }
    virtual bool QueryFlagB() { return Unexpected(); }
    virtual bool QueryFlagC() { return Unexpected(); }
    virtual void SetInt64Option(Int64) { Unexpected(); }
    virtual bool IsComplete() { return Unexpected(); }
    virtual bool QueryFlagD() { return Unexpected(); }
    virtual double GetDoubleValue() { return Unexpected(); }
    virtual int GetIntValue() { return Unexpected(); }

private:
    // Flags of the C runtime, given as numbers because its headers are not included. Binary mode
    // matters: in text mode, line ends within the audio data would be translated.
    static constexpr int kReadWrite = 0x2, kCreate = 0x300, kBinary = 0x8000, kOwnerMayReadAndWrite = 0x180;

    // Has the return type int so that functions returning int, bool or double can all pass it on;
    // exit ends the program before any value is returned.
    static int Unexpected() {
        puts("failed: the plug-in reached an operation that it has no use for");
        exit(1);
    }

    bool OpenWith(int flags) {
        // Closing first keeps a second Open or Create from losing the old descriptor.
        Close();
        file_ = _wopen(path_, flags | kBinary, kOwnerMayReadAndWrite);
        return file_ >= 0;
    }

    const wchar_t* path_;
    int access_;
    int file_ = -1;
};

class Factory {
public:
    // Runs when Play or Rename returns; the plug-in's object was deleted just before, and must
    // have released its readers by then.
    virtual ~Factory() { CHECK(liveReaders == 0); }
    virtual Reader* CreateReader(const wchar_t* path, int mode, int) { return new Reader(path, mode == 1); }
};

// Has no virtual destructor, because that would take up an entry ahead of GetText.
class Text {
public:
    virtual const wchar_t* GetText() { return text_; }
    virtual void SetText(const wchar_t* text, int) { text_ = SysAllocString(text); }

    bool Is(const wchar_t* text) const { return wcscmp(text_, text) == 0; }

private:
    const wchar_t* text_ = L"";
};

// What the plug-in implements.

class AudioInput {
public:
    // Pure and without a body, since nothing here derives from the class: `delete` goes through
    // the table to the plug-in's own destructor.
    virtual ~AudioInput() = 0;
    virtual int Open(const wchar_t* path) = 0;
    virtual int GetInfo(int code, Text* out) = 0;
    virtual int SetInfo(int code, const wchar_t* value) = 0;
    virtual int Command(int code) = 0;
    virtual int Read(unsigned char* buffer, int bytes) = 0;
};

class FileInfo {
public:
    virtual ~FileInfo() = 0;
    virtual bool GetAttribute(const wchar_t* name, Text* out) = 0;
    virtual bool SetAttribute(const wchar_t* name, const wchar_t* value) = 0;
    virtual bool GetFormatString(Text* out) = 0;
    virtual bool Open(const wchar_t* path) = 0;
    virtual bool Close() = 0;
    virtual int TagControl(int operation) = 0;
};

namespace {

constexpr wchar_t kCopy[] = L"copy.flac";

// The input must not have been read or moved before, because the stored digest covers all samples
// from the first one on.
bool MatchesStoredMd5(AudioInput& input) {
    // The stream marker takes 4 bytes and the header of the first block another 4; the digest
    // stands 18 bytes into that block, and 4 + 4 + 18 = 26.
    constexpr int kMd5Offset = 26;
    constexpr int kMd5Size = 16;

    Handle algorithm = nullptr;
    Handle hash = nullptr;
    CHECK(BCryptOpenAlgorithmProvider(&algorithm, L"MD5", nullptr, 0) == 0);
    CHECK(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0) == 0);
    unsigned char bytes[1000];
    // A count of 0 ends the loop, whereas a negative one enters it and fails the check.
    while (const int count = input.Read(bytes, sizeof bytes))
        CHECK(count > 0 && BCryptHashData(hash, bytes, count, 0) == 0);
    unsigned char digest[kMd5Size];
    CHECK(BCryptFinishHash(hash, digest, kMd5Size, 0) == 0);

    Reader file(kCopy, false);
    return file.Open() && file.Read(bytes, sizeof bytes) > 0 && memcmp(bytes + kMd5Offset, digest, kMd5Size) == 0;
}

void Play(Handle plugin) {
    constexpr int kName = 2, kPosition = 3;

    Factory factory;
    AudioInput* input = reinterpret_cast<AudioInput* (*)(Factory*)>(GetProcAddress(plugin, "GetInputSource"))(&factory);
    Text text;
    CHECK(input->Open(kCopy) == 0 && liveReaders == 1);
    CHECK(input->GetInfo(kName, &text) == 0 && text.Is(L"FLAC input plug-in"));
    CHECK(input->Command(3) == 1);
    CHECK(MatchesStoredMd5(*input));
    CHECK(input->SetInfo(kPosition, L"1000") == 0 && input->GetInfo(kPosition, &text) == 0 && text.Is(L"1000"));
    delete input;
}

void Rename(Handle plugin, const wchar_t* oldName, const wchar_t* newName) {
    constexpr int kHasTags = 2;

    Factory factory;
    FileInfo* info = nullptr;
    CHECK(reinterpret_cast<int (*)(Factory*, FileInfo**)>(GetProcAddress(plugin, "GetFileInfo"))(&factory, &info) == 1);
    Text text;
    CHECK(info->Open(kCopy));
    CHECK(info->GetFormatString(&text) && !text.Is(L""));
    CHECK(info->TagControl(kHasTags) == 1);
    CHECK(info->GetAttribute(L"Name", &text) && text.Is(oldName));
    // Close reports whether the tag was written; that it really reached the file shows when the
    // next call finds it as `oldName`.
    CHECK(info->SetAttribute(L"Name", newName) && info->Close());
    delete info;
}

}  // namespace

int main(int argc, char** argv) {
    // The tests work on a copy, so the given file stays as it is. The last argument lets a copy
    // from an earlier run be overwritten.
    CHECK(argc == 2 && CopyFileA(argv[1], "copy.flac", false));
    const Handle plugin = LoadLibraryW(L"pavdec.dll");
    CHECK(plugin);
    // The given file must have the title Chime. The second renaming proves that the first one
    // reached the file, and Play then checks the sound of a file that was tagged twice.
    Rename(plugin, L"Chime", L"Bells");
    Rename(plugin, L"Bells", L"Chime");
    Play(plugin);
    CHECK(FreeLibrary(plugin));
}
