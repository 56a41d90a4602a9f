#include "core/module/KvSharedMemory.h"

bool KvSharedMemory::Open(const KvString& name) {
    Close();
    if (name.IsEmpty())
        return false;
    mapping_.Reset(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kSize, name));
    if (mapping_)
        view_ = MapViewOfFile(mapping_.Get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0);
    if (!view_)
        Close();
    return view_ != nullptr;
}

void KvSharedMemory::Close() {
    if (view_)
        UnmapViewOfFile(std::exchange(view_, nullptr));
    mapping_.Reset();
}
