// Text for the user: UTF-16 on a terminal, UTF-8 in a pipe or a file.
#pragma once

#include "core/text/KvFormat.h"
#include "core/text/KvString.h"

namespace host {

enum class Output { Standard, Errors };

bool IsTerminal(Output output);
void Write(Output output, const KvString& text);

/// One line of standard output. The format is that of KvFormat.
template <class... Args>
void PrintLine(const wchar_t* format, const Args&... args) {
    Write(Output::Standard, KvFormat(format, args...) + L"\n");
}

/// A line that is rewritten in place and erased in the end. It shows on a terminal only.
class StatusLine {
public:
    StatusLine() = default;
    StatusLine(const StatusLine&) = delete;
    StatusLine& operator=(const StatusLine&) = delete;
    ~StatusLine() { Erase(); }

    void Show(const KvString& text);
    void Erase() { Show({}); }

private:
    bool visible_ = IsTerminal(Output::Errors);
    KvString shown_;
};

}  // namespace host
