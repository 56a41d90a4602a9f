// A bag of named texts; numbers are held as text too. Keys are matched without regard to case and keep the spelling
// they were first set with. Saved forms list the pairs in hash order. Nothing here reports failure, and nothing locks.
// The order of the operations is binary interface: append only.
#pragma once

#include <memory>

#include "core/text/KvString.h"
#include "core/text/KvStringMap.h"

class KvXmlDoc;

class KvPropertyMap {
public:
    using Entries = KvStringMap<KvString>;

    KvPropertyMap() = default;
    KvPropertyMap(const KvPropertyMap& other) { KvPropertyMap::Copy(other); }
    KvPropertyMap& operator=(const KvPropertyMap& other);

    virtual bool Exists(const wchar_t* key) const;
    virtual KvString Get(const wchar_t* key, const wchar_t* defaultText = nullptr) const;
    virtual int GetInt(const wchar_t* key, int defaultValue) const;
    virtual double GetDouble(const wchar_t* key, double defaultValue) const;
    virtual void* GetPointer(const wchar_t* key, const void* defaultValue) const;

    virtual void Set(const wchar_t* key, const KvString& value, bool removeIfEmpty = false);
    virtual void SetInt(const wchar_t* key, int value);
    virtual void SetPointer(const wchar_t* key, const void* value);
    virtual void SetDouble(const wchar_t* key, double value);

    virtual void Clear();
    virtual void Remove(const wchar_t* key);
    /// Always true.
    virtual bool Copy(const KvPropertyMap& other);
    /// As many pairs, and the same text under every key; an absent key reads as empty.
    virtual bool IsEqual(const KvPropertyMap& other) const;

    /// Appends counted tokens: the number of pairs, then each key and its value, as in "(1:1)(4:Rate)(5:44100)".
    virtual void Save(KvString& out, bool includeEntries) const;
    /// Replaces the contents with as much as can be read, and leaves the position after it.
    virtual void Load(const KvString& text, int& position);
    virtual void Load(const KvString& text);

    /// A root element with a version attribute, holding one Item element for each pair.
    virtual KvString ToXml(const KvString& rootName, bool emptyIfNoEntries, double version) const;
    /// False, and the map is empty, when the root is missing or of another version. An empty text is an empty map.
    virtual bool FromXml(const KvString& text, const KvString& rootName, double version);
    /// These work from the document's current position; reading replaces the contents.
    virtual void WriteXmlItems(KvXmlDoc& document) const;
    virtual void ReadXmlItems(KvXmlDoc& document);

    /// "key: value" for each pair, between the prefix and the suffix.
    virtual KvString Dump(const KvString& prefix, const KvString& suffix) const;

    int GetCount() const { return entries_ ? entries_->GetCount() : 0; }
    bool IsEmpty() const { return GetCount() == 0; }

    Entries::Iterator begin() const { return entries_ ? entries_->begin() : end(); }
    Entries::Iterator end() const { return {entries_.get(), nullptr}; }

private:
    const KvString* Find(const wchar_t* key) const { return entries_ ? entries_->Find(key) : nullptr; }

    std::unique_ptr<Entries> entries_;  ///< Null while there are no pairs, which is the lot of most maps.
};
