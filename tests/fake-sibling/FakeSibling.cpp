/*
 * Stands in for a sibling module and leaves a trace of how it is used. Its objects append their
 * calls to an environment variable, which the whole process can read, and another variable selects
 * where startup fails: "factory" withholds the tools, "product" the product information, and any
 * text at all fails Initialize.
 */
#include "tests/fake-sibling/FakeSibling.h"

#include "core/platform/IKvImage.h"
#include "tests/support/ForwardingTools.h"

namespace {

bool hasEnded = false;

// Its destructor runs when the module's static objects are torn down and marks later calls as too
// late.
const struct Lifetime {
    ~Lifetime() { hasEnded = true; }
} lifetime;

// A late call also leaves an empty file behind. Entries end with a semicolon, as in "tools up;disc
// up;".
void Record(const KvString& call) {
    if (hasEnded)
        CloseHandle(CreateFileW(FakeSibling::kCalledTooLate, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    SetEnvironmentVariableW(FakeSibling::kCalls, FakeSibling::ReadVariable(FakeSibling::kCalls) + call + L";");
}

// Read afresh on each call, so a change takes effect at once.
KvString Refusal() {
    return FakeSibling::ReadVariable(FakeSibling::kRefusal);
}

class Product final : public IKvProductInfo {
    bool Initialize(const wchar_t*, BSTR* error, int, int) override {
        *error = SysAllocString(Refusal());
        return Refusal().IsEmpty();
    }
    void GetGenericDataFolder(BSTR*) override {}
    KvColor GetPaletteColor(KvPaletteIndex, int) override { return 0; }
} product;

class Tools final : public ForwardingTools {
    void Initialize(bool, HINSTANCE) override { Record(L"tools up"); }
    void Uninitialize(bool, HINSTANCE) override { Record(L"tools down"); }
    void OnModuleUnloading(HINSTANCE) override { Record(L"unloading"); }
    void CompleteStartup(int) override { Record(L"started"); }
    // Without create the answer is null even when nothing is refused.
    IKvProductInfo* GetProductInfo(bool create) override {
        return create && Refusal() != L"product" ? &product : nullptr;
    }
} tools;

template <class Interface>
class App : public Interface {
public:
    explicit App(const wchar_t* name) : name_(name) {}
    void Initialize(bool) override { Record(name_ + L" up"); }
    void Uninitialize(bool) override { Record(name_ + L" down"); }

private:
    KvString name_;
};

App<IKvPlayerApp> player(L"player");
App<IKvTelevisionApp> television(L"television");

}  // namespace

IKvTools* GetKvToolsDLL(int version) {
    return version == 200048 && Refusal() != L"factory" ? &tools : nullptr;
}

IKvPlayerApp* GetKvPlayerDLL() {
    return &player;
}

IKvTelevisionApp* GetKvTelevisionDLL() {
    return &television;
}

void KvDiscInitialize(bool) {
    Record(L"disc up");
}

void KvDiscUninitialize(bool) {
    Record(L"disc down");
}

extern "C" KvString* MakeString(const wchar_t* text) {
    // Ownership passes to the caller.
    return new KvString(text);
}
