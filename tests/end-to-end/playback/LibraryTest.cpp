// pavdec.dll as a module: what it offers, and what it asks of the system.
#include <cstdlib>
#include <set>
#include <span>

#include "tests/support/FlacFixture.h"
#include "tests/support/Player.h"
#include "tests/support/Testing.h"

namespace {

/// The tables of the library, which must be loaded.
class Image {
public:
    std::set<std::string> GetExports() const {
        const auto* exports = Directory<IMAGE_EXPORT_DIRECTORY>(IMAGE_DIRECTORY_ENTRY_EXPORT);
        // An export by ordinal alone has no entry among the names and would be missed below; equal
        // counts rule that out.
        EXPECT_EQ(exports->NumberOfFunctions, exports->NumberOfNames);
        std::set<std::string> names;
        for (const DWORD name : std::span(At<DWORD>(exports->AddressOfNames), exports->NumberOfNames))
            names.insert(At<char>(name));
        return names;
    }

    std::vector<KvString> GetImportedLibraries() const {
        std::vector<KvString> names;
        // The import table has no count; a descriptor filled with zeros ends it.
        for (const auto* library = Imports(); library->Name; ++library)
            names.emplace_back(At<char>(library->Name));
        return names;
    }

    // Makes the calls that the library itself sends through its import table go to the
    // replacement, leaving the imports of the test program alone. The loader overwrites the slots
    // of FirstThunk with addresses, while OriginalFirstThunk keeps the names, so both arrays are
    // walked in step. Nothing restores the old address.
    void Redirect(std::string_view function, void* replacement) const {
        for (const auto* library = Imports(); library->Name; ++library) {
            void** slot = At<void*>(library->FirstThunk);
            for (const auto* name = At<ULONGLONG>(library->OriginalFirstThunk); *name; ++name, ++slot) {
                // An import by ordinal has no name to compare. For the others the entry is the
                // offset of a structure that starts with a hint, which offsetof skips.
                if (!IMAGE_SNAP_BY_ORDINAL(*name) && function == At<char>(*name + offsetof(IMAGE_IMPORT_BY_NAME, Name)))
                    WriteProcessMemory(GetCurrentProcess(), slot, &replacement, sizeof replacement, nullptr);
            }
        }
    }

private:
    template <class T>
    T* At(size_t offset) const {
        // The tables hold offsets from the load address, not positions in the file, so adding the
        // base is enough for an image in memory.
        return reinterpret_cast<T*>(base_ + offset);
    }

    template <class T>
    const T* Directory(int index) const {
        const auto* headers = At<IMAGE_NT_HEADERS>(At<IMAGE_DOS_HEADER>(0)->e_lfanew);
        return At<T>(headers->OptionalHeader.DataDirectory[index].VirtualAddress);
    }

    const IMAGE_IMPORT_DESCRIPTOR* Imports() const {
        return Directory<IMAGE_IMPORT_DESCRIPTOR>(IMAGE_DIRECTORY_ENTRY_IMPORT);
    }

    // GetModuleHandleW adds no reference, so whatever loaded the library has to outlive this
    // object.
    char* base_ = reinterpret_cast<char*>(GetModuleHandleW(L"pavdec.dll"));
};

int allocations = 0;

// The allocator is a template argument, so each one gets a plain function of matching signature
// that can stand in an import slot.
template <auto allocate, class... Args>
void* Counted(Args... args) {
    ++allocations;
    return allocate(args...);
}

}  // namespace

TEST(Library, ExportsTheTwoEntryPointsAndImportsSystemLibrariesOnly) {
    const host::Plugin plugin;
    EXPECT_EQ(Image().GetExports(), (std::set<std::string>{"GetFileInfo", "GetInputSource"}));

    const std::set<std::wstring_view> system = {L"advapi32.dll", L"gdi32.dll",    L"kernel32.dll", L"msvcrt.dll",
                                                L"ole32.dll",    L"oleaut32.dll", L"shell32.dll",  L"user32.dll"};
    for (KvString name : Image().GetImportedLibraries()) {
        // Import tables spell library names in mixed case, and the set above compares exactly.
        name.MakeLower();
        EXPECT_TRUE(system.contains(name.View())) << name;
    }
}

TEST(Library, AllocatesNothingPerFrame) {
    const FlacFixture flac = MakeFlac({.samples = 100'000, .blockSize = 256});
    // Must come before the redirections, which need the library in memory.
    Player player;
    Image().Redirect("malloc", reinterpret_cast<void*>(Counted<std::malloc, size_t>));
    Image().Redirect("calloc", reinterpret_cast<void*>(Counted<std::calloc, size_t, size_t>));
    Image().Redirect("realloc", reinterpret_cast<void*>(Counted<std::realloc, void*, size_t>));

    ASSERT_TRUE(player.Open(flac.file));
    // One sample is enough to have opening and the first frame behind us, where allocating is
    // allowed.
    player.Read(flac.blockBytes);
    // A count above zero proves that the redirections work, without which the final check would
    // pass for nothing. The exchange also resets the counter for the roughly 390 frames of 256
    // samples that follow.
    ASSERT_GT(std::exchange(allocations, 0), 0);
    EXPECT_TRUE(player.Read() == flac.PcmFrom(1));
    EXPECT_EQ(allocations, 0);
}
