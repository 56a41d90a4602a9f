#include "core/data/KvPropertyMap.h"

#include <bit>

#include "core/data/KvXmlDoc.h"
#include "core/text/KvFormat.h"
#include "core/text/KvNumbers.h"

namespace {

constexpr wchar_t kItemElement[] = L"Item";
constexpr wchar_t kNameAttribute[] = L"Name";

KvString DoubleText(double value) {
    constexpr int kMaxDecimals = 16;
    return {value, kMaxDecimals, false, 0};
}

KvString PointerText(const void* value) {
    return KvFormat(L"%p", value);
}

bool ValuesAreFoundIn(const KvPropertyMap& map, const KvPropertyMap& other) {
    for (const auto& pair : map) {
        if (other.Get(pair.key) != pair.value)
            return false;
    }
    return true;
}

}  // namespace

KvPropertyMap& KvPropertyMap::operator=(const KvPropertyMap& other) {
    Copy(other);
    return *this;
}

bool KvPropertyMap::Exists(const wchar_t* key) const {
    return Find(key) != nullptr;
}

KvString KvPropertyMap::Get(const wchar_t* key, const wchar_t* defaultText) const {
    const KvString* value = Find(key);
    return value ? *value : KvString(defaultText);
}

int KvPropertyMap::GetInt(const wchar_t* key, int defaultValue) const {
    return Get(key, KvString(defaultValue)).ToInt();
}

double KvPropertyMap::GetDouble(const wchar_t* key, double defaultValue) const {
    return KvStringToDouble(Get(key, DoubleText(defaultValue)));
}

void* KvPropertyMap::GetPointer(const wchar_t* key, const void* defaultValue) const {
    const KvString text = Get(key, PointerText(defaultValue));
    return std::bit_cast<void*>(KvHexToInt64(text.View().starts_with(L"0x") ? text.Mid(2) : text));
}

void KvPropertyMap::Set(const wchar_t* key, const KvString& value, bool removeIfEmpty) {
    if (removeIfEmpty && value.IsEmpty()) {
        Remove(key);
        return;
    }
    if (!entries_)
        entries_ = std::make_unique<Entries>();
    entries_->SetAt(key, value);
}

void KvPropertyMap::SetInt(const wchar_t* key, int value) {
    Set(key, KvString(value));
}

void KvPropertyMap::SetPointer(const wchar_t* key, const void* value) {
    Set(key, PointerText(value));
}

void KvPropertyMap::SetDouble(const wchar_t* key, double value) {
    Set(key, DoubleText(value));
}

void KvPropertyMap::Clear() {
    entries_.reset();
}

void KvPropertyMap::Remove(const wchar_t* key) {
    if (entries_ && entries_->RemoveKey(key) && entries_->IsEmpty())
        Clear();
}

bool KvPropertyMap::Copy(const KvPropertyMap& other) {
    if (&other != this) {
        entries_ = other.IsEmpty() ? nullptr : std::make_unique<Entries>();
        for (const auto& pair : other)
            entries_->SetAt(pair.key, pair.value);
    }
    return true;
}

bool KvPropertyMap::IsEqual(const KvPropertyMap& other) const {
    return GetCount() == other.GetCount() && ValuesAreFoundIn(*this, other) && ValuesAreFoundIn(other, *this);
}

void KvPropertyMap::Save(KvString& out, bool includeEntries) const {
    out.AppendCountedItem(KvString(includeEntries ? GetCount() : 0));
    if (!includeEntries)
        return;
    for (const auto& pair : *this) {
        out.AppendCountedItem(pair.key);
        out.AppendCountedItem(pair.value);
    }
}

void KvPropertyMap::Load(const KvString& text, int& position) {
    Clear();
    KvString key;
    KvString value;
    for (int left = text.ReadCountedInt(&position, 0); left > 0 && text.ReadCountedItem(&position, &key); --left) {
        text.ReadCountedItem(&position, &value);
        Set(key, value);
    }
}

void KvPropertyMap::Load(const KvString& text) {
    int position = 0;
    Load(text, position);
}

KvString KvPropertyMap::ToXml(const KvString& rootName, bool emptyIfNoEntries, double version) const {
    if (emptyIfNoEntries && IsEmpty())
        return {};
    KvXmlDoc items;
    WriteXmlItems(items);
    return KvFormat(L"<%s version=\"%.1f\">\r\n%s</%s>", rootName, version, items.GetText(), rootName);
}

bool KvPropertyMap::FromXml(const KvString& text, const KvString& rootName, double version) {
    Clear();
    if (text.IsEmpty())
        return true;
    KvXmlDoc document(text);
    if (!document.FindElem(rootName) || KvStringToDouble(document.GetElemAttrib(L"version")) != version)
        return false;
    document.IntoElem();
    ReadXmlItems(document);
    return true;
}

void KvPropertyMap::WriteXmlItems(KvXmlDoc& document) const {
    for (const auto& pair : *this) {
        document.AddElem(kItemElement, pair.value);
        document.SetAttrib(document.GetCurrentElem(), kNameAttribute, pair.key);
    }
}

void KvPropertyMap::ReadXmlItems(KvXmlDoc& document) {
    Clear();
    while (document.FindElem(kItemElement))
        Set(document.GetElemAttrib(kNameAttribute), document.GetElemData());
}

KvString KvPropertyMap::Dump(const KvString& prefix, const KvString& suffix) const {
    KvString text;
    for (const auto& pair : *this)
        text += KvFormat(L"%s%s: %s%s", prefix, pair.key, pair.value, suffix);
    return text;
}
