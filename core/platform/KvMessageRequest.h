// The record that the tools module's message service reads and fills. Its layout is binary interface; the fields
// without a telling name are the service's own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/containers/KvBstr.h"

struct KvMessageRequest {
    /// Every text of a fresh record is allocated and empty, never null.
    struct Text : KvBstr {
        Text() : KvBstr(L"") {}
    };

    Text text;
    Text caption;
    uint8_t option = 1;
    Text detail;
    Text detailCompanions[2];
    uint16_t detailFlags = 0;
    uint32_t reserved1 = 0;
    Text lines[256];
    Text reserved2[2];
    uint8_t reserved3 = 0;
    Text reserved4;
    uint16_t reserved5 = 1;
    int32_t reserved6 = -1;
    Text reserved7[3];
};

static_assert(offsetof(KvMessageRequest, lines) == 56 && sizeof(KvMessageRequest) == 2168);
