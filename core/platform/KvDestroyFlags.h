// The player is built with Microsoft's compiler, where a virtual destructor is one table slot that takes these flags.
// GCC would make it two slots and shift every later one, so interfaces that cross to the player spell the slot out
// as Destroy.
#pragma once

constexpr unsigned kKvDestroyFree = 1;   ///< Free the memory after running the destructor.
constexpr unsigned kKvDestroyArray = 2;  ///< The object is the first of an array.

/// The body of every Destroy: `return KvDestroy(this, flags);`. The class needs a virtual destructor or is final.
template <class T>
void* KvDestroy(T* object, unsigned flags) noexcept {
    if (flags & kKvDestroyFree)
        delete object;
    else
        object->~T();
    return nullptr;  // Microsoft's compiler returns the address here, and its callers never look at it.
}
