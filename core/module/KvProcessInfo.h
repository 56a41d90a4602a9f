// Facts about the process, in a block of named memory that every module built on this library shares. The first module
// to open the block fills it. Without a block every path reads as empty and nothing is stored.
#pragma once

#include <cstdint>

#include "core/module/KvSharedMemory.h"
#include "core/text/KvString.h"

class KvProcessInfo {
public:
    /// This module's own, made on first use; never null.
    static KvProcessInfo* Get();

    KvProcessInfo();

    KvString GetHostExePath() const;
    /// Folders end in a backslash, unless they were too long and were cut to 259 units.
    KvString GetHostFolder() const;
    KvString GetInstallPath() const;
    KvString GetProgramPath() const;
    KvString GetModulesPath() const;
    KvString GetAppDataPath() const;

    /// A number by which another module of the process can keep the space bar from clicking buttons. Every bit is set
    /// until one does, and when there is no block.
    uint64_t GetSpaceKeyValue() const;

    /// The other paths are those of the program and the modules; the creator is the module that filled the block.
    void SetInstallPath(const KvString& path, bool alsoOtherPaths, bool onlyIfCreator);
    void SetProgramPath(const KvString& path);
    void SetModulesPath(const KvString& path);
    void SetAppDataPath(const KvString& path);

    /// Looks for the installation, by its registered name if one is given, and stores its folder.
    void FindInstallPath(const KvString& installationName, bool alsoOtherPaths, bool onlyIfCreator);

private:
    struct PathField;
    struct Block;

    Block* GetBlock() const { return static_cast<Block*>(memory_.GetView()); }
    Block* GetWritableBlock(bool onlyIfCreator) const { return isCreator_ || !onlyIfCreator ? GetBlock() : nullptr; }
    KvString ReadPath(PathField Block::*field) const;
    void WriteFolder(PathField Block::*field, KvString folder);

    void Initialize(Block& block);
    void DetectInstallPath() { FindInstallPath({}, true, false); }
    void DetectAppDataPath();

    KvSharedMemory memory_;
    bool isCreator_ = false;
};
