// The plug-in's two settings. They are read once, when the object is made, so a change reaches only later objects.
#pragma once

#include "core/text/KvString.h"

class CConfigDialog {
public:
    CConfigDialog();

    /// Whether playing goes on after damaged audio.
    bool DecodesThroughErrors() const { return decodeThroughErrors_; }
    /// Whether removing all tags removes the pictures too.
    bool RemovesImageBlock() const { return removeImageBlock_; }

private:
    bool decodeThroughErrors_ = true;
    bool removeImageBlock_ = false;
};

/// Appends the plug-in's name, version and credits.
void BuildAboutText(KvString& out);
