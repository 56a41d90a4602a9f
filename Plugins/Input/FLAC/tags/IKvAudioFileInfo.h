// The tags and technical data of one file, as the player sees them.
// The order of the operations is binary interface: append only.
#pragma once

#include "core/platform/IKvDllString.h"
#include "core/platform/IKvReader.h"

/// Operations of IKvAudioFileInfo::TagControl. The two with a number for a name are the player's own.
enum KvTagControl : int {
    TAG_CONTROL_REMOVE_ALL = 0,  ///< Answers 0, or -1 on failure.
    TAG_CONTROL_CODE_1 = 1,
    TAG_CONTROL_HAS_TAGS = 2,  ///< Answers 1 or 0.
    TAG_CONTROL_CODE_3 = 3,
};

class IKvAudioFileInfo {
public:
    /// The deleting destructor; see KvDestroyFlags.h. Writes pending changes, as Close does.
    virtual void* Destroy(unsigned flags) noexcept = 0;
    /// A property worked out from the file always answers true, Date and "UITS Application Block" with an empty text
    /// when the file has none. A tag that the file does not have, and "Image File" without a front cover to give,
    /// answer false, with `out` untouched.
    virtual bool GetAttribute(const wchar_t* name, IKvDllString* out) noexcept = 0;
    /// An empty value removes the property, except that an empty "UITS Payload" adds a block like any other. Nothing
    /// reaches the file before Close.
    virtual bool SetAttribute(const wchar_t* name, const wchar_t* value) noexcept = 0;
    /// A description of the file for people to read.
    virtual bool GetFormatString(IKvDllString* out) noexcept = 0;
    /// Takes a path or XMLFN text.
    virtual bool Open(const wchar_t* path) noexcept = 0;
    /// False when pending changes could not be written; they stay pending.
    virtual bool Close() noexcept = 0;
    /// Answers -1 to anything but a KvTagControl.
    virtual int TagControl(int operation) noexcept = 0;

protected:
    ~IKvAudioFileInfo() = default;
};

/// Stores a new object, which the caller owns, and answers 1; null and 0 when memory has run out. The factory must
/// outlive the object.
extern "C" int GetFileInfo(IKvReaderFactory* factory, IKvAudioFileInfo** out) noexcept;
