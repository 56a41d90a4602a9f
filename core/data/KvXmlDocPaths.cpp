// Finding elements by path.
#include "core/data/KvXmlDoc.h"

namespace {

constexpr std::wstring_view kAnyName = L"*";

bool Consume(std::wstring_view& text, std::wstring_view prefix) {
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

}  // namespace

struct KvXmlDoc::PathStep {
    enum class Condition { None, Position, Attribute, Child };

    /// Takes the step off the front of the path.
    explicit PathStep(std::wstring_view& path) : name(path.empty() ? kAnyName : KvXmlScanner::GetLeadingName(path)) {
        Consume(path, name);
        if (!Consume(path, L"["))
            return;
        argument = path.substr(0, path.find(L']'));
        path.remove_prefix(argument.size());
        Consume(path, L"]");

        if (!argument.empty() && argument.front() >= L'1' && argument.front() <= L'9')
            condition = Condition::Position;
        else
            condition = Consume(argument, L"@") ? Condition::Attribute : Condition::Child;
    }

    int GetPosition() const { return condition == Condition::Position ? KvString(argument).ToInt() : 1; }

    std::wstring_view name;
    Condition condition = Condition::None;
    std::wstring_view argument;
};

int KvXmlDoc::FindPath(std::wstring_view path) const {
    if (Consume(path, L"//")) {
        const int found = FindStep(GetNextInDocument(current_), PathStep(path), true);
        return path.starts_with(L'/') ? 0 : found;
    }

    int first = current_ ? elements_[current_].nextSibling : elements_[parent_].firstChild;
    if (Consume(path, L"/"))
        first = elements_[0].firstChild;
    int found = FindStep(first, PathStep(path), false);
    while (found && Consume(path, L"/"))
        found = FindStep(elements_[found].firstChild, PathStep(path), false);
    return found;
}

int KvXmlDoc::FindStep(int candidate, const PathStep& step, bool inWholeDocument) const {
    while (candidate && !(HasName(candidate, step.name) && MeetsCondition(candidate, step)))
        candidate = inWholeDocument ? GetNextInDocument(candidate) : elements_[candidate].nextSibling;
    for (int left = step.GetPosition() - 1; candidate && left > 0; --left)
        candidate = FindNamedSibling(elements_[candidate].nextSibling, step.name);
    return candidate;
}

int KvXmlDoc::FindNamedSibling(int first, std::wstring_view name) const {
    int element = first;
    while (element && !HasName(element, name))
        element = elements_[element].nextSibling;
    return element;
}

bool KvXmlDoc::HasName(int element, std::wstring_view name) const {
    return name == kAnyName ||
           KvXmlScanner::MatchName(KvXmlScanner(text_.View(), elements_[element].start + 1).NextToken(), name);
}

bool KvXmlDoc::MeetsCondition(int element, const PathStep& step) const {
    switch (step.condition) {
    case PathStep::Condition::Attribute:
        return FindAttrib(element, step.argument).form != KvXmlAttribute::Form::Absent;
    case PathStep::Condition::Child:
        return FindNamedSibling(elements_[element].firstChild, step.argument) != 0;
    default:
        return true;
    }
}
