#pragma once

#include "feature/Module.hpp"

namespace scenes {

// Save export and import in the settings panel: "Window/ExportButton" copies the saved game to
// the clipboard as one text, "Window/ImportButton" reads such a text from the clipboard and,
// in "Canvas/SaveTransferPanel", shows what it holds ("Window/Message") and asks before it
// replaces this game ("Window/ReplaceButton", "Window/CancelButton"); a refused text is told
// there with nothing changed ("Window/CloseButton").
feature::Module SaveTransferModule();

}  // namespace scenes
