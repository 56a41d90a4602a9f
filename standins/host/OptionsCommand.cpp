// pavhost options: shows the plug-in's options dialog.
#include "standins/host/Commands.h"
#include "standins/host/Plugin.h"
#include "standins/host/ReaderFactory.h"

namespace host {

void ShowOptions(Arguments) {
    const Plugin plugin;
    ReaderFactory factory;
    if (plugin.CreateInput(factory)->Command(KvAudioCommand::ShowOptions) != kKvAudioOk)
        Fail(L"the plug-in could not show its options");
}

}  // namespace host
