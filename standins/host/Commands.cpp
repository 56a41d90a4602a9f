#include "standins/host/Commands.h"

#include "core/files/KvFilename.h"

namespace host {

KvString ResolveName(const KvString& argument) {
    if (KvIsURL(argument) || KvIsXMLFN(argument))
        return argument;
    // Under Wine this also gives a Linux path its drive.
    const KvString path = KvGetFullPathName(argument);
    if (argument.IsEmpty() || path.IsEmpty())
        Fail(L"\"%s\" is not a file name", argument);
    return path;
}

}  // namespace host
